// The navigator on a small screen: the pane's minimum cut to the screen, and where a tab page
// goes, with which scroll bars, when its room is smaller than the page.

#include "small_screen.h"

#include <gtest/gtest.h>

namespace {

TEST(SmallScreen, ThePanesMinimumIsTheRuleButNeverMoreThanTheScreenLeavesIt)
{
    struct Case {
        const char *what;
        QSize rule, available, extra, least;
    };
    const Case cases[] = {
        // 1920 x 1080 at 200 %: 960 x 540 logical; menu, toolbar, status bar and title 102 high.
        { "a scaled full HD screen", { 437, 588 }, { 960, 540 }, { 2, 102 }, { 437, 438 } },
        { "a large screen keeps the rule", { 437, 588 }, { 1600, 1000 }, { 2, 102 }, { 437, 588 } },
        { "exactly enough", { 437, 588 }, { 439, 690 }, { 2, 102 }, { 437, 588 } },
        { "narrow too", { 437, 588 }, { 400, 300 }, { 2, 102 }, { 398, 198 } },
        { "a screen smaller than the frame's own bars", { 437, 588 }, { 100, 80 }, { 2, 102 }, { 98, 0 } },
        { "the page alone has no minimum", { 0, 0 }, { 960, 540 }, { 2, 102 }, { 0, 0 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClampedPaneMinimum(c.rule, c.available, c.extra), c.least);
    }
}

TEST(SmallScreen, ATabPageLargerThanItsRoomScrollsAndOneThatFitsIsPlacedAsBefore)
{
    struct Case {
        const char *what;
        QRect display;
        QSize page;
        bool stretch;
        QPoint offset;
        bool horizontal, vertical;
        QRect placed;
        int maxX, maxY;
    };
    // Bars 16 wide, stretch margin 4; display rectangles start at (2, 30) as under a tab strip.
    const Case cases[] = {
        { "fits: centred", { 2, 30, 400, 500 }, { 300, 400 }, false, {}, false, false, { 52, 80, 300, 400 }, 0, 0 },
        { "fits: stretched to the room", { 2, 30, 400, 500 }, { 300, 400 }, true, {}, false, false,
            { 52, 34, 300, 492 }, 0, 0 },
        { "too tall: a vertical bar, scrolled", { 2, 30, 400, 300 }, { 300, 400 }, false, { 0, 50 }, false, true,
            { 44, -20, 300, 400 }, 0, 100 },
        { "too tall and stretched: its own height plus margins", { 2, 30, 400, 300 }, { 300, 400 }, true, { 0, 8 },
            false, true, { 44, 26, 300, 400 }, 0, 108 },
        { "the offset is cut to the page", { 2, 30, 400, 300 }, { 300, 400 }, false, { 0, 999 }, false, true,
            { 44, -70, 300, 400 }, 0, 100 },
        { "the vertical bar makes it too wide as well", { 2, 30, 310, 300 }, { 300, 400 }, false, { 5, 0 }, true, true,
            { -3, 30, 300, 400 }, 6, 116 },
        { "too wide only", { 2, 30, 250, 500 }, { 300, 400 }, false, { 10, 0 }, true, false, { -8, 72, 300, 400 }, 50,
            0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PageScrollLayout at = LayOutTabPage(c.display, c.page, c.stretch, 4, 16, c.offset);
        EXPECT_EQ(at.horizontal, c.horizontal);
        EXPECT_EQ(at.vertical, c.vertical);
        EXPECT_EQ(at.page, c.placed);
        EXPECT_EQ(at.maxX, c.maxX);
        EXPECT_EQ(at.maxY, c.maxY);
    }
}

} // namespace
