// The page state: typing labels, the page commands and their enabling, loading pages from the
// browse tree and from search results, the disc prompt on screen, and moving to a result whose
// disc is in a drive.

#include "browse_articles.h"
#include "browse_tree.h"
#include "cd_drive_list.h"
#include "code_log.h"
#include "current_results.h"
#include "db_fixture.h"
#include "fake_volumes.h"
#include "memory_registry.h"
#include "page_state.h"
#include "rec_search.h"
#include "reclist.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "volumes.h"

#include <QMap>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Stands in for the window. Calls are appended to lists or overwrite the last value, so a test can
// check both the latest state and whether a call happened at all. It reports an issue line and a
// pane as present, so the state under test has those parts to fill.
class RecordingView final : public PageView {
public:
    void SetFieldText(const QString &text) override { field = text; }
    QString FieldText() const override { return field; }
    bool HasIssueLine() const override { return true; }
    void SetIssueLine(const QString &text) override { issueLine = text; }
    bool HasPane() const override { return true; }
    // The path is recorded before the answer is decided, so a page that fails to show still
    // appears in `shown`. Tests rely on this to see which file was tried before the state cleared
    // itself.
    bool ShowPageFile(const QString &path) override
    {
        shown.push_back(path);
        return !unreadable.contains(path);
    }
    void ReadAhead(const QString &path) override { readAhead.push_back(path); }
    // Builds a compact record of the spread and then goes through ShowPageFile, so `shown` and
    // `unreadable` work the same with one page or two. Only the current page decides the result; a
    // partner listed in `unreadable` does not make the call fail.
    bool ShowSpread(const QString &path, const QString &partner, bool partnerOnLeft) override
    {
        // File names alone: "9503002|9503003|R".
        const auto name = [](const QString &p) { return p.section('/', -1).section('.', 0, 0); };
        spreads.push_back(name(path) + '|' + name(partner) + '|' + (partnerOnLeft ? 'L' : 'R'));
        return ShowPageFile(path);
    }
    void ReadAheadPartner(const QString &path) override { readAheadPartner.push_back(path); }
    void ShowPlace(
        const QString &publication, const QString &issue, const QString &label, int pageCount, int ordinal) override
    {
        // The three-string arg fills %1 to %3 together and the chained calls fill %4 and then %5,
        // giving for example "MAG|March 1995|A1|124|1".
        place = QStringLiteral("%1|%2|%3|%4|%5").arg(publication, issue, label).arg(pageCount).arg(ordinal);
    }

    QString field;
    QString issueLine;
    std::vector<QString> shown;
    std::vector<QString> readAhead;
    std::vector<QString> readAheadPartner;
    std::vector<QString> spreads;
    QStringList unreadable; // files the window fails to show
    // The starting text differs from what any call to ShowPlace can produce, so a test can tell a
    // view that was never told its place from one that was reset.
    QString place = "never set";
};

// MAG: discs for 1994, 1995 and 1996. March 1995 has a cover run A1-A4 (ordinals 1-4) and a
// body 1-120 (ordinals 5-124); the other issues are plain.
MasterSpec PagesSpec()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    s.disks = { { 1994, "MAG_1994" }, { 1995, "MAG_1995" }, { 1996, "MAG_1996" } };
    // Each run starts with its page count and first page number and ends with its label prefix.
    // Ordinals run on across runs: March 1995 has 4 + 120 = 124 pages, and body page 7 is ordinal
    // 4 + 7 = 11. Many expected values below depend on these counts.
    s.issues = {
        { 1994, 12, "MAG/94", { { 36, 1, 0, "" } } },
        { 1995, 3, "MAG/95", { { 4, 1, 0, "A" }, { 120, 1, 0, "" } } },
        { 1996, 1, "MAG/96", { { 20, 1, 0, "" } } },
    };
    // Records 2 and 4 share the March 1995 issue, but page 999 lies beyond its last body page,
    // 120. Record 4 therefore serves the cases where an issue is found and the start page is not.
    s.records = {
        RecordLine(1, 1994, 12, "3", "", "December article", "", "Smith", "John", "W1ABC"),
        RecordLine(2, 1995, 3, "7", "", "March article", "", "Jones", "Ann", "K2XYZ"),
        RecordLine(3, 1996, 1, "2", "", "January article", "", "Brown", "Bob", "N3QRS"),
        RecordLine(4, 1995, 3, "999", "", "A page that is not there", "", "Gray", "Gus", "W4AAA"),
    };
    return s;
}

