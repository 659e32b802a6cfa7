#include "view_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

TEST(ViewGeometry, QuarterTurnsExchangeWidthAndHeightHalfTurnsDoNot)
{
    const ViewSize portrait { 800, 1035 };
    EXPECT_EQ(RotatedSize(portrait, 0), (ViewSize { 800, 1035 }));
    EXPECT_EQ(RotatedSize(portrait, 1), (ViewSize { 1035, 800 }));
    EXPECT_EQ(RotatedSize(portrait, 2), (ViewSize { 800, 1035 }));
    EXPECT_EQ(RotatedSize(portrait, 3), (ViewSize { 1035, 800 }));
}

TEST(ViewGeometry, RotationsWrapAroundInBothDirections)
{
    const std::int32_t left[] = { 1, 2, 3, 0 };
    const std::int32_t right[] = { 3, 0, 1, 2 };
    for (std::int32_t r = 0; r < 4; ++r) {
        EXPECT_EQ(RotatedLeft(r), left[r]) << r;
        EXPECT_EQ(RotatedRight(r), right[r]) << r;
        EXPECT_EQ(RotatedRight(RotatedLeft(r)), r) << r;
    }
}

struct ZoomCase {
    std::int32_t from;
    std::int32_t imageWidth;
    std::int32_t in;
    std::int32_t out;
};

TEST(ViewGeometry, ZoomStepsTruncateAndStopAtTheirLimits)
{
    // in = min(from * 1.2 truncated, image width); out = max(from / 1.2 truncated, 20).
    const ZoomCase cases[] = {
        { 1000, 2550, 1200, 833 }, { 2200, 2550, 2550, 1833 }, // 2640 is cut to the image's own width
        { 2549, 2550, 2550, 2124 }, { 24, 2550, 28, 20 }, // 24 * 100 / 120 = 20 exactly
        { 21, 2550, 25, 20 }, // 17 is raised to the minimum
        { 16, 2550, 19, 20 }, // a width below the minimum only grows
        { 5, 2550, 6, 20 }, { 1, 2550, 1, 20 }, // 1.2 truncates to 1: no step, but no shrink either
        { INT32_MAX, 2550, 2550, 1789569705 }, // no overflow in the products
    };
    for (const ZoomCase &c : cases) {
        EXPECT_EQ(ZoomedInWidth(c.from, c.imageWidth), c.in) << c.from;
        EXPECT_EQ(ZoomedOutWidth(c.from), c.out) << c.from;
    }
}

TEST(ViewGeometry, ZoomIsOfferedOnlyInsideItsLimits)
{
    EXPECT_TRUE(CanZoomInWidth(2549, 2550));
    EXPECT_FALSE(CanZoomInWidth(2550, 2550));
    EXPECT_FALSE(CanZoomInWidth(2600, 2550));
    EXPECT_TRUE(CanZoomOutWidth(21));
    EXPECT_FALSE(CanZoomOutWidth(20));
    EXPECT_FALSE(CanZoomOutWidth(0));
}

struct PanCase {
    const char *what;
    std::int32_t bitmap, client, scroll, delta;
    std::int32_t newScroll; // scroll - step
};

TEST(ViewGeometry, PanningFollowsTheMouseButNeverLeavesAGap)
{
    const PanCase cases[] = {
        { "bitmap narrower than the client stays at 0", 500, 800, 0, 30, 0 },
        { "narrower bitmap dragged the other way", 500, 800, 0, -30, 0 },
        { "narrower bitmap with a stale offset snaps back", 500, 800, 40, 5, 0 },
        { "plain step", 2000, 800, 100, 30, 70 },
        { "plain step the other way", 2000, 800, 100, -50, 150 },
        { "past the start clamps to 0", 2000, 800, 10, 30, 0 },
        { "past the end clamps to bitmap - client", 2000, 800, 1190, -20, 1200 },
        { "at the end, dragging further does nothing", 2000, 800, 1200, -1, 1200 },
        { "at the end, dragging back moves", 2000, 800, 1200, 7, 1193 },
        { "bitmap exactly as large as the client", 800, 800, 0, -5, 0 },
        { "no movement", 2000, 800, 321, 0, 321 },
        { "huge delta does not overflow", 2000, 800, 100, INT32_MIN + 1, 1200 },
    };
    for (const PanCase &c : cases)
        EXPECT_EQ(c.scroll - PanStep(c.bitmap, c.client, c.scroll, c.delta), c.newScroll) << c.what;
}

