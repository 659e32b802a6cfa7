// Walks that copy their records (RecordReads::Copied, the one-shot tool's) against walks that
// read them through the mapping: the same results, order and progress calls; a failing read
// leaves as the file's read error where the walk reaches it, and not at all where the walk ends
// before; a file cut short under the walk gives the changed-file error.

#include "search_fixture.h"

#include "master_file.h"
#include "publication.h"
#include "word_indexer.h"
#include "xmsg.h"

#include <functional>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Reads = RecSearch::RecordReads;

struct Outcome {
    std::vector<std::int32_t> offsets;
    std::vector<std::int32_t> counts;
    std::int32_t answer = 0;
    bool operator==(const Outcome &) const = default;
};

Outcome RunQuery(const std::function<void(RecSearch &)> &query, const std::vector<Publication *> &pubs, Reads reads,
    bool parallel, std::int32_t interval = 7, bool goOn = true)
{
    RecSearch q;
    query(q);
    q.SetRecordReads(reads);
    q.SetParallel(parallel);
    CountingProgress progress(interval, goOn);
    Outcome o;
    o.answer = q.Run(&progress, &pubs);
    for (const SearchResult &r : q.Results())
        o.offsets.push_back(r.recordOffset);
    o.counts = progress.counts;
    return o;
}

// Records of every length around what a copied read takes of each (the longest are read again
// alone), most of the words and names rare enough for the walks to copy their records, some
// records side by side (read in one call), a common word left to the mapping.
MasterSpec Lengths(const std::string &shortName, int n)
{
    std::vector<std::string> records;
    for (int i = 0; i < n; ++i) {
        const int pad = i % 7 == 0 ? 400 + (i * 37) % 5000 : 300 + (i * 11) % 400;
        const std::string word = i % 100 < 3 ? "Beam" : i % 60 == 0 ? "Yagi" : "Loop";
        const std::string title = word + " " + std::string(static_cast<std::size_t>(pad), 'x') + " " + std::to_string(i)
            + (i % 290 == 0 ? " balun" : "");
        const std::string last = i % 97 < 2 ? "Smith" : i % 101 == 0 ? "Smyth" : "Jones";
        records.push_back(Article(i + 1, 1990 + i % 6, 1 + i % 12, title, last, "Ann",
            i % 89 == 0 ? "K1ABC" : "W" + std::to_string(i % 40), "", i % 7 == 0 ? "quad" : ""));
    }
    return PublicationSpec(shortName, std::move(records));
}

TEST_F(SearchTest, CopiedRecordsGiveTheOutcomeOfMappedOnes)
{
    const std::vector<Publication *> pubs = AddIndexed({ Lengths("MAG", 3000), Lengths("REV", 1000) });
    const struct Case {
        const char *name;
        std::function<void(RecSearch &)> query;
    } cases[] = {
        { "word", [](RecSearch &q) { q.SetTitle("beam"); } },
        { "common word", [](RecSearch &q) { q.SetTitle("loop"); } },
        { "rare word", [](RecSearch &q) { q.SetTitle("balun"); } },
        { "two words", [](RecSearch &q) { q.SetTitle("yagi quad"); } },
        { "author prefix", [](RecSearch &q) { q.SetLastName("Sm*"); } },
        { "author and title",
            [](RecSearch &q) {
                q.SetLastName("Smith");
                q.SetTitle("loop");
            } },
        { "call sign", [](RecSearch &q) { q.SetCallSign("k1abc"); } },
        { "years",
            [](RecSearch &q) {
                q.SetYear(1991);
                q.SetYearTo(1993);
            } },
    };
    for (const auto &c : cases)
        for (const bool parallel : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (parallel ? ", parallel" : ""));
            const Outcome mapped = RunQuery(c.query, pubs, Reads::Mapped, parallel);
            EXPECT_GT(mapped.offsets.size(), 5u);
            EXPECT_EQ(RunQuery(c.query, pubs, Reads::Copied, parallel), mapped);
            // Stopped by the progress object: the walks end at the same entries.
            EXPECT_EQ(RunQuery(c.query, pubs, Reads::Copied, parallel, 50, false),
                RunQuery(c.query, pubs, Reads::Mapped, parallel, 50, false));
        }
}

