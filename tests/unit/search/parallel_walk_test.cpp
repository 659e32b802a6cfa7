// Long walks are judged ahead on the worker pool and consumed in index order; the walk one
// entry at a time is the reference: the same results in the same order, the same progress
// calls, the same stops and the same errors.

#include "search_fixture.h"

#include "master_file.h"
#include "publication.h"
#include "word_indexer.h"
#include "xmsg.h"

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Hundreds of records a publication, so that every kind of walk is long enough for the pool.
MasterSpec Varied(const std::string &shortName, int n, int seed)
{
    const char *words[] = { "Beam", "Yagi", "Loop", "Dipole", "Vertical", "Quad" };
    const char *lasts[] = { "Smith", "Smyth", "Jones", "Smithers" };
    const char *firsts[] = { "John", "Jim", "Ann" };
    const char *columns[] = { "", "Antennas", "Tests" };
    std::vector<std::string> records;
    for (int i = 0; i < n; ++i) {
        // Everything about a record follows from i and k, so the same seed gives the same records
        // each time. Record 1 with seed 0 has k = 7: title "Yagi Yagi 1", year 1990 + 49 % 6 =
        // 1991, month 1 + 35 % 12 = 12, call W7.
        const int k = i * 7 + seed;
        const std::string title = std::string(words[k % 6]) + " " + words[(k / 6) % 6] + " " + std::to_string(i);
        // Two records in five carry K1ABC, half of them with a portable suffix, so the call-sign
        // query has plenty to find.
        const std::string call = k % 5 == 0 ? "K1ABC" : k % 5 == 1 ? "K1ABC/4" : "W" + std::to_string(k % 50);
        records.push_back(Article(i + 1, 1990 + (k * 7) % 6, 1 + (k * 5) % 12, title, lasts[k % 4], firsts[k % 3], call,
            columns[k % 3], k % 7 == 0 ? "yagi" : ""));
    }
    return PublicationSpec(shortName, std::move(records));
}

// What two runs are compared by: the results, the counts passed to the progress object, and the
// value Run returned.
struct Outcome {
    std::vector<SearchResult> results;
    std::vector<std::int32_t> counts;
    std::int32_t answer = 0;
};

// Sizes are compared first, so that the loop can index both lists. The operator stands in the
// namespace of Outcome, where EXPECT_EQ finds it by argument-dependent lookup.
bool operator==(const Outcome &a, const Outcome &b)
{
    if (a.answer != b.answer || a.counts != b.counts || a.results.size() != b.results.size())
        return false;
    for (std::size_t i = 0; i < a.results.size(); ++i)
        if (a.results[i].publication != b.results[i].publication
            || a.results[i].recordOffset != b.results[i].recordOffset)
            return false;
    return true;
}

class ParallelWalkTest : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        pubs = AddIndexed({ Varied("MAG", 900, 0), Varied("REV", 700, 3), Varied("QST", 800, 5) });
    }
    // Each call builds its own RecSearch and progress object, so nothing found by one run reaches
    // the next, and only the parallel flag differs between two runs that are compared.
    Outcome Run(const std::function<void(RecSearch &)> &query, bool parallel, std::int32_t interval, bool goOn,
        bool onlyPresent = false)
    {
        RecSearch q;
        query(q);
        q.SetParallel(parallel);
        CountingProgress progress(interval, goOn);
        Outcome o;
        o.answer = q.Run(&progress, &pubs, onlyPresent);
        o.results = q.Results();
        o.counts = progress.counts;
        return o;
    }
    std::vector<Publication *> pubs;
};

TEST_F(ParallelWalkTest, EveryKindOfWalkGivesTheOneByOneOutcome)
{
    const struct Case {
        const char *name;
        std::function<void(RecSearch &)> query;
    } cases[] = {
        { "word", [](RecSearch &q) { q.SetTitle("beam"); } },
        { "two words", [](RecSearch &q) { q.SetTitle("quad loop"); } },
        { "word and keyword", [](RecSearch &q) { q.SetTitle("yagi dipole"); } },
        { "author prefix", [](RecSearch &q) { q.SetLastName("Sm*"); } },
        { "author and first-name prefix",
            [](RecSearch &q) {
                q.SetLastName("Smith");
                q.SetFirstName("J*");
            } },
        { "author and title",
            [](RecSearch &q) {
                q.SetLastName("Sm*");
                q.SetTitle("yagi");
            } },
        { "call sign", [](RecSearch &q) { q.SetCallSign("k1abc"); } },
        { "years and month",
            [](RecSearch &q) {
                q.SetYear(1991);
                q.SetYearTo(1994);
                q.SetMonth(6);
            } },
        { "full range",
            [](RecSearch &q) {
                q.SetYear(1900);
                q.SetYearTo(2049);
            } },
        { "full range, columns",
            [](RecSearch &q) {
                q.SetYear(1900);
                q.SetYearTo(2049);
                const std::vector<std::string> columns = { "Tests" };
                q.SetColumns(columns);
            } },
    };
    // Every disc is present but the second publication's 1992 one, so the only-present runs have
    // records to leave out in the middle of the three publications.
    for (Publication *pub : pubs)
        for (std::int32_t year = 1990; year <= 1995; ++year)
            pub->SetDiskPresent(year, year != 1992 || pub != pubs[1]);
    for (const auto &c : cases) {
        for (const bool onlyPresent : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (onlyPresent ? ", only present" : ""));
            // The one-by-one run gives the expected outcome; the check for more than 20 results
            // below keeps the test from comparing two empty outcomes.
            const Outcome one = Run(c.query, false, 37, true, onlyPresent);
            EXPECT_EQ(Run(c.query, true, 37, true, onlyPresent), one);
            EXPECT_GT(one.results.size(), 20u);
            // A progress object that asks to stop: each publication's walk ends at its next
            // multiple of the interval.
            const Outcome stopped = Run(c.query, false, 50, false, onlyPresent);
            EXPECT_EQ(Run(c.query, true, 50, false, onlyPresent), stopped);
        }
    }
}