TEST(ViewGeometry, ScrollOffsetsAreCutSoThatNoGapOpens)
{
    // bitmap, client, scroll -> clamped
    const std::int32_t cases[][4] = {
        { 500, 800, 120, 0 }, // smaller: back to the start (it is centred)
        { 800, 800, 120, 0 }, // equal: nothing to scroll
        { 2000, 800, 120, 120 }, // inside the range: kept
        { 2000, 800, 1500, 1200 }, // past the end (a larger client after a resize): cut
        { 2000, 800, -5, 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClampScroll(c[0], c[1], c[2]), c[3]) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_EQ(MaxScroll(2000, 800), 1200);
    EXPECT_EQ(MaxScroll(700, 800), 0);
}

TEST(ViewGeometry, APageSmallerThanTheClientIsCentred)
{
    EXPECT_EQ(CentredOrigin(463, 800), 168); // (800 - 463) / 2, truncated
    EXPECT_EQ(CentredOrigin(800, 800), 0);
    EXPECT_EQ(CentredOrigin(1035, 600), 0);
}

TEST(ViewGeometry, DeviceExtentsRoundLikeQtAndNeverGoNegative)
{
    struct Case {
        std::int32_t logical;
        double ratio;
        std::int32_t device;
    };
    const Case cases[] = {
        { 800, 1.0, 800 },
        { 800, 2.0, 1600 },
        { 801, 1.5, 1202 }, // 1201.5 rounds up
        { 799, 1.25, 999 }, // 998.75
        { 0, 2.0, 0 },
        { -4, 2.0, 0 },
        { 100, 0.0, 0 },
        { INT32_MAX, 2.0, INT32_MAX },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeviceExtent(c.logical, c.ratio), c.device) << c.logical << " at " << c.ratio;
    EXPECT_EQ(DeviceSize({ 960, 540 }, 2.0), (ViewSize { 1920, 1080 }));
}

TEST(ViewGeometry, ZoomKeepsThePointUnderTheAnchorInPlace)
{
    struct Case {
        const char *what;
        ZoomExtent before, after;
        std::int32_t scroll, anchor, expected;
    };
    const Case cases[] = {
        // The bitmap point under the anchor is anchor + scroll; it moves to (point) * new / old.
        { "in about the centre", { 1000, 600 }, { 1200, 600 }, 200, 300, 300 }, // 500 -> 600, 600 - 300
        { "in about the top", { 1000, 600 }, { 1200, 600 }, 0, 0, 0 },
        { "in about the bottom", { 1000, 600 }, { 1200, 600 }, 400, 600, 600 }, // 1000 -> 1200, cut to 600
        { "out: cut so no gap opens", { 1200, 600 }, { 1000, 600 }, 600, 0, 400 }, // 600 -> 500, max 400
        { "out to smaller than the client", { 700, 600 }, { 583, 600 }, 100, 300, 0 },
        // From a centred page: the point under the anchor is measured from the page's origin.
        { "in from a centred page", { 500, 800 }, { 1000, 800 }, 0, 400, 100 }, // origin 150: 250 -> 500
        { "the client shrank by a bar", { 1000, 600 }, { 1200, 584 }, 200, 300, 300 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScrollAfterZoom(c.before, c.after, c.scroll, c.anchor), c.expected) << c.what;
}

// A fit-width page of height/width 1.294 (2550 x 3300) in the given space.
ScrollBarNeed FitWidthOverflow(ViewSize client)
{
    const std::int32_t height = client.width * 3300 / 2550;
    return { false, height > client.height };
}

TEST(ViewGeometry, ScrollBarsShowOnlyWhileThePageExceedsTheSpaceLeft)
{
    const ViewSize bars { 16, 16 };
    // Tall window: the fit-width page fits; wide window: it does not, a vertical bar only.
    EXPECT_EQ(NeededScrollBars({ 600, 900 }, bars, FitWidthOverflow), (ScrollBarNeed { false, false }));
    EXPECT_EQ(NeededScrollBars({ 800, 600 }, bars, FitWidthOverflow), (ScrollBarNeed { false, true }));
    // A page that overflows only once the vertical bar is there (the page 1 px too wide for
    // the space beside it) gets both bars.
    const auto wideAfterBar = [](ViewSize c) { return ScrollBarNeed { c.width < 800, c.height < 700 }; };
    EXPECT_EQ(NeededScrollBars({ 800, 600 }, bars, wideAfterBar), (ScrollBarNeed { true, true }));
    // Where the bar would make the page fit (fit width of a nearly square page), the bar stays:
    // taking it away would make it needed again.
    const auto fitsWithBar = [](ViewSize c) { return ScrollBarNeed { false, c.width > 790 && c.height < 1000 }; };
    EXPECT_EQ(NeededScrollBars({ 800, 600 }, bars, fitsWithBar), (ScrollBarNeed { false, true }));
    // No room for the page beside a bar: no bars.
    EXPECT_EQ(NeededScrollBars({ 10, 600 }, bars, FitWidthOverflow), (ScrollBarNeed {}));
    EXPECT_EQ(NeededScrollBars({ 0, 0 }, bars, FitWidthOverflow), (ScrollBarNeed {}));
}

TEST(ViewGeometry, ReadingKeysMoveWithinThePageAndSayWhenToTurnIt)
{
    const ViewSize bitmap { 800, 2000 };
    const ViewSize client { 800, 600 };
    struct Case {
        const char *what;
        ScrollKey key;
        std::int32_t x, y;
        KeyScroll expected;
    };
    const Case cases[] = {
        { "line down", ScrollKey::LineDown, 0, 100, { 0, 140 } },
        { "line up at the top", ScrollKey::LineUp, 0, 10, { 0, 0 } },
        { "no room sideways", ScrollKey::LineRight, 0, 0, { 0, 0 } },
        { "space: a screen less a line", ScrollKey::PageDown, 0, 100, { 0, 660 } },
        { "space near the bottom stops at it", ScrollKey::PageDown, 0, 1300, { 0, 1400 } },
        { "space at the bottom turns the page", ScrollKey::PageDown, 0, 1400, { 0, 1400, true, false } },
        { "shift+space at the top goes back", ScrollKey::PageUp, 0, 0, { 0, 0, false, true } },
        { "shift+space", ScrollKey::PageUp, 0, 1000, { 0, 440 } },
        { "end", ScrollKey::End, 0, 0, { 0, 1400 } },
        { "home", ScrollKey::Home, 0, 900, { 0, 0 } },
        { "an offset past the end is cut first", ScrollKey::LineDown, 0, 5000, { 0, 1400 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScrollForKey(c.key, bitmap, client, c.x, c.y, 40), c.expected) << c.what;
    // A page that fits: space turns it at once.
    EXPECT_TRUE(ScrollForKey(ScrollKey::PageDown, { 463, 600 }, client, 0, 0, 40).pastEnd);
    EXPECT_EQ(ScrollForKey(ScrollKey::LineRight, { 1600, 600 }, client, 0, 0, 40), (KeyScroll { 40, 0 }));
}

struct SourceCase {
    const char *what;
    ViewSize bitmap, client;
    std::int32_t scrollX, scrollY;
    ViewRect expected;
};

TEST(ViewGeometry, VisibleSourceIsTheClientRectangleAtTheOffsetCutToTheBitmap)
{
    const SourceCase cases[] = {
        { "bitmap larger both ways", { 2000, 3000 }, { 800, 600 }, 100, 200, { 100, 200, 800, 600 } },
        { "bitmap smaller both ways", { 300, 400 }, { 800, 600 }, 0, 0, { 0, 0, 300, 400 } },
        { "offset near the end", { 2000, 3000 }, { 800, 600 }, 1500, 2900, { 1500, 2900, 500, 100 } },
        { "offset past the bitmap", { 2000, 3000 }, { 800, 600 }, 2000, 0, {} },
        { "empty client", { 2000, 3000 }, { 0, 0 }, 0, 0, {} },
        { "empty bitmap", { 0, 0 }, { 800, 600 }, 0, 0, {} },
    };
    for (const SourceCase &c : cases)
        EXPECT_EQ(VisibleSource(c.bitmap, c.client, c.scrollX, c.scrollY), c.expected) << c.what;
}

} // namespace