class CopiedReadErrorTest : public SearchTest {
protected:
    static constexpr int kStep = 200; // records of about 130 bytes: the listed ones 26 KB apart
    const std::int64_t kPage = ::sysconf(_SC_PAGESIZE);
    // 10,000 records; the word index lists every kStep-th under BEAM, 50 in all, of which only
    // the first `holding` have the word in their title (the walk ends at the first that does
    // not).
    void Make(int holding)
    {
        WriteW2R(BuildW2RFile({ { "BEAM", "BEAM" }, { "YAGI", "YAGI" } }, { "THE" }));
        std::vector<std::string> records;
        for (int i = 0; i < 50 * kStep; ++i)
            records.push_back(Article(i + 1, 1995, 1,
                (i % kStep == 0 && i / kStep < holding ? "Beam " : "Yagi ") + std::string(100, 'x') + " "
                    + std::to_string(i)));
        MasterSpec spec = PublicationSpec("MAG", records);
        spec.frequencies = { { 50, "BEAM" }, { 50 * kStep, "YAGI" } };
        for (int k = 0; k < 50; ++k)
            spec.wordIndex.push_back({ static_cast<std::size_t>(k * kStep), "BEAM" });
        bytes = BuildMasterFile(spec, &layout);
        pub = &AddPublication("MAG.DAT", bytes);
        pub->Enabled = true;
        pubs = { pub };
    }
    // Serves the file from memory with the page that holds the start of listed record `k`
    // failing.
    void FailPageOf(int k)
    {
        const std::int64_t at = layout.records + layout.recordOffsets[static_cast<std::size_t>(k * kStep)];
        pub->Master().SetMemoryContents(bytes, at / kPage * kPage, at / kPage * kPage + kPage);
    }
    std::string bytes;
    MasterLayout layout;
    Publication *pub = nullptr;
    std::vector<Publication *> pubs;
};

TEST_F(CopiedReadErrorTest, AFailingReadPastTheWalksEndIsNeverRaised)
{
    // The walk ends at the 21st listed record (its title lacks the word), in a batch that read
    // the 24th too.
    Make(20);
    FailPageOf(23);
    const auto beam = [](RecSearch &q) { q.SetTitle("beam"); };
    const Outcome copied = RunQuery(beam, pubs, Reads::Copied, false, 1);
    EXPECT_EQ(copied.offsets.size(), 20u);
    EXPECT_EQ(copied, RunQuery(beam, pubs, Reads::Mapped, false, 1));
}

TEST_F(CopiedReadErrorTest, AFailingReadLeavesAsTheReadErrorWhereTheWalkReachesIt)
{
    // The records before the failing page are found, one progress call each, then the read
    // error leaves Run.
    Make(50);
    FailPageOf(30);
    RecSearch q;
    q.SetTitle("beam");
    q.SetRecordReads(Reads::Copied);
    CountingProgress progress(1, true);
    try {
        q.Run(&progress, &pubs);
        ADD_FAILURE() << "no error";
    } catch (const xmsg &e) {
        EXPECT_EQ(std::string(e.what()), pub->Master().Path() + ": Input/output error in Read");
    }
    EXPECT_EQ(progress.counts.size(), 30u);
}

TEST_F(SearchTest, AFileCutShortUnderACopyingWalkGivesTheChangedFileError)
{
    std::vector<MasterSpec> specs { Lengths("MAG", 3000) };
    WriteW2R(IndexCatalogues(specs));
    const std::string bytes = BuildMasterFile(specs[0]);
    Publication &pub = AddPublication("MAG.DAT", bytes);
    pub.Enabled = true;
    const std::vector<Publication *> pubs { &pub };
    MasterFile &master = pub.Master();
    // Cut at the first progress call, in the walk's first batch: the next reads meet the end.
    class Cutter : public RecSearchProgress {
    public:
        explicit Cutter(MasterFile &m)
            : RecSearchProgress(10)
            , master(m)
        {
        }
        bool Found(std::int32_t) override
        {
            if (!cut)
                cut = ::truncate(master.Path().c_str(), master.RecordsOffset() + 4096) == 0;
            return true;
        }
        MasterFile &master;
        bool cut = false;
    };
    for (const Reads reads : { Reads::Copied, Reads::Mapped }) {
        SCOPED_TRACE(reads == Reads::Copied ? "copied" : "mapped");
        dir.Write("MAG.DAT", bytes);
        RecSearch q;
        q.SetTitle("beam");
        q.SetRecordReads(reads);
        q.SetParallel(false);
        Cutter cutter(master);
        try {
            const std::int32_t n = q.Run(&cutter, &pubs);
            ADD_FAILURE() << "no error, " << n << " results";
        } catch (const xmsg &e) {
            EXPECT_NE(std::string(e.what()).find(": File changed while it was read in "), std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(cutter.cut);
    }
}

} // namespace
