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

TEST(ViewGeometry, ResizeResetsOnlyTheAxisWhereTheBitmapIsNowSmaller)
{
    EXPECT_EQ(ScrollAfterResize(500, 800, 120), 0);
    EXPECT_EQ(ScrollAfterResize(800, 800, 120), 120);
    EXPECT_EQ(ScrollAfterResize(2000, 800, 120), 120);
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
