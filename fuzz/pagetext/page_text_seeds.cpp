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

// The words are taken by value because the loop moves each string out of the list.
PageText Page(PageKey key, std::vector<std::string> words)
{
    PageText p;
    p.key = key;
    p.width = 2550;
    p.height = 3300;
    p.source = { 50000, 1700000000000000000 };
    int i = 0;
    for (auto &w : words) {
        // Words are laid out ten to a row. Word 11 gets 250 and 160 as its first two numbers, and
        // 91 as its last; that last value cycles through 80 to 99.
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
        // Version 2 with lines, blocks and uncertain words with alternatives (their marked roots),
        // and the same pages in version 1.
        PageText d = Page({ 1995, 1, 3 }, { "Capacitcrs", "tcne", "Antenna", "&", "<b>", "coax" });
        d.words[0].lineStart = d.words[0].blockStart = true;
        d.words[0].confidence = 20;
        d.words[1].confidence = 40;
        d.words[1].alternatives = { "tune", "tone" };
        d.words[3].lineStart = true;
        d.words[5].lineStart = d.words[5].blockStart = true;
        WriteFileAtomically(
            dir + "/lines_and_alternatives.ptx", BuildPageTextIndex({ StorePage(a), StorePage(d) }, roots));
        WriteFileAtomically(dir + "/version1.ptx",
            BuildPageTextIndex({ StorePage(a, kWordsVersion1), StorePage(d, kWordsVersion1) }, roots, kWordsVersion1));
        WriteFileAtomically(dir + "/query_loose", "capacitors tune antennas");
    } catch (const xmsg &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
