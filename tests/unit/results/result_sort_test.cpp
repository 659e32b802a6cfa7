// The comparisons of the sortable columns, the header-click rule and sorting the display order
// of a result set made by a real search.

#include "result_sort.h"

#include "db_fixture.h"
#include "rec_search.h"
#include "reclist.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

// Checks the order of results at three levels: single texts and records, sort keys against the
// record comparison, and whole lists sorted by SortReclist against a plain stable sort. The
// comparison tests parse their records from one text line with this helper, whose defaults let a
// case name only the fields that matter to it. The list tests run a search over a written database
// instead, because SortReclist reads its records through the search. Tests that depend on the text
// order run on threads of their own.
Rec MakeRec(int year, int month, const std::string &title, const std::string &column = "", const std::string &last = "",
    const std::string &first = "", const std::string &call = "", const std::string &start = "1")
{
    Rec rec;
    EXPECT_TRUE(rec.Parse(0, RecordSpec { 1, year, month, start, "", title, column, last, first, call, "" }.Line()));
    return rec;
}

TEST(ResultCompareTest, KeysOfEachColumnInOrder)
{
    struct Case {
        const char *name;
        int column;
        Rec a;
        Rec b;
        int sign; // of compare(a, b) ascending
    };
    // The tie cases show the later keys at work. Start pages compare as numbers, so 9 comes before
    // 10 although the text "10" would sort first, and months do too, so 2 comes before 11.
    const Case cases[] = {
        { "title ignores case", kTitleColumn, MakeRec(1995, 1, "apple"), MakeRec(1990, 1, "Banana"), -1 },
        { "title tie: year", kTitleColumn, MakeRec(1995, 1, "Beam"), MakeRec(1990, 1, "BEAM"), 1 },
        { "title tie: month", kTitleColumn, MakeRec(1995, 2, "Beam"), MakeRec(1995, 11, "Beam"), -1 },
        { "untitled sorts by its column", kTitleColumn, MakeRec(1995, 1, "", "Zoo"), MakeRec(1995, 1, "Yak"), 1 },
        { "year before month", kYearColumn, MakeRec(1994, 12, "A"), MakeRec(1995, 1, "A"), -1 },
        { "year tie: start page number", kYearColumn, MakeRec(1995, 1, "B", "", "", "", "", "9"),
            MakeRec(1995, 1, "A", "", "", "", "", "10"), -1 },
        { "year tie: column then title", kYearColumn, MakeRec(1995, 1, "A", "Tech"), MakeRec(1995, 1, "B", "Ant"), 1 },
        { "issue: month first", kIssueColumn, MakeRec(1990, 5, "A"), MakeRec(1995, 3, "A"), 1 },
        { "issue tie: year", kIssueColumn, MakeRec(1990, 3, "A"), MakeRec(1995, 3, "A"), -1 },
        { "author: last name", kAuthorColumn, MakeRec(1995, 1, "A", "", "smith"), MakeRec(1990, 1, "A", "", "Smyth"),
            -1 },
        { "author tie: first name", kAuthorColumn, MakeRec(1995, 1, "A", "", "Smith", "john"),
            MakeRec(1990, 1, "A", "", "SMITH", "Jim"), 1 },
        { "author tie: year", kAuthorColumn, MakeRec(1995, 1, "A", "", "Smith", "J"),
            MakeRec(1990, 1, "A", "", "Smith", "J"), 1 },
        { "call sign", kCallSignColumn, MakeRec(1995, 1, "A", "", "Z", "", "K1ABC"),
            MakeRec(1995, 1, "A", "", "A", "", "W1ABC"), -1 },
        { "call sign tie: last name", kCallSignColumn, MakeRec(1995, 1, "A", "", "Z", "", "K1ABC"),
            MakeRec(1995, 1, "A", "", "A", "", "K1ABC"), 1 },
        { "column", kColumnColumn, MakeRec(1995, 1, "Z", "antennas"), MakeRec(1990, 1, "A", "Beginner"), -1 },
        { "column tie: year", kColumnColumn, MakeRec(1995, 1, "A", "Tech"), MakeRec(1990, 1, "A", "tech"), 1 },
        { "equal", kTitleColumn, MakeRec(1995, 1, "Beam"), MakeRec(1995, 1, "beam"), 0 },
        { "page(s) does not sort", kPagesColumn, MakeRec(1995, 1, "A"), MakeRec(1990, 1, "B"), 0 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CompareResults({ c.column, false }, "MAG", c.a, "MAG", c.b), c.sign) << c.name;
        // Descending negates the whole result, ties included: Beam of 1995 against BEAM of 1990
        // gives 1 ascending and -1 descending, so the year order turns round together with the
        // titles.
        EXPECT_EQ(CompareResults({ c.column, true }, "MAG", c.a, "MAG", c.b), -c.sign) << c.name << " descending";
        // A key is made without a direction, so it is checked against the ascending sign only.
        EXPECT_EQ(ResultSortKey(c.column, "MAG", c.a).Compare(ResultSortKey(c.column, "MAG", c.b)),
            IsSortableColumn(c.column) ? c.sign : 0)
            << c.name << " keys";
    }
}

