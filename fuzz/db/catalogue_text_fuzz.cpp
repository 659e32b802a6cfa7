// Fuzzes the catalogue text that `scrib-tool mkdb` reads: the parser, then what mkdb does with
// a catalogue it accepts (the word index, the master file writer), and the writer's text of it,
// which must parse again.

#include "catalogue_text.h"
#include "master_writer.h"
#include "word_indexer.h"
#include "xmsg.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    MasterSpec spec;
    std::string fileName;
    try {
        spec = ParseCatalogueText(text, "fuzz.txt", &fileName);
    } catch (const xmsg &) {
        return 0; // rejected with a message naming the line
    }
    const std::string again = FormatCatalogueText(spec, fileName.empty() ? "FUZZ.DAT" : fileName);
    try {
        (void)ParseCatalogueText(again, "again.txt");
    } catch (const xmsg &e) {
        std::fprintf(stderr, "the writer's text of an accepted catalogue does not parse: %s\n", e.what());
        std::abort();
    }
    try {
        MasterSpec indexed = spec;
        (void)IndexCatalogues(std::span<MasterSpec>(&indexed, 1));
        (void)BuildMasterFile(indexed);
    } catch (const xmsg &) {
        // a catalogue the writer cannot store (a text too long for its field, ...)
    }
    return 0;
}
