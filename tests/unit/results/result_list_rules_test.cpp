// The plain rules of the results list and window: the "ResultColumns" and "ResultWin" texts,
// the state image of a row, the strip a row height takes, and the printout's page arithmetic.

#include "result_list_settings.h"
#include "results_print_layout.h"
#include "state_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

// Checks the arithmetic behind the results list, its window and its printout, with plain numbers
// and no real window or printer. The settings tests turn stored text into column widths or a
// window rectangle, and format such values back to text. The placement test puts a window around a
// main frame and requires it to stay in the work area. The print tests share one made-up device
// and pass each page's nextRow to the next call, as a print loop would.
TEST(ResultColumnsTest, PiecesOverwriteWidthsInOrderAsTheDecimalConversionReadsThem)
{
    struct Case {
        const char *name;
        const char *text;
        ResultColumnWidths expected;
    };
    // An empty piece uses up no column: ",,200,,,80," sets the first two, and in "x,,y" the y
    // gives 0 to the second. A piece without digits does count, as 0. Negative widths are kept as
    // read.
    const Case cases[] = {
        { "all eight", "1,2,3,4,5,6,7,8", { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { "two leave six", "200,80", { 200, 80, 60, 50, 50, 150, 50, 100 } },
        { "empty pieces skipped", ",,200,,,80,", { 200, 80, 60, 50, 50, 150, 50, 100 } },
        { "blanks, sign, trailing junk", "  12px,+7,-3", { 12, 7, -3, 50, 50, 150, 50, 100 } },
        { "no digits give 0", "x,,y", { 0, 0, 60, 50, 50, 150, 50, 100 } },
        { "more than eight ignored", "1,2,3,4,5,6,7,8,9,10", { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { "huge cut to int", "99999999999999", { INT_MAX, 50, 60, 50, 50, 150, 50, 100 } },
        { "empty text", "", kDefaultResultColumnWidths },
    };
    for (const Case &c : cases) {
        // Reading changes only the columns that have a piece, so each case must start from a fresh
        // copy of the defaults.
        ResultColumnWidths widths = kDefaultResultColumnWidths;
        ReadResultColumns(c.text, widths);
        EXPECT_EQ(widths, c.expected) << c.name;
    }
    EXPECT_EQ(FormatResultColumns(kDefaultResultColumnWidths), "100,50,60,50,50,150,50,100");
}

TEST(ResultWinTest, StoredPlacementIsClampedByTheResultsWindowsOwnRules)
{
    const ResultWinRect work { 0, 0, 1024, 768 };
    const ResultWinRect offset { 100, 50, 1024, 768 };
    struct Case {
        const char *name;
        const char *text;
        ResultWinRect area;
        ResultWinRect expected;
        bool maximized;
    };
    // Size is settled before position. "3000,3000,500,400" moves to 1024 - 500 = 524 and 768 - 400
    // = 368, while a width of 2000 is cut to 1024, which leaves only left = 0. In "zz,,-,9e9" the
    // empty piece is skipped, so the numbers are 0, 0 and 9, and the height keeps its default of
    // 400. The extremes would overflow an int if left and width were simply added.
    const Case cases[] = {
        { "none: defaults", "", work, { 0, 0, 500, 400 }, false },
        { "far off screen", "3000,3000,500,400,1", work, { 524, 368, 500, 400 }, false },
        { "too wide: full width at the left edge", "300,10,2000,300", work, { 0, 10, 1024, 300 }, false },
        { "zero size: the work area's", "10,10,0,0", work, { 0, 0, 1024, 768 }, false },
        { "negative size too", "10,10,-5,-5,1", work, { 0, 0, 1024, 768 }, false },
        { "negative corner moves in", "-50,-60,400,300,3", work, { 0, 0, 400, 300 }, true },
        { "minimized opens normal", "10,20,400,300,2", work, { 10, 20, 400, 300 }, false },
        { "work area with an offset", "0,0,400,300", offset, { 100, 50, 400, 300 }, false },
        { "garbage; the height stays the default", "zz,,-,9e9", work, { 0, 0, 9, 400 }, false },
        { "extremes", "2147483647,-2147483648,2147483647,1", work, { 0, 0, 1024, 1 }, false },
    };
    for (const Case &c : cases) {
        const ResultWinPlacement p = RestoreResultWin(c.text, c.area);
        EXPECT_EQ(p.rect, c.expected) << c.name;
        EXPECT_EQ(p.maximized, c.maximized) << c.name;
    }
    // Formatting does not clamp: the left edge of -8 is written as it is, and limits apply only on
    // restoring.
    EXPECT_EQ(FormatResultWin({ -8, 20, 500, 400 }, 3), "-8,20,500,400,3");
}

TEST(ResultWinTest, WithoutAPlacementItOpensBesideTheMainFrameNeverOverIt)
{
    const ResultWinRect screen { 0, 0, 1920, 1080 };
    const ResultWinRect panel { 0, 30, 1920, 1050 }; // a panel along the top
    struct Case {
        const char *name;
        ResultWinRect frame;
        ResultWinRect work;
        ResultWinRect expected;
    };
    // Beside the centred frame 1920 - 1440 = 480 pixels remain, so the width shrinks from 700 to
    // 480, still above 320. Below the frame that ends at 830 the height shrinks to 1080 - 830 =
    // 250, above 200. For the frame at the right, 280 pixels are free below, yet the left side
    // wins because the full 700 x 400 fits there.
    const Case cases[] = {
        { "right of a centred frame", { 480, 186, 960, 708 }, screen, { 1440, 186, 480, 400 } },
        { "right, full size", { 0, 0, 900, 700 }, screen, { 900, 0, 700, 400 } },
        { "below a wide frame", { 0, 0, 1900, 500 }, screen, { 0, 500, 700, 400 } },
        { "below, shorter than asked", { 100, 30, 1800, 800 }, panel, { 100, 830, 700, 250 } },
        { "left of a frame at the right", { 1000, 100, 920, 700 }, screen, { 300, 100, 700, 400 } },
        { "above a frame at the bottom", { 0, 600, 1900, 480 }, screen, { 0, 200, 700, 400 } },
        { "top kept inside the work area", { 0, 900, 1200, 180 }, screen, { 1200, 680, 700, 400 } },
        { "a maximized frame: the corner", { 0, 30, 1920, 1050 }, panel, { 1220, 680, 700, 400 } },
        { "a frame off the screen: below its bottom edge", { 3000, 0, 500, 500 }, screen, { 1220, 500, 700, 400 } },
    };
    // No room beside a frame that fills the screen: the lower right, half the work area.
    EXPECT_EQ(ResultWinBesideFrame({ 0, 30, 1920, 1050 }, panel, 1000, 700, 320, 200),
        (ResultWinRect { 960, 555, 960, 525 }));
    for (const Case &c : cases) {
        const ResultWinRect r = ResultWinBesideFrame(c.frame, c.work, 700, 400, 320, 200);
        EXPECT_EQ(r, c.expected) << c.name;
        // Right and bottom edges are exclusive, so touching the border counts as inside: 1440 +
        // 480 = 1920.
        const bool inside = r.left >= c.work.left && r.top >= c.work.top
            && r.left + r.width <= c.work.left + c.work.width && r.top + r.height <= c.work.top + c.work.height;
        EXPECT_TRUE(inside) << c.name;
    }
}

// The third flag selects between two groups of images: 3, 4 and 5 when it is set, 1, 2 and 6 when
// it is not. The strip is the largest of 10, 13, 16 and 20 that the row height can hold, so 19
// takes 16; heights below 10 still get 10.
TEST(StateImageTest, IndexFollowsDiscAndCurrentRowAndTheStripFollowsTheRowHeight)
{
    EXPECT_EQ(StateImageIndex(true, true, false), 1);
    EXPECT_EQ(StateImageIndex(true, false, false), 1); // in a drive counts first
    EXPECT_EQ(StateImageIndex(false, true, false), 2);
    EXPECT_EQ(StateImageIndex(true, true, true), 3);
    EXPECT_EQ(StateImageIndex(false, true, true), 4);
    EXPECT_EQ(StateImageIndex(false, false, true), 5);
    EXPECT_EQ(StateImageIndex(false, false, false), 6);
    const std::map<int, int> strips
        = { { 0, 10 }, { 12, 10 }, { 13, 13 }, { 15, 13 }, { 16, 16 }, { 19, 16 }, { 20, 20 }, { 40, 20 } };
    for (const auto &[height, size] : strips)
        EXPECT_EQ(StateStripSize(height), size) << height;
}

namespace {
PrintDevice Screenish()
{
    // 96 pixels per inch, a page 816 x 1056 (8.5 x 11 inches), printable from the corner.
    return { 816, 1056, 96, 96, 0, 0, 15 };
}
} // namespace

TEST(ResultsPrintLayoutTest, ColumnsGetTheirShareOfTheAvailableWidth)
{
    const PrintDevice d = Screenish();
    const int widths[] = { 100, 50, 60, 50, 50, 150, 50, 100 };
    EXPECT_EQ(AvailablePrintWidth(d, 8), 687);
    const std::vector<int> printed = PrintedColumnWidths(widths, d);
    // Each column gets width * 687 / 610, rounded down, where 610 is the sum of the widths: 100
    // gives 112 and 150 gives 168. The results add up to 683, so rounding never exceeds the
    // available width.
    EXPECT_EQ(printed, (std::vector<int> { 112, 56, 67, 56, 56, 168, 56, 112 }));
    // Every width 0: the columns share the width equally rather than dividing by zero.
    const int hidden[8] = {};
    EXPECT_EQ(PrintedColumnWidths(hidden, d), std::vector<int>(8, 687 / 8));
    EXPECT_EQ(ColumnGap(d), 4);
    EXPECT_EQ(RuleThickness(d), 1);
    EXPECT_EQ(RuleThickness({ 9917, 14033, 1200, 1200, 0, 0, 133 }), 12);
}

TEST(ResultsPrintLayoutTest, RowsStayWholeRulesGoBetweenThemAndTheFooterSitsBelowTheLimit)
{
    const PrintDevice d = Screenish();
    const int t = RuleThickness(d);
    const int limit = BottomLimit(d);
    // With a rule thickness of 1 this is 1056 - 48 - 15 - 3 = 990.
    EXPECT_EQ(limit, 1056 - 48 - 15 - 3 * t);
    EXPECT_EQ(FirstRowTop(d), 48);

    // Rows of 100 pixels: 48 + 100, then each 3t + 100 more until the limit.
    const auto hundred = [](int) { return 100; };
    // Rows start 103 pixels apart, so the ninth ends at 48 + 8 * 103 + 100 = 972 and a tenth would
    // end at 1075, past the limit.
    const PrintedPage first = LayoutPrintedPage(d, 0, 50, hundred);
    ASSERT_FALSE(first.rows.empty());
    EXPECT_EQ(first.rows[0].ruleY, -1); // no rule above the first row
    EXPECT_EQ(first.rows[0].top, 48);
    EXPECT_EQ(first.rows[1].ruleY, 48 + 100 + t);
    EXPECT_EQ(first.rows[1].top, 48 + 100 + 3 * t);
    const PrintedRow &last = first.rows.back();
    EXPECT_LE(last.top + last.height, limit);
    // nextRow is an index into the whole list; it equals the row count here only because this page
    // began at row 0.
    EXPECT_EQ(first.nextRow, static_cast<int>(first.rows.size()));
    EXPECT_EQ(first.footerX, 48);
    EXPECT_EQ(first.footerY, limit + 2 * 15);
    EXPECT_EQ(first.ruleLeft, 48);
    EXPECT_EQ(first.ruleRight, 816 - 48);

    // The next page starts with the row that did not fit, without a rule.
    const PrintedPage second = LayoutPrintedPage(d, first.nextRow, 50, hundred);
    EXPECT_EQ(second.rows.front().row, first.nextRow);
    EXPECT_EQ(second.rows.front().ruleY, -1);

    // A row taller than a page is printed alone on a page of its own.
    const auto tall = [](int row) { return row == 1 ? 5000 : 20; };
    // Row 0 needs just 20 pixels but stays alone, since row 1 with its 5000 cannot follow it. Row
    // 2 then goes to a third page.
    const PrintedPage a = LayoutPrintedPage(d, 0, 3, tall);
    EXPECT_EQ(a.rows.size(), std::size_t { 1 });
    const PrintedPage b = LayoutPrintedPage(d, a.nextRow, 3, tall);
    ASSERT_EQ(b.rows.size(), std::size_t { 1 });
    EXPECT_EQ(b.rows[0].row, 1);
    EXPECT_EQ(LayoutPrintedPage(d, b.nextRow, 3, tall).rows.size(), std::size_t { 1 });

    // A list of one row prints one page; a device with no room still takes a row a page.
    EXPECT_EQ(LayoutPrintedPage(d, 0, 1, hundred).nextRow, 1);
    // The page is only 40 high, so the limit lies above the first row's top at 48. The first row
    // is taken regardless of fit; otherwise nextRow would stay at 0 and a loop over the pages
    // would never end.
    const PrintDevice tiny { 100, 40, 96, 96, 0, 0, 15 };
    EXPECT_EQ(LayoutPrintedPage(tiny, 0, 2, hundred).nextRow, 1);
}