TEST_F(ParallelWalkTest, ARecordOffsetOutsideTheFileFailsWhereTheWalkReachesIt)
{
    // Every word index entry of the last publication points past its file: the first two
    // publications are walked (their progress calls made) before the error leaves Run.
    MasterFile &master = pubs[2]->Master();
    master.EnsureOpen();
    const std::int64_t section = master.WordIndexOffset();
    const std::string path = master.Path();
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(section);
    char header[8];
    file.read(header, 8);
    // Puts a little-endian 32-bit number together. The bytes go through uint8_t so that values
    // from 0x80 up are not sign-extended, and the top one is shifted as unsigned because it could
    // overflow an int.
    const auto le = [&](int at) {
        return std::int32_t(std::uint8_t(header[at]) | std::uint8_t(header[at + 1]) << 8
            | std::uint8_t(header[at + 2]) << 16 | std::uint32_t(std::uint8_t(header[at + 3])) << 24);
    };
    const std::int32_t count = le(0);
    const std::int32_t width = le(4);
    // An entry is a 4-byte record offset followed by a word of width bytes, and the entries start
    // after the 8-byte header of count and width. With a width of 12, entry 2 begins at section +
    // 8 + 2 * 16 = section + 40. Only the offset is overwritten, with 2147483647; the words stay
    // as they were.
    for (std::int32_t i = 0; i < count; ++i) {
        file.seekp(section + 8 + std::int64_t(i) * (width + 4));
        file.write("\xff\xff\xff\x7f", 4);
    }
    // Closing flushes the changed bytes to the file before the searches read them.
    file.close();

    // Indexed by the parallel flag: 0 is the one-by-one run, 1 the pooled one.
    std::vector<std::int32_t> calls[2];
    for (const bool parallel : { false, true }) {
        RecSearch q;
        q.SetTitle("beam");
        q.SetParallel(parallel);
        // An interval of 1 reports each result, so the counts show how far the walk came before
        // the error.
        CountingProgress progress(1, true);
        EXPECT_THROW(q.Run(&progress, &pubs), dbxmsg);
        calls[parallel] = progress.counts;
    }
    EXPECT_GT(calls[0].size(), 200u);
    EXPECT_EQ(calls[1], calls[0]);
}

TEST_F(SearchTest, AWalkFarPastItsWordsEntriesGivesTheOneByOneOutcome)
{
    // Every record holds both words, and the word index lists only 100 of them under BEAM:
    // the walk of BEAM goes on through all the YAGI entries, block after block.
    WriteW2R(BuildW2RFile({ { "BEAM", "BEAM" }, { "YAGI", "YAGI" } }, { "THE" }));
    constexpr int kRecords = 5000;
    std::vector<std::string> records;
    std::vector<WordIndexSpec> index;
    for (int i = 0; i < kRecords; ++i)
        records.push_back(Article(i + 1, 1995, 1, "Beam yagi " + std::to_string(i)));
    for (int i = 0; i < 100; ++i)
        index.push_back({ static_cast<std::size_t>(i), "BEAM" });
    for (int i = 0; i < kRecords; ++i)
        index.push_back({ static_cast<std::size_t>(i), "YAGI" });
    MasterSpec spec = PublicationSpec("MAG", records);
    spec.frequencies = { { 100, "BEAM" }, { kRecords, "YAGI" } };
    spec.wordIndex = index;
    Publication &pub = AddPublication("MAG.DAT", spec);
    const std::vector<Publication *> pubs = { &pub };

    std::vector<SearchResult> found[2];
    std::vector<std::int32_t> calls[2];
    for (const bool parallel : { false, true }) {
        RecSearch q;
        q.SetTitle("beam");
        q.SetParallel(parallel);
        CountingProgress progress(1000, true);
        // BEAM's 100 entries give records 0 to 99. The YAGI entries that follow list these again,
        // which adds nothing, then the other 4900, whose titles contain beam too: 5100 entries,
        // 5000 results.
        EXPECT_EQ(q.Run(&progress, &pubs), kRecords);
        found[parallel] = q.Results();
        calls[parallel] = progress.counts;
    }
    ASSERT_EQ(found[1].size(), found[0].size());
    for (std::size_t i = 0; i < found[0].size(); ++i)
        EXPECT_EQ(found[1][i].recordOffset, found[0][i].recordOffset) << i;
    EXPECT_EQ(calls[1], calls[0]);
}

} // namespace