// Sets up one publication, two simulated drives and a PageState wired to recording doubles. The
// browse request and the current results are shared by the whole process, so they are cleared both
// before and after a test to keep one test from steering the next.
class PageStateTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ClearCurrentResults();
        pub = &AddPublication("MAG.DAT", PagesSpec());
        // Present here means that the user owns the disc, not that it is in a drive. Owned discs
        // can be asked for; what is inserted is set separately through the volume labels.
        for (int year : { 1994, 1995, 1996 })
            pub->SetDiskPresent(year, true);
        volumes.cdRoots = { "/d/a/", "/d/b/" };
        // Just the second drive holds a disc. Its label is in lower case while the disc list says
        // "MAG_1995", so tests that load March 1995 from /d/b/ also depend on labels matching
        // without regard to case.
        volumes.labels = { { "/d/b/", "mag_1995" } };
        // Comes after the roots and labels are set, because the drive list is built from them. A
        // test that changes the drive settings later has to build the list again.
        BuildCdDriveList(registry, volumes);
        // The state is given pointers to `volumes` and `prompt` and works on `view`. Those members
        // are declared before `state`, so they are destroyed after it.
        state = std::make_unique<PageState>(PageServices { registry, &volumes, &prompt }, view);
        BrowseRequest() = {};
    }
    void TearDown() override
    {
        // The state goes first, so it is no longer listening while the shared results and requests
        // are cleared and the database fixture is taken down.
        state.reset();
        ClearCurrentResults();
        BrowseRequest() = {};
        BrowseRequestArticle().reset();
        DatabaseTest::TearDown();
    }

    // The notification carries only a code, so the request must be stored before it is sent. The
    // article request is left untouched: a test that wants an article opened sets it beforehand,
    // and one that wants the whole issue resets it.
    void BrowseTo(int year, int month)
    {
        BrowseRequest() = browse_id { pub, year, month };
        NotifySearchList(NotifyCode::kBrowseRequest);
    }
    // Mimics the edit control: the field already holds the new text when the change is reported.
    // TextChanged takes no argument, so the state has to read the text back through the view.
    void Type(const QString &text)
    {
        view.field = text;
        state->TextChanged();
    }
    // Every record, and the display entry of each record number; `hits`: the text hit page of
    // some records, by record number, as a search inside the pages gives them.
    void SearchAll(const std::map<int, TextHitPage> &hits = {})
    {
        auto search = std::make_unique<RecSearch>();
        search->SetYear(1990);
        search->SetYearTo(2000);
        std::vector<Publication *> pubs { pub };
        // A failed assertion here returns from this helper only, and the calling test goes on. The
        // count of 4 matches the records in PagesSpec, and the loops below use the same number.
        ASSERT_EQ(search->Run(nullptr, &pubs), 4);
        for (int entry = 0; entry < 4; ++entry) {
            Rec rec;
            search->GetResult(entry, rec); // the fresh display order is 0..3
            entryOf[rec.Number()] = entry;
        }
        std::vector<TextHitPage> hitPages;
        // With no hits given the loop does not run and the list stays empty, as for a search
        // without text. Otherwise it gets one element per display entry, in entry order, with a
        // zero-filled one for records that have no hit, so that index and entry stay aligned.
        for (int entry = 0; entry < 4 && !hits.empty(); ++entry) {
            Rec rec;
            search->GetResult(entry, rec);
            const auto it = hits.find(rec.Number());
            hitPages.push_back(it != hits.end() ? it->second : TextHitPage { 0, 0, 0, "" });
        }
        // Ownership of the search passes to the current results here, so tests reach it afterwards
        // through CurrentSearch().
        SetCurrentSearch(std::move(search), std::move(hitPages));
    }

    Publication *pub = nullptr;
    MemoryRegistry registry;
    FakeVolumes volumes;
    RecordingPrompt prompt;
    RecordingView view;
    std::unique_ptr<PageState> state;
    // Maps a record number to its display entry, so tests can name records without assuming a sort
    // order. SearchAll fills it; before that, looking up a number would insert entry 0.
    std::map<int, int> entryOf;
};

