// Writes the seed corpus of the page-text fuzzer: small indexes and a journal made by the
// writer, with roots from a w2r.bin the database writer builds in a scratch directory.

#include "database_directory.h"
#include "master_writer.h"
#include "page_text_journal.h"
#include "page_text_writer.h"
#include "word_indexer.h"
#include "xmsg.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

PageText Page(PageKey key, std::vector<std::string> words)
{
    PageText p;
    p.key = key;
    p.width = 2550;
    p.height = 3300;
    p.source = { 50000, 1700000000000000000 };
    int i = 0;
    for (auto &w : words) {
        p.words.push_back({ std::move(w), { 100 + 150 * (i % 10), 100 + 60 * (i / 10), 120, 40 },
            static_cast<std::uint8_t>(80 + i % 20) });
        ++i;
    }
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_text_seeds CORPUS_DIR\n");
        return 1;
    }
    const std::string dir = argv[1];
    const std::string scratch = dir + "/../page_text_seeds-db";
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(scratch);
    try {
        MasterSpec spec;
        spec.shortName = "MAG";
        spec.records = { RecordSpec { 1, 1995, 1, "1", "2", "The Moxon Antenna", "", "Smith", "", "", "" }.Line() };
        std::vector<MasterSpec> specs { spec };
        WriteFileAtomically(scratch + "/w2r.bin", IndexCatalogues(specs));
        SetDatabaseDirectory(scratch);
        PageWordRoots roots;

        const PageText a = Page({ 1995, 1, 1 }, { "The", "antennas", "of", "2N2222", "U.S.A.", "antenna" });
        const PageText b = Page({ 1995, 1, 2 }, { "coax", "balun", "antenna" });
        const PageText c = Page({ 1994, 12, 3 }, {});
        WriteFileAtomically(
            dir + "/three.ptx", BuildPageTextIndex({ StorePage(a), StorePage(b), StorePage(c) }, roots));
        WriteFileAtomically(dir + "/one.ptx", BuildPageTextIndex({ StorePage(b) }, roots));
        WriteFileAtomically(dir + "/empty.ptx", BuildPageTextIndex({}, roots));
        WriteFileAtomically(dir + "/journal", JournalRecord(StorePage(a)) + JournalRecord(StorePage(b)));
        // An index and the journal of a run that went on from it (the fuzzer's kJournalMark).
        WriteFileAtomically(dir + "/index_and_journal",
            BuildPageTextIndex({ StorePage(a) }, roots) + "\n--journal--\n" + JournalRecord(StorePage(b))
                + JournalRecord(StorePage(c)));
        WriteFileAtomically(dir + "/query_text", "antennas balun 2N2222 U.S.A.");
    } catch (const xmsg &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
