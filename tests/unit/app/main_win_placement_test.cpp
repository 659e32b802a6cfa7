/*
 * Checks how a window placement is read from text, fitted to a work area and written back. The
 * text holds left, top, width, height and a show command, separated by commas. ParseMainWin turns
 * it into optional numbers, and RestorePlacement fills the gaps from the default size, applies a
 * scale, clamps the rectangle and settles the show command. FormatMainWin writes the same form
 * again, so its output can be fed straight back in.
 */
#include "main_win_placement.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
const PlacementRect kWork { 0, 0, 1280, 770 }; // a panel takes the bottom 30 pixels
// The default width is less than that of kWork but more than the 800 of the offset area below, so
// the defaults are tested both with and without shrinking.
constexpr int kDefW = 960, kDefH = 577;

TEST(MainWinPlacement, ParseSplitsAtCommasSkippingEmptyPieces)
{
    // An empty optional means that the piece was not there, which differs from a piece that reads
    // as 0.
    struct Case {
        const char *text;
        std::optional<int> left, top, width, height;
        std::optional<std::uint32_t> show;
    };
    // A piece is read as far as its digits go: "12y" gives 12 and "x" gives 0. Numbers out of
    // range stop at the limit of their type, while a show command of -1 wraps to 0xFFFFFFFF
    // because that field is unsigned.
    const Case cases[] = {
        { "", {}, {}, {}, {}, {} },
        { "10,20,300,400,1", 10, 20, 300, 400, 1u },
        { "10,,20,,,300,400", 10, 20, 300, 400, {} },
        { ",,,", {}, {}, {}, {}, {} },
        { "x,12y,-5,+7,3", 0, 12, -5, 7, 3u },
        { "10", 10, {}, {}, {}, {} },
        { " 8, 9,10,11,3", 8, 9, 10, 11, 3u },
        { "99999999999,-99999999999,1,1,99999999999", INT_MAX, INT_MIN, 1, 1, 0xFFFFFFFFu },
        { "1,2,3,4,-1", 1, 2, 3, 4, 0xFFFFFFFFu },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const StoredPlacement p = ParseMainWin(c.text);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.showCommand, c.show);
    }
}