TEST_F(PageStateTest, BrowsingAnIssueShowsItsFirstPageAndNamesTheIssue)
{
    BrowseTo(1995, 3);
    ASSERT_TRUE(state->HasIssue());
    EXPECT_EQ(state->CurrentOrdinal(), 1);
    ASSERT_FALSE(view.shown.empty());
    // The file name is made of two digits each for year and month and three for the ordinal: 95,
    // 03 and 001. It is the ordinal that counts, not the printed label, which is why page A1 is
    // file 001.
    EXPECT_EQ(view.shown.back(), "/d/b/MAG/95/9503001.TIF");
    EXPECT_EQ(view.field, "A1");
    EXPECT_EQ(view.issueLine, "MAG, March 1995 (124 pages)");
    EXPECT_EQ(view.place, "MAG|March 1995|A1|124|1");
    // No drive was chosen by the test. Loading the page made the drive whose label matched the
    // issue's disc the current one.
    EXPECT_EQ(CurrentCdDrive(), QString("/d/b/"));
    // The page after it is read ahead.
    ASSERT_FALSE(view.readAhead.empty());
    EXPECT_EQ(view.readAhead.back(), "/d/b/MAG/95/9503002.TIF");
}

TEST_F(PageStateTest, BrowsingAnArticleOpensItsIssueAtItsStartPageAndMakesItCurrent)
{
    // March 1995: "March article" on page 7 (ordinal 11, after A1-A4), and one whose start page
    // the issue does not have, listed last.
    const std::vector<BrowseArticleNode> articles = ReadIssueArticles(browse_id { pub, 1995, 3 });
    ASSERT_EQ(articles.size(), 2u);
    EXPECT_EQ(articles[0].text, QString("March article (p. 7)"));
    EXPECT_EQ(articles[1].text, QString("A page that is not there (p. 999)"));
    struct Case {
        std::size_t article;
        std::int32_t ordinal;
        const char *file;
    };
    // Case 1 has a start page missing from the issue, so the issue opens at ordinal 1 while the
    // article still becomes current. Opening such a record as a search result behaves differently
    // and loads nothing.
    for (const Case c : { Case { 0, 11, "/d/b/MAG/95/9503011.TIF" }, Case { 1, 1, "/d/b/MAG/95/9503001.TIF" } }) {
        Rec rec;
        ASSERT_TRUE(ReadRecordAt(pub->Master(), articles[c.article].recordOffset, rec));
        // Has to be set before BrowseTo, whose broadcast makes the state read the issue and the
        // article together.
        BrowseRequestArticle() = rec;
        BrowseTo(1995, 3);
        EXPECT_EQ(state->CurrentOrdinal(), c.ordinal);
        ASSERT_FALSE(view.shown.empty());
        EXPECT_EQ(view.shown.back(), c.file);
        EXPECT_EQ(state->CurrentArticle().Title(), rec.Title());
        EXPECT_EQ(state->CurrentArticle().PageCount(), rec.PageCount());
    }
    // The issue chosen again: the whole issue from its first page.
    BrowseRequestArticle().reset();
    BrowseTo(1995, 3);
    EXPECT_EQ(state->CurrentOrdinal(), 1);
    EXPECT_EQ(state->CurrentArticle().StartPageText(), "0");
    // The publication has no April 1995 issue; asking for its articles gives an empty list and not
    // an error.
    EXPECT_EQ(ReadIssueArticles(browse_id { pub, 1995, 4 }).size(), 0u);
}

TEST_F(PageStateTest, TheIssuesPagesForTheThumbnailsAndGoingToOneOfThem)
{
    EXPECT_TRUE(state->IssuePages().empty()); // no issue
    BrowseTo(1995, 3);
    const std::vector<PageState::StripEntry> pages = state->IssuePages();
    ASSERT_EQ(pages.size(), 124U);
    EXPECT_EQ(pages[0].label, "A1");
    EXPECT_EQ(pages[0].path, "/d/b/MAG/95/9503001.TIF");
    EXPECT_EQ(pages[4].label, "1");
    EXPECT_EQ(pages[123].label, "120");
    EXPECT_EQ(pages[123].path, "/d/b/MAG/95/9503124.TIF");
    // Ordinal 6 follows the four cover pages, so its label is 6 - 4 = 2.
    state->GoToOrdinal(6);
    EXPECT_EQ(state->CurrentOrdinal(), 6);
    EXPECT_EQ(view.shown.back(), "/d/b/MAG/95/9503006.TIF");
    EXPECT_EQ(view.place, "MAG|March 1995|2|124|6");
    // Comparing the number of calls shows more than comparing the ordinal: going to the page
    // already shown must not load it a second time.
    const std::size_t shown = view.shown.size();
    for (int outside : { 0, 125, -1, 6 }) // outside the issue, or the page shown: nothing
        state->GoToOrdinal(outside);
    EXPECT_EQ(view.shown.size(), shown);
    EXPECT_EQ(state->CurrentOrdinal(), 6);
}

