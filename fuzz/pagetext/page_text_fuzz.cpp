// Fuzzes the page-text files as the text search and a recognition run read them. The input is
// an index, optionally followed by kJournalMark and a recognition journal. The index reader
// (header, page table, root table, every word block and posting list); the journal reader; the
// query over the index's first roots and over text taken from the input (turned into roots as
// the user's words are), with the snippets and hit boxes of the pages it finds; and the store,
// which opens the index with its journal from files and writes the index again.

#include "database_directory.h"
#include "fuzz_scratch.h"
#include "hit_box_geometry.h"
#include "master_writer.h"
#include "page_text_export.h"
#include "page_text_index.h"
#include "page_text_journal.h"
#include "page_text_query.h"
#include "page_text_store.h"
#include "page_word_roots.h"
#include "word_indexer.h"
#include "xmsg.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kJournalMark = "\n--journal--\n";

// A database folder with a w2r.bin made by the writer, so that words are rooted as in use, and
// the place of the store's files.
struct Scratch {
    FuzzScratchDir dir { "page-text-fuzz" };
    std::string index = dir.File("MAG.ptx");

    Scratch()
    {
        MasterSpec spec;
        spec.shortName = "MAG";
        spec.records
            = { RecordSpec { 1, 1995, 1, "1", "2", "The Moxon antennas and baluns", "", "Smith", "", "", "" }.Line() };
        std::vector<MasterSpec> specs { spec };
        WriteFileAtomically(dir.File("w2r.bin"), IndexCatalogues(specs));
        SetDatabaseDirectory(dir.Path());
    }
};

const Scratch &FuzzScratch()
{
    static const Scratch scratch;
    return scratch;
}

void Query(const PageTextIndex &index, const std::vector<std::string> &roots, PageWordRoots &rootsOf)
{
    try {
        const std::vector<Posting> found = FindPages(index, roots);
        for (std::size_t i = 0; i < found.size() && i < 8; ++i) {
            const PageEntry &page = index.Pages()[found[i].page];
            const std::vector<PageWord> words = index.Words(found[i].page);
            (void)Snippet(words, roots, rootsOf);
            for (const WordBox &box : HitBoxes(words, roots, rootsOf)) {
                for (std::int32_t rotation = 0; rotation < 4; ++rotation)
                    (void)HitBoxOnBitmap(box, page.width, page.height, 640, 480, rotation);
            }
        }
    } catch (const dbxmsg &) {
    }
}

void ReadIndex(const std::string &bytes, std::string_view userText, PageWordRoots &rootsOf)
{
    try {
        const PageTextIndex index = PageTextIndex::FromBytes(bytes, "fuzz.ptx");
        for (std::uint32_t i = 0; i < index.PageCount() && i < 256; ++i) {
            try {
                // The text given back to the user: lines (rebuilt for version 1), plain text, ALTO.
                const std::vector<PageLine> lines = PageLines(index, i);
                (void)PagePlainText(lines);
                (void)PageAlto({ "fuzz.TIF", index.Pages()[i].width, index.Pages()[i].height, 1, "1" }, lines);
            } catch (const dbxmsg &) {
                // a damaged block; the next may still decode
            }
        }
        std::vector<std::string> roots;
        for (std::uint32_t i = 0; i < index.RootCount() && i < 256; ++i) {
            try {
                (void)index.Postings(index.Root(i));
                if (roots.size() < 3)
                    roots.emplace_back(index.Root(i));
            } catch (const dbxmsg &) {
            }
        }
        Query(index, roots, rootsOf);
        Query(index, QueryRoots(userText, rootsOf), rootsOf);
    } catch (const dbxmsg &) {
    }
}

void OpenStore(const Scratch &scratch, std::string_view index, std::string_view journal, PageWordRoots &rootsOf)
{
    std::error_code ignored;
    std::filesystem::remove(scratch.index, ignored);
    if (!index.empty())
        WriteFuzzFile(scratch.index, index);
    WriteFuzzFile(PageTextStore::JournalPath(scratch.index), journal);
    try {
        PageTextStore store(scratch.index, rootsOf);
        if (store.Recovered() > 0)
            store.Commit();
    } catch (const xmsg &) {
        // a damaged index is refused with its message; the journal's damage is cut off
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Scratch &scratch = FuzzScratch();
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t mark = input.find(kJournalMark);
    const std::string_view index = input.substr(0, mark);
    const std::string_view journal = mark == std::string_view::npos ? input : input.substr(mark + kJournalMark.size());
    PageWordRoots rootsOf;
    (void)ReadJournal(journal);
    ReadIndex(std::string(index), input.substr(0, 64), rootsOf);
    OpenStore(scratch, mark == std::string_view::npos ? std::string_view() : index, journal, rootsOf);
    return 0;
}
