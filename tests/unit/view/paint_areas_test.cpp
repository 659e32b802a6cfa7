// Where the page view paints, against areas worked out by hand: the centring of a small page,
// the scrolled part of a large one, the edge pixels a page only partly covers at a fractional
// position (they keep the background), and the gap of a spread, which is background too.

#include "paint_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One row of the table: the view handed to AreasToPaint and the four results expected of it. The
// name only labels a failure.
struct AreaCase {
    std::string name;
    PaintView view;
    // In device pixels of the bitmap, so at ratio 1.5 a client of 100 logical pixels takes 150 of
    // them.
    ViewRect source;
    // In logical pixels, with the paint rectangle's own corner included: 10 + (400 - 200) / 2 =
    // 110 for the small page. With no page the size is 0, which gives the middle, 200.
    QPointF at;
    // The whole paint rectangle for a single page or none; for a spread, just the page rectangles
    // cut to the client.
    QRegion pages;
    // The whole logical pixels under a page; the rest of the paint rectangle is background.
    QRegion covered;
};

// United into one region, so the order of the rectangles does not matter.
QRegion Rects(std::initializer_list<QRect> rects)
{
    QRegion region;
    for (const QRect &r : rects)
        region += r;
    return region;
}

// The extent's width is taken from the right page's far edge (158 + 150 = 308), so the right page
// must be given; the left one may be empty.
SpreadLayout Spread(ViewRect left, ViewRect right)
{
    return { { right.x + right.width, std::max(left.height, right.height) }, left, right };
}

// In the scrolled spread, 100 pixels are gone on the left: the left page keeps 150 - 100 = 50, and
// the right one starts at 158 - 100 = 58 and is cut at 200, leaving 142.
TEST(PaintAreas, PagesCoverWhatTheyPaintAndTheBackgroundTheRest)
{
    const std::vector<AreaCase> cases = {
        { "no page: all background", { QRect(0, 0, 400, 300), false, {}, { 400, 300 }, 0, 0, 1.0, std::nullopt }, {},
            QPointF(200, 150), QRegion(QRect(0, 0, 400, 300)), QRegion() },
        { "small page centred", { QRect(10, 20, 400, 300), true, { 200, 100 }, { 400, 300 }, 0, 0, 1.0, std::nullopt },
            { 0, 0, 200, 100 }, QPointF(110, 120), QRegion(QRect(10, 20, 400, 300)),
            QRegion(QRect(110, 120, 200, 100)) },
        { "large page scrolled at ratio 1.5",
            { QRect(0, 0, 100, 100), true, { 300, 300 }, { 150, 150 }, 30, 40, 1.5, std::nullopt },
            { 30, 40, 150, 150 }, QPointF(0, 0), QRegion(QRect(0, 0, 100, 100)), QRegion(QRect(0, 0, 100, 100)) },
        // Centred at 49 device pixels = 24.5 logical: pixels 24 and 75 are only half the page's.
        { "half pixels stay background",
            { QRect(0, 0, 100, 100), true, { 101, 101 }, { 200, 200 }, 0, 0, 2.0, std::nullopt }, { 0, 0, 101, 101 },
            QPointF(24.5, 24.5), QRegion(QRect(0, 0, 100, 100)), QRegion(QRect(25, 25, 50, 50)) },
        { "spread: the gap is background",
            { QRect(0, 0, 400, 200), true, { 308, 200 }, { 400, 200 }, 0, 0, 1.0,
                Spread({ 0, 0, 150, 200 }, { 158, 0, 150, 200 }) },
            { 0, 0, 308, 200 }, QPointF(46, 0), Rects({ QRect(46, 0, 150, 200), QRect(204, 0, 150, 200) }),
            Rects({ QRect(46, 0, 150, 200), QRect(204, 0, 150, 200) }) },
        { "spread of one page: only it",
            { QRect(0, 0, 400, 200), true, { 150, 200 }, { 400, 200 }, 0, 0, 1.0, Spread({}, { 0, 0, 150, 200 }) },
            { 0, 0, 150, 200 }, QPointF(125, 0), QRegion(QRect(125, 0, 150, 200)), QRegion(QRect(125, 0, 150, 200)) },
        { "spread scrolled: cut to the client",
            { QRect(0, 0, 200, 200), true, { 308, 200 }, { 200, 200 }, 100, 0, 1.0,
                Spread({ 0, 0, 150, 200 }, { 158, 0, 150, 200 }) },
            { 100, 0, 200, 200 }, QPointF(0, 0), Rects({ QRect(0, 0, 50, 200), QRect(58, 0, 142, 200) }),
            Rects({ QRect(0, 0, 50, 200), QRect(58, 0, 142, 200) }) },
    };
    for (const AreaCase &c : cases) {
        const PaintAreas areas = AreasToPaint(c.view);
        EXPECT_EQ(areas.source, c.source) << c.name;
        EXPECT_EQ(areas.at, c.at) << c.name;
        EXPECT_EQ(areas.pages, c.pages) << c.name;
        EXPECT_EQ(areas.covered, c.covered) << c.name;
    }
}

// Only the scroll is divided by the ratio, 30 / 1.5 = 20 and 60 / 1.5 = 40; the corner (5, 7) is
// logical already.
TEST(PaintAreas, TheBitmapOriginMovesBackByTheScrollInLogicalPixels)
{
    const PaintView view { QRect(5, 7, 100, 100), true, { 300, 300 }, { 150, 150 }, 30, 60, 1.5, std::nullopt };
    EXPECT_EQ(BitmapOriginIn(view), QPointF(5 - 20, 7 - 40));
}

} // namespace
