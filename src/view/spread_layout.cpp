/*
 * Computes the geometry of a two-page picture and finds the page under a point in it. LayOutSpread
 * orders the pages along one axis, centres them across the other, and then assigns the rectangles
 * back to left and right. SideAt reads those rectangles, so its point must be in the picture's
 * coordinates.
 */
#include "spread_layout.h"

#include <algorithm>

ViewSize SpreadPageClient(ViewSize client, std::int32_t gap)
{
    // A client 1001 wide with a gap of 20 gives each page 490, the odd pixel being lost. A client
    // narrower than the gap gives 0.
    return { std::max((client.width - gap) / 2, 0), std::max(client.height, 0) };
}

SpreadLayout LayOutSpread(ViewSize left, ViewSize right, std::int32_t gap, std::int32_t rotation)
{
    const auto none = [](ViewSize s) { return s.width <= 0 || s.height <= 0; };
    SpreadLayout layout;
    if (none(left) && none(right))
        return layout;
    // A lone page gets no gap and no centring; the other side's rectangle stays empty.
    if (none(left) || none(right)) {
        const ViewSize only = none(left) ? right : left;
        layout.extent = only;
        (none(left) ? layout.right : layout.left) = { 0, 0, only.width, only.height };
        return layout;
    }
    // The page that comes first along the spread's axis, after the turn.
    const bool leftFirst = rotation == 0 || rotation == 3;
    const ViewSize first = leftFirst ? left : right;
    const ViewSize second = leftFirst ? right : left;
    ViewRect a;
    ViewRect b;
    if (rotation == 0 || rotation == 2) {
        // Heights 800 and 701 give a picture 800 high, with the smaller page 49 pixels down.
        const std::int32_t height = std::max(first.height, second.height);
        layout.extent = { first.width + gap + second.width, height };
        a = { 0, (height - first.height) / 2, first.width, first.height };
        b = { first.width + gap, (height - second.height) / 2, second.width, second.height };
    } else {
        const std::int32_t width = std::max(first.width, second.width);
        layout.extent = { width, first.height + gap + second.height };
        a = { (width - first.width) / 2, 0, first.width, first.height };
        b = { (width - second.width) / 2, first.height + gap, second.width, second.height };
    }
    layout.left = leftFirst ? a : b;
    layout.right = leftFirst ? b : a;
    return layout;
}

std::optional<SpreadSide> SideAt(const SpreadLayout &layout, std::int32_t x, std::int32_t y)
{
    // Right and bottom edges are exclusive, so the first column of the gap belongs to no page.
    const auto inside = [&](const ViewRect &r) {
        return r.width > 0 && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    };
    if (inside(layout.left))
        return SpreadSide::Left;
    if (inside(layout.right))
        return SpreadSide::Right;
    return std::nullopt;
}