TEST(MainWinPlacement, RestoreClampsToTheWorkArea)
{
    struct Case {
        const char *name;
        const char *text;
        PlacementRect work;
        PlacementRect want;
    };
    const PlacementRect offset { 100, 40, 800, 600 }; // a work area that does not start at 0,0
    // A window that sticks out is moved before it is shrunk: 1000 + 700 passes 1280, so left
    // becomes 1280 - 700 = 580 and the width stays. Size is cut only when it exceeds the area
    // itself. The extreme rows matter because adding position and size as plain ints would
    // overflow.
    const Case cases[] = {
        // Centred on a first start (the design puts it at the work area's top-left corner).
        { "no value: centred, default size", "", kWork, { (1280 - kDefW) / 2, (770 - kDefH) / 2, kDefW, kDefH } },
        { "no value, offset work area: centred on it", "", offset, { 100, 40 + (600 - 577) / 2, 800, 577 } },
        { "inside stays", "50,60,700,500,1", kWork, { 50, 60, 700, 500 } },
        { "off the left and top", "-40,-10,700,500,1", kWork, { 0, 0, 700, 500 } },
        { "off the right", "1000,10,700,500,1", kWork, { 580, 10, 700, 500 } },
        { "off the bottom", "10,600,700,500,1", kWork, { 10, 270, 700, 500 } },
        { "larger than the work area", "-5,-5,5000,4000,1", kWork, { 0, 0, 1280, 770 } },
        { "offset work area, left and top below it", "0,0,300,200,1", offset, { 100, 40, 300, 200 } },
        { "offset work area, beyond right and bottom", "2000,2000,300,200,1", offset, { 600, 440, 300, 200 } },
        { "only a position: default size", "30,40", kWork, { 30, 40, kDefW, kDefH } },
        { "words read as 0", "left,top,width,height", kWork, { 0, 0, kDefW, kDefH } },
        { "non-positive size takes the default", "10,10,-300,0,1", kWork, { 10, 10, kDefW, kDefH } },
        { "extreme numbers", "2147483647,2147483647,2147483647,2147483647,1", kWork, { 0, 0, 1280, 770 } },
        { "extreme negatives", "-2147483648,-2147483648,100,100", kWork, { 0, 0, 100, 100 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RestoredPlacement r = RestorePlacement(c.text, c.work, kDefW, kDefH, ShowCommand::Normal);
        EXPECT_EQ(r.rect, c.want);
        EXPECT_EQ(r.showCommand, ShowCommand::Normal);
        // Whatever the text, the window lies inside the work area.
        EXPECT_GE(r.rect.left, c.work.left);
        EXPECT_GE(r.rect.top, c.work.top);
        EXPECT_LE(r.rect.left + r.rect.width, c.work.left + c.work.width);
        EXPECT_LE(r.rect.top + r.rect.height, c.work.top + c.work.height);
    }
}

// Scaling comes before clamping. In the last case 600,0,640,385 doubles to 1200,0,1280,770, which
// fits only at left 0; clamping first would have left 600 as it was and given another result.
TEST(MainWinPlacement, ARectangleSavedAtAnotherScaleIsConverted)
{
    struct Case {
        const char *name;
        const char *text;
        double scale; // the scale it was saved at over the scale now
        PlacementRect want;
    };
    const Case cases[] = {
        { "saved at 200 %, read at 100 %", "0,0,640,385,1", 2.0, { 0, 0, 1280, 770 } },
        { "saved at 200 %, a small window", "100,50,300,200,1", 2.0, { 200, 100, 600, 400 } },
        { "saved at 100 %, read at 200 %", "200,100,600,400,1", 0.5, { 100, 50, 300, 200 } },
        { "the same scale", "50,60,700,500,1", 1.0, { 50, 60, 700, 500 } },
        { "converted, then clamped", "600,0,640,385,1", 2.0, { 0, 0, 1280, 770 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RestorePlacement(c.text, kWork, kDefW, kDefH, ShowCommand::Normal, c.scale).rect, c.want);
    }
}

// Only a stored 3 asks for a maximized window; 2 or a missing value gives Normal. The stored value
// is compared as a number, so "03" counts as well. A start with Minimize, ShowMinNoActive or Hide
// overrides it, but ShowMinimized does not.
TEST(MainWinPlacement, MaximizedUnlessTheProgramStartsHiddenOrMinimized)
{
    struct Case {
        const char *text;
        unsigned appShow;
        unsigned want;
    };
    const Case cases[] = {
        { "-20,-20,4000,3000,3", ShowCommand::Normal, ShowCommand::Maximized },
        { "10,10,400,300,3", ShowCommand::ShowMinimized, ShowCommand::Maximized },
        { "10,10,400,300,3", ShowCommand::Minimize, ShowCommand::Minimize },
        { "10,10,400,300,3", ShowCommand::ShowMinNoActive, ShowCommand::ShowMinNoActive },
        { "10,10,400,300,3", ShowCommand::Hide, ShowCommand::Hide },
        { "10,10,400,300,1", ShowCommand::Normal, ShowCommand::Normal },
        { "10,10,400,300,2", ShowCommand::Normal, ShowCommand::Normal },
        { "10,10,400,300", ShowCommand::Normal, ShowCommand::Normal },
        { "10,10,400,300,03", ShowCommand::Normal, ShowCommand::Maximized },
    };
    for (const Case &c : cases)
        EXPECT_EQ(RestorePlacement(c.text, kWork, kDefW, kDefH, c.appShow).showCommand, c.want)
            << c.text << " / " << c.appShow;
    // The restored rectangle of a maximized frame with an oversized stored one is the work area.
    EXPECT_EQ(RestorePlacement("-20,-20,4000,3000,3", kWork, kDefW, kDefH, ShowCommand::Normal).rect, kWork);
}

TEST(MainWinPlacement, FormatRoundTrips)
{
    // Formatting neither clamps nor checks: negative positions, a zero width and the limits of int
    // are written as they are. Fitting happens only on restore.
    EXPECT_EQ(FormatMainWin({ 10, -20, 300, 400 }, 3), "10,-20,300,400,3");
    EXPECT_EQ(FormatMainWin({ INT_MIN, INT_MAX, 0, 1 }, 1), "-2147483648,2147483647,0,1,1");
    const RestoredPlacement r
        = RestorePlacement(FormatMainWin({ 50, 60, 700, 500 }, 1), kWork, kDefW, kDefH, ShowCommand::Normal);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into separate macro arguments.
    EXPECT_EQ(r.rect, (PlacementRect { 50, 60, 700, 500 }));
}
} // namespace