TEST_F(PageStateTest, TheTwoPageViewMovesBySpreadAndShowsEachPageWithItsPartner)
{
    QStringList missing { "/d/b/MAG/95/9503010.TIF" }; // the left page of the spread 10 | 11
    // The fourth service answers whether a page file exists, which lets a spread skip a missing
    // page. The lambda refers to `missing`, declared earlier so that it outlives `pages`.
    PageState pages(
        PageServices { registry, &volumes, &prompt, [&](const QString &p) { return !missing.contains(p); } }, view);
    BrowseRequest() = browse_id { pub, 1995, 3 };
    // Notified directly and not by a broadcast, so the fixture's own state, which shares this
    // view, does not load the issue and add calls of its own.
    pages.Notify(NotifyCode::kBrowseRequest);
    pages.SetTwoPages(true);
    struct Step {
        const char *what;
        void (PageState::*move)();
        int go; // with no move: GoToOrdinal(go), or the partner when -1
        const char *spread; // current|partner|side of the partner (for a page alone: L when it is on the right)
        bool back;
        bool forward;
    };
    // The steps build on one another, so their order matters. Ordinal 1 stands alone, then an even
    // page on the left pairs with the odd one after it: 2|3, 4|5 and so on. Choosing 9 shows 8|9
    // with 9 current. The next spread is 10|11, and as 10 is missing, 11 becomes current. Ordinal
    // 124 would pair with 125, which does not exist, so it is alone.
    const Step steps[] = {
        { "the cover alone", nullptr, 1, "9503001||L", false, true },
        { "PgDn: the left page of the next spread", &PageState::NextPage, 0, "9503002|9503003|R", true, true },
        { "PgDn", &PageState::NextPage, 0, "9503004|9503005|R", true, true },
        { "PgUp", &PageState::PrevPage, 0, "9503002|9503003|R", true, true },
        { "a click on the partner makes it current", nullptr, -1, "9503003|9503002|L", true, true },
        { "PgDn from the right page", &PageState::NextPage, 0, "9503004|9503005|R", true, true },
        { "a page chosen in the strip", nullptr, 9, "9503009|9503008|L", true, true },
        { "a missing left page: the right one is current", &PageState::NextPage, 0, "9503011|9503010|L", true, true },
        { "the last page (even) alone", &PageState::LastPage, 0, "9503124||R", true, false },
        { "PgUp from it", &PageState::PrevPage, 0, "9503122|9503123|R", true, true },
        { "Ctrl+PgUp", &PageState::FirstPage, 0, "9503001||L", false, true },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.move)
            (pages.*s.move)();
        else
            pages.GoToOrdinal(s.go == -1 ? pages.PartnerOrdinal() : s.go);
        ASSERT_FALSE(view.spreads.empty());
        EXPECT_EQ(view.spreads.back().toStdString(), s.spread);
        EXPECT_EQ(pages.CanGoBack(), s.back);
        EXPECT_EQ(pages.CanGoForward(), s.forward);
    }
    // Both pages of the next spread are read ahead.
    pages.NextPage();
    EXPECT_EQ(view.readAhead.back(), "/d/b/MAG/95/9503004.TIF");
    EXPECT_EQ(view.readAheadPartner.back(), "/d/b/MAG/95/9503005.TIF");
    // Off: one page at a time again, shown alone.
    pages.SetTwoPages(false);
    // Counted after the mode is switched off, so whatever the switch itself displays is left out.
    // From ordinal 2 the next page is then 3, where the two-page view would have gone to 4.
    const std::size_t spreads = view.spreads.size();
    pages.NextPage();
    EXPECT_EQ(pages.CurrentOrdinal(), 3);
    EXPECT_EQ(view.shown.back(), "/d/b/MAG/95/9503003.TIF");
    EXPECT_EQ(view.spreads.size(), spreads);
    EXPECT_EQ(pages.PartnerOrdinal(), 0);
}