TEST(ResultCompareTest, PubSortsByShortNameThenAsYear)
{
    const Rec early = MakeRec(1990, 1, "A");
    const Rec late = MakeRec(1995, 1, "A");
    // The name decides before the date: rev comes after MAG although its record is five years
    // older. In the next check the names are equal apart from case, so 1990 against 1995 decides.
    EXPECT_GT(CompareResults({ kPubColumn, false }, "rev", early, "MAG", late), 0);
    EXPECT_LT(CompareResults({ kPubColumn, false }, "MAG", early, "mag", late), 0);
}

// The text order is made once per thread from the locale variables, so each locale is tried on
// a thread of its own.
template <class F> void OnThreadWithLocale(const char *locale, F &&f)
{
    const char *old = std::getenv("LC_ALL");
    // The value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the environment changes.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("LC_ALL", locale, 1);
    // Joining here keeps the locale in force until the thread has finished, and lets callers
    // capture their local variables by reference.
    std::thread(std::forward<F>(f)).join();
    // A variable that was not set before is removed again, not left with a value.
    if (saved)
        ::setenv("LC_ALL", saved->c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST(ResultCompareTest, TextsCollateInTheLocaleOrderIgnoringCase)
{
    const std::string ete = "\xE9t\xE9"; // Latin-1
    // These start at values that fail the checks at the end, so a body that never stored its
    // results would be noticed.
    int collated = 0;
    int collatedCase = 1;
    int keysAgree = 0;
    OnThreadWithLocale("en_US.UTF-8", [&] {
        collated = CompareResultText(ete, "fa");
        collatedCase = CompareResultText("Apple", "aPPLE");
        const Rec a = MakeRec(1995, 1, ete);
        const Rec b = MakeRec(1995, 1, "Fa");
        // Both keys are made and compared on the same thread as CompareResults, so the two sides
        // use the same text order.
        keysAgree = ResultSortKey(kTitleColumn, "M", a).Compare(ResultSortKey(kTitleColumn, "M", b))
            == CompareResults({ kTitleColumn, false }, "M", a, "M", b);
    });
    int plain = 0;
    OnThreadWithLocale("C", [&] { plain = CompareResultText(ete, "fa"); });
    EXPECT_LT(collated, 0); // e-acute sorts with e, before f
    EXPECT_EQ(collatedCase, 0);
    EXPECT_TRUE(keysAgree);
    EXPECT_GT(plain, 0); // the C locale orders by code unit: 0xE9 after f
}

TEST(ResultCompareTest, PlainOrderIsThatOfTheCaseFoldedTextsByCodeUnit)
{
    // Every Latin-1 byte alone, and texts where folding, prefixes and the one byte that folds
    // outside Latin-1 (micro sign) decide.
    std::vector<std::string> texts;
    // The count of 1 keeps byte 0 as a text of one character; built from a C string it would be
    // empty.
    for (int b = 0; b < 256; ++b)
        texts.emplace_back(1, static_cast<char>(b));
    // The literal with \xDF is split before the e because a hex escape takes in every hex digit
    // that follows it, and e is one.
    for (const char *t : { "", "a", "A", "ab", "aB", "Ab", "abc", "STRASSE",
             "stra\xDF"
             "e",
             "stra\xDF", "\xB5m", "\xB5", "\xFF", "\xDE", "\xFE", "z", "Z\xB5", "zz", "The Yagi", "the yagi antenna",
             "THE YAGI" })
        texts.emplace_back(t);
    // fromLatin1 turns each byte into the code unit of the same value, so folding starts from the
    // same characters that CompareResultText is given.
    const auto folded = [](const std::string &t) {
        return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())).toCaseFolded();
    };
    // Only the sign of a comparison has a meaning, so both results are reduced to -1, 0 or 1
    // before they are compared.
    const auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    int wrong = 0;
    OnThreadWithLocale("POSIX", [&] {
        // The 256 single bytes and 21 longer or special texts make 277 x 277 = 76,729 pairs, in
        // both orders and each text with itself. Mismatches are therefore counted and checked
        // once, not reported pair by pair.
        for (const auto &a : texts)
            for (const auto &b : texts)
                if (sign(CompareResultText(a, b)) != sign(QString::compare(folded(a), folded(b), Qt::CaseSensitive)))
                    ++wrong;
    });
    EXPECT_EQ(wrong, 0);
}

