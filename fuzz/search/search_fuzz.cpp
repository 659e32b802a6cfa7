// Fuzzes the word-root file and the word sections through the searches a user runs: RootOf,
// the stop list, frequencies, the word index walk, and RecSearch over a fuzzed master file.

#include "search_input.h"

#include "catalogue.h"
#include "database_directory.h"
#include "rec_search.h"
#include "stop_file.h"
#include "word_root_table.h"
#include "words_file.h"
#include "xmsg.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Runs one search and fetches at most 64 of its results, so an input that matches very many
// records cannot hold up the fuzzing loop. The callback is a plain function pointer, so the
// lambdas passed in must not capture anything.
void Query(Publication &pub, void (*set)(RecSearch &))
{
    // The same publication is listed twice, so one run has to work through a list of several
    // entries instead of a single one.
    std::vector<Publication *> pubs = { &pub, &pub };
    RecSearch q;
    set(q);
    try {
        if (q.Run(nullptr, &pubs) > 0) {
            Rec rec;
            for (std::int32_t i = 0; i < q.ResultCount() && i < 64; ++i)
                (void)q.GetResult(i, rec);
        }
    } catch (const xmsg &) {
        // Every rejection must be one of the database layer's exceptions.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const SearchInput in = SplitSearchInput(std::string_view(reinterpret_cast<const char *>(data), size));
    // The directory, the index state, the word-root table and the catalogue outlive this call.
    // They are set up again for each input, so that a result depends on the current bytes and not
    // on an earlier run.
    SetDatabaseDirectory("/fuzz");
    ResetWordIndexState();
    WordRootTable &table = WordRootTable::Instance();
    // Damaged tables are the normal case here, so warnings are dropped.
    table.SetWarningHandler([](const std::string &) {});
    // A limit of 0 goes with the header's top bit set; otherwise the limit is the largest size
    // there is.
    table.SetMemoryLimit(in.readFromFile ? 0 : std::numeric_limits<std::size_t>::max());
    table.File().SetMemoryContents(in.w2r);
    Catalogue &cat = Catalogue::Instance();
    cat.Clear();
    Publication &pub = cat.Add("FUZZ.DAT");
    pub.Master().SetMemoryContents(in.master);

    // Each word has its own try block, so a rejection of one still lets the next be looked up.
    for (const char *word : { "antenna", "Yagi", "the", "internationalisations", "" }) {
        try {
            bool found = false;
            (void)RootOf(word, &found);
            (void)IsStopWord(word);
            (void)pub.Frequencies().Frequency(RootOf(word));
        } catch (const xmsg &) {
        }
    }
    Query(pub, [](RecSearch &q) { q.SetTitle("antenna"); });
    Query(pub, [](RecSearch &q) { q.SetTitle("Yagi antennas for the beginner"); });
    Query(pub, [](RecSearch &q) {
        q.SetTitle("beam");
        q.SetYear(1990);
        q.SetYearTo(1995);
        q.SetMonth(3);
    });
    Query(pub, [](RecSearch &q) { q.SetLastName("Sm*"); });
    Query(pub, [](RecSearch &q) { q.SetCallSign("W1ABC"); });
    // A search by years alone, with no word to look up.
    Query(pub, [](RecSearch &q) {
        q.SetYear(1900);
        q.SetYearTo(2049);
    });

    // This comes after the last query because pub was handed out by the catalogue.
    cat.Clear();
    ResetWordIndexState();
    return 0;
}