TEST_F(PageStateTest, TypedLabelsAreCheckedKeyByKeyAndTurnToTheirPageOnEnter)
{
    BrowseTo(1995, 3);
    struct Case {
        const char *typed;
        bool accepted; // else a beep and the last accepted text comes back
        bool enter;
        int ordinal; // after Enter; -1: a beep, the page stays
    };
    // The cases share one loaded issue, so each starts from the page the previous one left. A text
    // is accepted while it could be a label by its form: "121" passes although the body ends at
    // 120, and is refused on Enter. Prefixes match in either case, so "a4" reaches ordinal 4,
    // while "7" is 4 + 7 = 11.
    const Case cases[] = {
        { "A3", true, true, 3 },
        { "a4", true, true, 4 },
        { "X", false, false, 0 },
        { "A3x", false, false, 0 },
        { "../", false, false, 0 },
        { "121", true, true, -1 },
        { "7", true, true, 11 },
        { "120", true, true, 124 },
        { "1", true, true, 5 },
        { "A", true, true, -1 }, // a prefix alone names no page
        { "", true, true, -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        prompt.Clear();
        // Read before typing, because a refused key has to restore precisely this text in both the
        // field and the state.
        const QString before = state->ShownText();
        const int ordinalBefore = state->CurrentOrdinal();
        Type(c.typed);
        if (!c.accepted) {
            EXPECT_EQ(prompt.Beeps().size(), 1u);
            EXPECT_EQ(view.field, before);
            EXPECT_EQ(state->ShownText(), before);
            continue;
        }
        EXPECT_TRUE(prompt.Beeps().empty());
        EXPECT_EQ(state->ShownText(), c.typed);
        // Enter counts as taken whenever an issue is loaded, even if the label names no page; that
        // failure is signalled by the beep. Without an issue it is not taken.
        ASSERT_TRUE(state->EnterPressed());
        if (c.ordinal < 0) {
            EXPECT_EQ(prompt.Beeps().size(), 1u);
            EXPECT_EQ(state->CurrentOrdinal(), ordinalBefore);
        } else {
            EXPECT_TRUE(prompt.Beeps().empty());
            EXPECT_EQ(state->CurrentOrdinal(), c.ordinal);
        }
    }
}

TEST_F(PageStateTest, LeavingTheFieldPutsBackTheLabelOfThePageShown)
{
    BrowseTo(1995, 3);
    state->NextPage();
    // "10" is a valid label, so it is accepted, but without Enter it turns no page. Losing the
    // focus discards it and restores the label of ordinal 2.
    Type("10");
    state->FocusLost();
    EXPECT_EQ(view.field, "A2");
    EXPECT_EQ(state->ShownText(), "A2");
}

TEST_F(PageStateTest, WithoutAnIssueEveryKeyBeepsAndEnterIsNotTaken)
{
    // "7" would be accepted in the March 1995 issue. With nothing loaded there are no labels to
    // match, so the same key is refused.
    Type("7");
    EXPECT_EQ(prompt.Beeps().size(), 1u);
    EXPECT_EQ(view.field, "");
    EXPECT_FALSE(state->EnterPressed());
}

TEST_F(PageStateTest, PageCommandsAreEnabledOnlyWhereTheyCanMove)
{
    EXPECT_FALSE(state->CanGoBack());
    EXPECT_FALSE(state->CanGoForward());
    BrowseTo(1995, 3);
    EXPECT_FALSE(state->CanGoBack()) << "first page";
    EXPECT_TRUE(state->CanGoForward());
    state->NextPage();
    EXPECT_EQ(state->CurrentOrdinal(), 2);
    EXPECT_TRUE(state->CanGoBack());
    state->LastPage();
    EXPECT_EQ(state->CurrentOrdinal(), 124);
    EXPECT_EQ(view.field, "120");
    EXPECT_FALSE(state->CanGoForward()) << "last page";
    // The issue ends at ordinal 124. Reading ahead must stop there and not form the name of a file
    // 125.
    EXPECT_TRUE(view.readAhead.empty() || view.readAhead.back() != "/d/b/MAG/95/9503125.TIF");
    state->NextPage(); // does nothing
    EXPECT_EQ(state->CurrentOrdinal(), 124);
    state->PrevPage();
    EXPECT_EQ(state->CurrentOrdinal(), 123);
    state->FirstPage();
    EXPECT_EQ(state->CurrentOrdinal(), 1);
    EXPECT_FALSE(state->CanGoBack());
}

TEST_F(PageStateTest, AMissingOwnedDiscIsAskedForAndCancelLeavesNothingLoaded)
{
    // The 1994 disc is owned but in neither drive, which is the combination that brings up the
    // prompt.
    prompt.SetNextAnswer(PromptAnswer::Cancel);
    BrowseTo(1994, 12);
    ASSERT_EQ(prompt.Requests().size(), 1u);
    EXPECT_EQ(prompt.Requests().front().text, "Insert the CD-ROM labeled:\r\nMAG_1994");
    EXPECT_FALSE(state->HasIssue());
    ASSERT_FALSE(view.shown.empty());
    EXPECT_EQ(view.shown.back(), "") << "the display is cleared";
    EXPECT_EQ(view.field, "");
    EXPECT_EQ(view.issueLine, "");
    EXPECT_EQ(view.place, "|||0|0");

    // OK after inserting the disc: the page comes.
    prompt.Clear();
    prompt.SetNextAnswer(PromptAnswer::Ok);
    // The disc is in the drive before the issue is browsed again, so the label lookup succeeds and
    // the page comes from /d/a/ without a prompt.
    volumes.labels["/d/a/"] = "MAG_1994";
    BrowseTo(1994, 12);
    EXPECT_TRUE(prompt.Requests().empty()) << "found at once";
    EXPECT_EQ(view.shown.back(), "/d/a/MAG/94/9412001.TIF");
}

// A prompt during which another page is loaded (a disc arriving while the box is up).
class NestingPrompt final : public Prompt {
public:
    PromptAnswer Ask(const PromptRequest &) override
    {
        if (during)
            std::exchange(during, nullptr)();
        return PromptAnswer::Cancel;
    }
    void Beep(PromptIcon) override { }
    std::function<void()> during;
};

TEST_F(PageStateTest, ALoadStartedWhileTheDiscIsAskedForWinsOverTheOneAsking)
{
    NestingPrompt nesting;
    PageState nested(PageServices { registry, &volumes, &nesting }, view);
    // Both states would otherwise react to the broadcast sent from inside the prompt and write to
    // the same view.
    state.reset(); // only the nesting state listens
    nesting.during = [&] {
        // The disc of 1995 is in: browsing March 1995 while 1994 is being asked for.
        BrowseRequest() = browse_id { pub, 1995, 3 };
        NotifySearchList(NotifyCode::kBrowseRequest);
    };
    // Not inside a broadcast (as a page command), so the broadcast in the box is delivered at once.
    BrowseRequest() = browse_id { pub, 1994, 12 }; // its disc is missing: asked for
    // The order is: this load asks for the 1994 disc, March 1995 is loaded inside that call, and
    // then the prompt returns Cancel. A cancelled load normally clears the display, but here it
    // has been overtaken and must leave the newer page alone.
    nested.Notify(NotifyCode::kBrowseRequest);
    EXPECT_FALSE(nesting.during) << "the box was up";
    ASSERT_TRUE(nested.HasIssue());
    EXPECT_EQ(nested.CurrentIssue()->Year(), 1995);
    EXPECT_EQ(view.shown.back(), "/d/b/MAG/95/9503001.TIF");
    EXPECT_EQ(view.field, "A1");
}

TEST_F(PageStateTest, WithPromptingOffTheCurrentDriveIsUsedAndTheStateStaysLoaded)
{
    // Zero turns the disc prompt off. The state then forms the path from the current drive without
    // a matching label, here /d/a/, and stays loaded because the view accepts the file.
    registry.WriteDword(Hive::CurrentUser, RegistryValues::ScribKey(), RegistryValues::kPromptCD.name, 0);
    BrowseTo(1994, 12);
    EXPECT_TRUE(prompt.Requests().empty());
    EXPECT_TRUE(state->HasIssue());
    EXPECT_EQ(view.shown.back(), "/d/a/MAG/94/9412001.TIF");
}

TEST_F(PageStateTest, APageFileThatCannotBeShownLeavesNothingLoaded)
{
    BrowseTo(1995, 3);
    view.unreadable = { "/d/b/MAG/95/9503002.TIF" }; // gone with its disc, or damaged
    state->NextPage();
    EXPECT_FALSE(state->HasIssue());
    EXPECT_EQ(view.shown.back(), "") << "the display is cleared";
    EXPECT_EQ(view.field, "");
    EXPECT_EQ(view.issueLine, "");
    EXPECT_FALSE(state->CanGoForward());
    // The state is whole again with the next good page.
    BrowseTo(1995, 3);
    EXPECT_TRUE(state->HasIssue());
    EXPECT_EQ(view.field, "A1");
}

TEST_F(PageStateTest, ACdSettingThatIsNoDirectoryFindsNoDiscAndLoadsNothing)
{
    // With automatic detection off, the drive comes from the configured path. The 1995 disc is
    // still in /d/b/, but the rebuilt list no longer leads there, so the disc counts as missing.
    registry.WriteDword(Hive::LocalMachine, RegistryValues::ScribKey(), RegistryValues::kAutoCD.name, 0);
    registry.WriteString(Hive::LocalMachine, RegistryValues::ScribKey(), RegistryValues::kCD.name, "/not/a/dir");
    BuildCdDriveList(registry, volumes);
    prompt.SetNextAnswer(PromptAnswer::Cancel);
    BrowseTo(1995, 3);
    EXPECT_EQ(prompt.Requests().size(), 1u) << "asked for the owned disc";
    EXPECT_FALSE(state->HasIssue());

    // Prompting off: the path is formed from that root, the window cannot show it.
    registry.WriteDword(Hive::CurrentUser, RegistryValues::ScribKey(), RegistryValues::kPromptCD.name, 0);
    view.unreadable = { "/not/a/dir/MAG/95/9503001.TIF" };
    BrowseTo(1995, 3);
    // The last entry is the call that cleared the display, so the file that was tried is the one
    // before it.
    EXPECT_EQ(view.shown.end()[-2], "/not/a/dir/MAG/95/9503001.TIF");
    EXPECT_FALSE(state->HasIssue());
    EXPECT_EQ(view.field, "");
}

TEST_F(PageStateTest, AnUnownedDiscIsNeverAskedForOnScreen)
{
    // Prompting is still on; the missing ownership alone suppresses the question, and the load
    // ends with nothing shown.
    pub->SetDiskPresent(1994, false);
    BrowseTo(1994, 12);
    EXPECT_TRUE(prompt.Requests().empty());
    EXPECT_FALSE(state->HasIssue());
}

TEST_F(PageStateTest, OpeningAResultShowsItsStartPageUnlessThePageIsNotInItsIssue)
{
    SearchAll();
    ASSERT_TRUE(MakeResultCurrent(entryOf[2]));
    EXPECT_TRUE(state->HasIssue());
    EXPECT_EQ(state->CurrentOrdinal(), 11);
    EXPECT_EQ(view.field, "7");
    EXPECT_EQ(state->CurrentArticle().Title(), "March article");

    // Record 4 starts on page 999. Its issue and disc are both available, but the page of the
    // previous result must not stay on screen under the new one, so the state is emptied.
    ASSERT_TRUE(MakeResultCurrent(entryOf[4]));
    EXPECT_FALSE(state->HasIssue());
    EXPECT_EQ(view.shown.back(), "");
    EXPECT_EQ(view.field, "");
    EXPECT_EQ(view.issueLine, "");
    EXPECT_FALSE(state->CanGoForward());

    // A re-sort (66) loads nothing.
    const std::size_t shown = view.shown.size();
    NotifySearchList(NotifyCode::kSorted);
    EXPECT_EQ(view.shown.size(), shown);
}

TEST_F(PageStateTest, AResultFoundByTextOpensAtThePageOfItsHitWhenItIsInTheIssue)
{
    // The March issue's ordinal 14 is page 10, ordinal 20 page 16. Record 4's own start page
    // is not in the issue; its hit page is.
    SearchAll({ { 2, { 1995, 3, 14, "10" } }, { 4, { 1995, 3, 20, "16" } } });
    ASSERT_TRUE(MakeResultCurrent(entryOf[2]));
    EXPECT_EQ(state->CurrentOrdinal(), 14);
    EXPECT_EQ(view.field, "10");
    ASSERT_TRUE(MakeResultCurrent(entryOf[4]));
    EXPECT_TRUE(state->HasIssue());
    EXPECT_EQ(state->CurrentOrdinal(), 20);
    EXPECT_EQ(view.field, "16");

    // A hit naming another issue, or an ordinal the issue does not have, is not followed.
    SearchAll({ { 2, { 1996, 1, 14, "14" } }, { 4, { 1995, 3, 500, "x" } } });
    ASSERT_TRUE(MakeResultCurrent(entryOf[2]));
    EXPECT_EQ(state->CurrentOrdinal(), 11);
    EXPECT_EQ(view.field, "7");
    ASSERT_TRUE(MakeResultCurrent(entryOf[4]));
    EXPECT_FALSE(state->HasIssue());
}

TEST_F(PageStateTest, ANewResultSetMovesToTheFirstResultWhoseDiscIsIn)
{
    struct Case {
        const char *name;
        std::vector<QString> inserted; // labels in /d/a/, /d/b/
        int expectedRecord; // the record current afterwards
        bool code2;
    };
    const Case cases[] = {
        { "only 1996 in: it becomes current", { "MAG_1996" }, 3, true },
        { "the first result's disc is in: it stays", { "MAG_1994", "MAG_1996" }, 1, false },
        { "no disc in: the first stays", {}, 1, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        volumes.labels.clear();
        // Labels go to the drives in order: the first to /d/a/, the second to /d/b/. The cast is
        // there because the root list takes a signed index.
        for (std::size_t i = 0; i < c.inserted.size(); ++i)
            volumes.labels[volumes.cdRoots[static_cast<qsizetype>(i)]] = c.inserted[i];
        SearchAll();
        ASSERT_EQ(entryOf[1], 0) << "the fixture expects date order";
        // Created after the search is installed, so the codes examined below come from the
        // notification under test.
        CodeLog log;
        NotifySearchList(NotifyCode::kNewResultSet);
        EXPECT_EQ(CurrentReclist()->Current(), entryOf[c.expectedRecord]);
        // The list holds a display entry and the search a position in its own results. ItemAt
        // translates between them, and the two must move together or the list and the page would
        // disagree.
        EXPECT_EQ(CurrentSearch()->Position(), CurrentReclist()->ItemAt(entryOf[c.expectedRecord]));
        const bool sent2
            = std::find(log.codes.begin(), log.codes.end(), NotifyCode::kCurrentChanged) != log.codes.end();
        EXPECT_EQ(sent2, c.code2);
        if (c.code2) {
            EXPECT_EQ(state->CurrentArticle().Number(), c.expectedRecord) << "the page of the new current result";
        }
    }
}

TEST_F(PageStateTest, InsertingAnotherResultsDiscMovesToIt)
{
    volumes.labels.clear();
    SearchAll();
    NotifySearchList(NotifyCode::kNewResultSet);
    EXPECT_EQ(CurrentReclist()->Current(), 0);
    // Record 2 is the first result from 1995. The move away from entry 0 happens because that
    // result's disc, for 1994, is still absent.
    volumes.labels["/d/b/"] = "MAG_1995";
    NotifySearchList(NotifyCode::kVolumeChanged);
    EXPECT_EQ(CurrentReclist()->Current(), entryOf[2]);
    EXPECT_EQ(view.shown.back(), "/d/b/MAG/95/9503011.TIF");
    // The current result's disc is in: another disc coming changes nothing.
    volumes.labels["/d/a/"] = "MAG_1994";
    NotifySearchList(NotifyCode::kVolumeChanged);
    EXPECT_EQ(CurrentReclist()->Current(), entryOf[2]);
}

TEST_F(PageStateTest, APageFileIsShownAsThePageOfItsIssueOrOnItsOwn)
{
    // The issue is worked out backwards from the path: folder MAG/95, year and month 9503, ordinal
    // 011. The drive's root is not part of that match.
    state->ShowPageFile("/d/b/MAG/95/9503011.TIF");
    ASSERT_TRUE(state->HasIssue());
    EXPECT_EQ(state->CurrentOrdinal(), 11);
    EXPECT_EQ(view.field, "7");
    EXPECT_EQ(view.issueLine, "MAG, March 1995 (124 pages)");
    state->ShowPageFile("/d/b/mag/95/9503012.jpg");
    EXPECT_EQ(state->CurrentOrdinal(), 12) << "the JPEG of a page, in other case";

    // A path that fits no issue is still displayed, but without an issue there is no label to show
    // and no page to move to.
    state->ShowPageFile("/elsewhere/page.tif");
    EXPECT_FALSE(state->HasIssue());
    EXPECT_EQ(view.shown.back(), "/elsewhere/page.tif");
    EXPECT_EQ(view.field, "");
    EXPECT_EQ(view.issueLine, "");
    EXPECT_FALSE(state->CanGoForward());
}

} // namespace