// Without a collation, every pair of Latin-1 characters compares as Qt's case folding and UTF-16
// order compares them (the order the results list had when it folded with Qt).
TEST(ResultCompareTest, PlainOrderIsTheCodeUnitOrderOfQtsCaseFolding)
{
    int mismatches = 0;
    std::string first;
    OnThreadWithLocale("POSIX", [&] {
        // Starts at 1, as the zero byte is covered by the test above.
        for (int a = 1; a < 256; ++a)
            for (int b = 1; b < 256; ++b) {
                const std::string ta(1, static_cast<char>(a)), tb(1, static_cast<char>(b));
                const int qt = QString::compare(
                    QString::fromLatin1(ta).toCaseFolded(), QString::fromLatin1(tb).toCaseFolded(), Qt::CaseSensitive);
                const int ours = CompareResultText(ta, tb);
                if ((qt < 0) != (ours < 0) || (qt > 0) != (ours > 0)) {
                    // Only the first mismatching pair is kept, to give the failure message one
                    // concrete example.
                    if (first.empty())
                        first = std::to_string(a) + " vs " + std::to_string(b);
                    ++mismatches;
                }
            }
    });
    EXPECT_EQ(mismatches, 0) << "first: " << first;
}

TEST(SortStateTest, HeaderClicks)
{
    ResultSortState s; // Title ascending
    s = SortAfterHeaderClick(s, kYearColumn);
    EXPECT_EQ(s, (ResultSortState { kYearColumn, false }));
    s = SortAfterHeaderClick(s, kYearColumn);
    EXPECT_EQ(s, (ResultSortState { kYearColumn, true }));
    // Neither an unsortable column nor 8, one past the eight columns of a row, may change the
    // state.
    EXPECT_EQ(SortAfterHeaderClick(s, kPagesColumn), s);
    EXPECT_EQ(SortAfterHeaderClick(s, 8), s);
    // The result is not stored in s, so this check and the next both start from Year descending:
    // the same column flips back to ascending, and another column starts ascending.
    EXPECT_EQ(SortAfterHeaderClick(s, kYearColumn), (ResultSortState { kYearColumn, false }));
    EXPECT_EQ(SortAfterHeaderClick(s, kTitleColumn), (ResultSortState { kTitleColumn, false }));
    EXPECT_EQ(SortDescriptionText({ kTitleColumn, false }), "ascending Title");
    EXPECT_EQ(SortDescriptionText({ kAuthorColumn, true }), "descending Author Name");
}

// Writes one publication with RecordCount() records and finds all of them with a search, so that a
// list of row numbers 0 to RecordCount() - 1 can be sorted. PairwiseOrder gives the expected order
// without using any sort keys.
class SortReclistTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        MasterSpec spec = SmallSpec();
        // The records of the small database are replaced by generated ones, so that their number
        // is exactly RecordCount().
        spec.records.clear();
        // Titles with ties and case differences; years and months in no particular order.
        const char *titles[] = { "beam", "Antenna", "BEAM", "Zepp", "antenna", "Beam", "", "Quad" };
        const int n = RecordCount();
        // For i = 1 this gives year 1990 + 7 % 6 = 1991, month 1 + 5 = 6, start page 2 and title
        // Antenna. The fields repeat with periods from 3 to 12, so records 120 apart differ only
        // in their number, which puts many ties into a list of 3000.
        for (int i = 0; i < n; ++i)
            spec.records.push_back(
                RecordSpec { i + 1, 1990 + (i * 7) % 6, 1 + (i * 5) % 12, std::to_string(i % 4 + 1), "", titles[i % 8],
                    i % 3 ? "Tech" : "", "Sm" + std::string(1, char('a' + i % 5)), "", "K" + std::to_string(i % 4), "" }
                    .Line());
        pub = &AddPublication("MAG.DAT", spec);
        // The range takes in all the generated years, 1990 to 1995, so the year excludes no
        // record.
        search.SetYear(1900);
        search.SetYearTo(2049);
        std::vector<Publication *> pubs = { pub };
        // The tests use RecordCount() as the number of rows, so a search that found fewer would
        // leave row numbers without a result.
        ASSERT_EQ(search.Run(nullptr, &pubs), n);
    }
    // SetUp and PairwiseOrder both ask this method, so a derived fixture changes the size of the
    // database by overriding it alone.
    virtual int RecordCount() const { return 24; }
    // The order a comparison sort gives when it reads both records for every comparison.
    std::vector<std::int32_t> PairwiseOrder(ResultSortState state)
    {
        std::vector<std::int32_t> rows(static_cast<std::size_t>(RecordCount()));
        for (std::int32_t i = 0; i < RecordCount(); ++i)
            rows[static_cast<std::size_t>(i)] = i;
        // A stable sort keeps tied rows in rising row number, in descending order too, since a tie
        // compares as 0 either way. SortReclist has to leave its ties in the same order to match.
        std::stable_sort(rows.begin(), rows.end(), [&](std::int32_t a, std::int32_t b) {
            Rec ra;
            Rec rb;
            Publication *pa = search.GetResult(a, ra);
            Publication *pb = search.GetResult(b, rb);
            return CompareResults(state, pa->ShortName(), ra, pb->ShortName(), rb) < 0;
        });
        return rows;
    }
    Publication *pub = nullptr;
    RecSearch search;
};

