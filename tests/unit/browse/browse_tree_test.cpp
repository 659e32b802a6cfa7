// The table of contents as data: which publications, years and issues it lists, in which order
// and with which texts, and which issue it selects after a build.

#include "browse_tree.h"
#include "catalogue.h"
#include "db_fixture.h"

#include <gtest/gtest.h>

namespace {

// Years 1994 and 1995 on discs of their own, 1996 without a disc; issues out of order, with
// month numbers 0 and 13, and an issue in the disc-less year.
MasterSpec YearsSpec()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    s.disks = { { 1994, "MAG_1994" }, { 1995, "MAG_1995" } };
    s.issues = {
        { 1995, 3, "M/95", { { 10, 1, 0, "" } } },
        { 1995, 13, "M/95", { { 10, 1, 0, "" } } },
        { 1995, 1, "M/95", { { 10, 1, 0, "" } } },
        { 1995, 0, "M/95", { { 10, 1, 0, "" } } },
        { 1995, 12, "M/95", { { 10, 1, 0, "" } } },
        { 1996, 5, "M/96", { { 10, 1, 0, "" } } },
    };
    return s;
}

MasterSpec OneDiscSpec()
{
    MasterSpec s;
    s.shortName = "ONE";
    s.title = "One Disc Quarterly";
    // Year 0 stands for a single disc that covers all years, so its presence is set with
    // SetDiskPresent(0, ...) and not per year.
    s.disks = { { 0, "ONE_ALL" } };
    s.issues = {
        { 2001, 4, "O/01", { { 8, 1, 0, "" } } },
        { 1950, 1, "O/50", { { 8, 1, 0, "" } } },
    };
    return s;
}

// Flattens years and issues into one list, issues indented by two spaces, so that a single
// comparison checks texts, order and nesting together.
std::vector<QString> Texts(const BrowsePublicationNode &pub)
{
    std::vector<QString> texts;
    for (const BrowseYearNode &y : pub.years) {
        texts.push_back(y.text);
        for (const BrowseIssueNode &i : y.issues)
            texts.push_back("  " + i.text);
    }
    return texts;
}

// Gives each test two publications, MAG at catalogue index 0 and ONE at index 1, with pubs in the
// same order. Discs start out absent, so a test marks the ones it needs before it calls Build.
class BrowseTreeTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        mag = &AddPublication("MAG.DAT", YearsSpec());
        one = &AddPublication("ONE.DAT", OneDiscSpec());
        pubs = { mag, one };
    }
    BrowseTree Build(const browse_id &selection = {}, const browse_id &request = {})
    {
        return BuildBrowseTree(pubs, selection, request);
    }
    Publication *mag = nullptr;
    Publication *one = nullptr;
    std::vector<Publication *> pubs;
};

TEST_F(BrowseTreeTest, TitlesInCatalogueOrderAndOnlyTheYearsOfPresentDiscs)
{
    mag->SetDiskPresent(1994, true);
    mag->SetDiskPresent(1995, true);
    mag->SetDiskPresent(1996, true); // no label: never listed
    const BrowseTree tree = Build();
    ASSERT_EQ(tree.publications.size(), 2u);
    EXPECT_EQ(tree.publications[0].text, "Monthly Antenna Gazette");
    EXPECT_EQ(tree.publications[1].text, "One Disc Quarterly");
    // 1994 has no issues but its disc is present: a year node without children.
    const std::vector<QString> expected { "1994", "1995", "  0", "  January", "  March", "  December", "  13" };
    EXPECT_EQ(Texts(tree.publications[0]), expected);
    EXPECT_TRUE(tree.publications[1].years.empty()) << "no disc present: only the title";
    EXPECT_FALSE(tree.selected);
    // Index 1 is 1995, after the empty 1994. Its issues are sorted by month number, 0, 1, 3, 12,
    // 13, so March is at index 2 although the spec lists it first.
    const BrowseIssueNode &march = tree.publications[0].years[1].issues[2];
    EXPECT_EQ(march.id, (browse_id { mag, 1995, 3 }));
}

