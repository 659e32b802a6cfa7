// The program-wide current result set and the rule for moving the current result.

#include "current_results.h"
#include "db_fixture.h"
#include "rec_search.h"
#include "reclist.h"
#include "search_list_notify.h"

#include <gtest/gtest.h>

namespace {

// Checks the shared current search together with its row order, the reclist. AllRecords runs a
// search that finds four records, and the tests hand it to SetCurrentSearch, which takes ownership
// and sets up the order. MakeResultCurrent then maps a row through that order to a result index
// and moves the search there. CodeLog records the codes sent and the search position at that
// moment.
class CodeLog final : public SearchListNotify {
public:
    void Notify(int code) override
    {
        codes.push_back(code);
        // What a listener sees when it hears the code.
        positions.push_back(CurrentSearch() ? CurrentSearch()->Position() : -1);
    }
    std::vector<int> codes;
    std::vector<int> positions;
};

class CurrentResultsTest : public DatabaseTest {
protected:
    // The base fixture comes first because AddPublication relies on it; clearing gives the test a
    // start without results.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ClearCurrentResults();
        pubs = { &AddPublication("MAG.DAT", SmallSpec()) };
    }
    void TearDown() override
    {
        // Dropped before the base fixture goes, so the shared search does not outlast the
        // publications it ran over.
        ClearCurrentResults();
        DatabaseTest::TearDown();
    }
    // Every record of the small publication, by date.
    std::unique_ptr<RecSearch> AllRecords()
    {
        auto search = std::make_unique<RecSearch>();
        search->SetYear(1990);
        search->SetYearTo(2000);
        EXPECT_EQ(search->Run(nullptr, &pubs), 4);
        return search;
    }
    std::vector<Publication *> pubs;
};

} // namespace

TEST_F(CurrentResultsTest, ANewSearchGetsAFreshOrderAndAnEmptySortText)
{
    EXPECT_EQ(CurrentSearch(), nullptr);
    EXPECT_EQ(CurrentReclist(), nullptr);
    // A leftover text is set on purpose; the last check shows that the new search cleared it.
    SetSortDescription("ascending Title");
    auto search = AllRecords();
    // The move empties the unique_ptr, so the address is kept to prove that the same object became
    // current.
    RecSearch *raw = search.get();
    SetCurrentSearch(std::move(search));
    EXPECT_EQ(CurrentSearch(), raw);
    ASSERT_NE(CurrentReclist(), nullptr);
    EXPECT_EQ(CurrentReclist()->Items(), (std::vector<std::int32_t> { 0, 1, 2, 3 }));
    EXPECT_EQ(CurrentReclist()->Current(), 0);
    EXPECT_TRUE(SortDescription().empty());
}

TEST_F(CurrentResultsTest, ASearchThatFoundNothingHasNoOrder)
{
    // A search with results goes first, so the null order below shows that the old one was
    // dropped.
    SetCurrentSearch(AllRecords());
    auto none = std::make_unique<RecSearch>();
    none->SetYear(2001);
    none->SetYearTo(2002);
    EXPECT_EQ(none->Run(nullptr, &pubs), 0);
    SetCurrentSearch(std::move(none));
    ASSERT_NE(CurrentSearch(), nullptr);
    EXPECT_EQ(CurrentReclist(), nullptr);
    EXPECT_FALSE(MakeResultCurrent(0));
}

TEST_F(CurrentResultsTest, MovingTheCurrentResultSetsRowAndPositionThenSendsTwo)
{
    SetCurrentSearch(AllRecords());
    // A sorted order: row r shows result 3 - r.
    CurrentReclist()->Items() = { 3, 2, 1, 0 };
    // Created after the search is set, so the log holds only what the move sends.
    CodeLog log;
    // Row 1 holds result 2, so the order's current row becomes 1 while the search position becomes
    // 2.
    EXPECT_TRUE(MakeResultCurrent(1));
    EXPECT_EQ(CurrentReclist()->Current(), 1);
    EXPECT_EQ(CurrentSearch()->Position(), 2);
    EXPECT_EQ(log.codes, std::vector<int> { NotifyCode::kCurrentChanged });
    EXPECT_EQ(log.positions, std::vector<int> { 2 }); // already moved when the code arrives
}

TEST_F(CurrentResultsTest, RowsOutsideTheOrderChangeAndSendNothing)
{
    CodeLog log;
    EXPECT_FALSE(MakeResultCurrent(0)); // no result set at all
    SetCurrentSearch(AllRecords());
    // Puts row and position at 2, a value that a wrongly accepted row would change; the code it
    // sends is then cleared.
    MakeResultCurrent(2);
    log.codes.clear();
    // With four rows, 0 to 3 are valid: -1 lies just below and 4 just above.
    for (const int row : { -1, 4, 1000 }) {
        EXPECT_FALSE(MakeResultCurrent(row)) << row;
        EXPECT_EQ(CurrentReclist()->Current(), 2);
        EXPECT_EQ(CurrentSearch()->Position(), 2);
    }
    EXPECT_TRUE(log.codes.empty());
}