TEST_F(SortReclistTest, KeySortGivesThePairwiseOrderForEveryColumnAndDirection)
{
    for (int column = 0; column < kResultColumnCount; ++column) {
        if (!IsSortableColumn(column))
            continue;
        for (bool descending : { false, true }) {
            // A new list for each pass starts in row order; one already sorted by another column
            // could leave its ties in a different order from PairwiseOrder.
            Reclist list(24);
            ASSERT_TRUE(SortReclist(search, list, { column, descending }));
            EXPECT_EQ(list.Items(), PairwiseOrder({ column, descending })) << column << (descending ? " desc" : " asc");
        }
    }
}

// Enough results for the keys to be made on the worker pool.
class LargeSortReclistTest : public SortReclistTest {
protected:
    int RecordCount() const override { return 3000; }
};

TEST_F(LargeSortReclistTest, KeysMadeOnThePoolGiveThePairwiseOrder)
{
    for (const int column : { kTitleColumn, kAuthorColumn, kYearColumn }) {
        for (bool descending : { false, true }) {
            Reclist list(RecordCount());
            ASSERT_TRUE(SortReclist(search, list, { column, descending }));
            EXPECT_EQ(list.Items(), PairwiseOrder({ column, descending })) << column << (descending ? " desc" : " asc");
        }
    }
}

TEST_F(SortReclistTest, TheCurrentResultStaysCurrent)
{
    Reclist list(24);
    list.SetCurrent(5);
    // This is the result number held at position 5, not the position itself: sorting moves the
    // entries, and Current() has to follow this one.
    const std::int32_t noted = list.ItemAt(5);
    ASSERT_TRUE(SortReclist(search, list, { kTitleColumn, false }));
    EXPECT_EQ(list.ItemAt(list.Current()), noted);
    // Sorts the list left by the title sort, so the current entry is followed through two moves in
    // a row.
    ASSERT_TRUE(SortReclist(search, list, { kYearColumn, true }));
    EXPECT_EQ(list.ItemAt(list.Current()), noted);
    // Titles ascending: the untitled records sort under their column name Tech, or first.
    ASSERT_TRUE(SortReclist(search, list, { kTitleColumn, false }));
    Rec first;
    search.GetResult(list.ItemAt(0), first);
    // The titles are empty for i = 6, 14 and 22. Of these only 6 is a multiple of three and so has
    // no column name either, which leaves it an empty sort text that comes before all others.
    EXPECT_TRUE(first.Title().empty());
}

TEST_F(SortReclistTest, PagesColumnChangesNothing)
{
    Reclist list(24);
    list.SetCurrent(3);
    const auto before = list.Items();
    // The result is false when the column cannot be sorted, and both the order and the current
    // entry stay as they were.
    EXPECT_FALSE(SortReclist(search, list, { kPagesColumn, false }));
    EXPECT_EQ(list.Items(), before);
    EXPECT_EQ(list.Current(), 3);
}

TEST(ReclistTest, NewListAndCurrentEntry)
{
    Reclist list(3);
    EXPECT_EQ(list.Items(), (std::vector<std::int32_t> { 0, 1, 2 }));
    EXPECT_EQ(list.Current(), 0);
    list.SetCurrent(2);
    // Positions outside 0 to 2 are ignored, not clamped, so the current entry stays at 2. ItemAt
    // is stricter and throws for the same position.
    list.SetCurrent(3);
    list.SetCurrent(-1);
    EXPECT_EQ(list.Current(), 2);
    // ItemAt returns a reference, so assigning to it changes the list itself.
    list.ItemAt(0) = 2;
    EXPECT_EQ(list.ItemAt(0), 2);
    EXPECT_THROW(list.ItemAt(3), std::out_of_range);
    // A negative count gives an empty list.
    EXPECT_EQ(Reclist(-4).Count(), 0);
}

} // namespace