TEST_F(BrowseTreeTest, MarkingADiscAbsentRemovesItsYear)
{
    mag->SetDiskPresent(1994, true);
    mag->SetDiskPresent(1995, true);
    EXPECT_EQ(Build().publications[0].years.size(), 2u);
    mag->SetDiskPresent(1995, false);
    // A tree is a snapshot: a change of disc presence shows up in the next build, not in one
    // already made.
    const BrowseTree tree = Build();
    ASSERT_EQ(tree.publications[0].years.size(), 1u);
    EXPECT_EQ(tree.publications[0].years[0].year, 1994);
}

TEST_F(BrowseTreeTest, OneDiscForAllYearsListsOnlyTheYearsWithIssues)
{
    one->SetDiskPresent(0, true);
    const BrowseTree tree = Build();
    const std::vector<QString> expected { "1950", "  January", "2001", "  April" };
    EXPECT_EQ(Texts(tree.publications[1]), expected);
}

TEST_F(BrowseTreeTest, TheRememberedSelectionWinsOverTheLastRequest)
{
    mag->SetDiskPresent(1995, true);
    one->SetDiskPresent(0, true);
    const browse_id march { mag, 1995, 3 };
    const browse_id april { one, 2001, 4 };
    struct Case {
        const char *name;
        browse_id selection, request;
        std::optional<BrowsePath> selected;
    };
    // Paths count the listed nodes. With just the 1995 disc of MAG present, 1995 is year 0 and
    // March its third issue, hence { 0, 0, 2 }. In ONE, 2001 follows 1950, hence { 1, 1, 0 }. In
    // the last case 1994 has no disc present, and the build does not fall back to the request.
    const Case cases[] = {
        { "nothing chosen yet", {}, {}, std::nullopt },
        { "the request when nothing is remembered", {}, march, BrowsePath { 0, 0, 2 } },
        { "the selection over the request", april, march, BrowsePath { 1, 1, 0 } },
        { "an issue no longer listed selects nothing", { mag, 1994, 3 }, march, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BrowseTree tree = Build(c.selection, c.request);
        EXPECT_EQ(tree.selected, c.selected);
        if (c.selected) {
            // A null publication marks an id as not chosen, so the expected issue is the selection
            // if it has one and otherwise the request.
            EXPECT_EQ(tree.IssueAt(*c.selected), c.selection.publication ? c.selection : c.request);
        }
    }
}

TEST_F(BrowseTreeTest, OnlyIssueNodesCarryAnIssue)
{
    mag->SetDiskPresent(1995, true);
    const BrowseTree tree = Build();
    // An index of -1 means that the path ends at a higher level, so { 0, -1, -1 } names a title
    // and { 0, 0, -1 } a year.
    EXPECT_FALSE(tree.IssueAt({ 0, -1, -1 })) << "title";
    EXPECT_FALSE(tree.IssueAt({ 0, 0, -1 })) << "year";
    // 1995 has five issues, so 4 is the last valid index and 5 must give an empty answer instead
    // of reading past the end.
    EXPECT_FALSE(tree.IssueAt({ 0, 0, 5 })) << "past the last issue";
    EXPECT_FALSE(tree.IssueAt({ 7, 0, 0 }));
    EXPECT_TRUE(tree.IssueAt({ 0, 0, 4 }));
}

TEST_F(BrowseTreeTest, AnUnreadablePublicationKeepsNoMoreThanItCanRead)
{
    AddPublication("BAD.DAT", std::string("not a master file"));
    // SetUp added two publications, so the bad file is the third, at index 2. It is pushed into
    // pubs to make sure that the build itself leaves it out.
    pubs.push_back(&Catalogue::Instance().At(2));
    mag->SetDiskPresent(1995, true);
    const BrowseTree tree = Build();
    ASSERT_EQ(tree.publications.size(), 2u) << "the file without a title is left out";
    EXPECT_EQ(tree.publications[0].years.size(), 1u);
}

} // namespace
