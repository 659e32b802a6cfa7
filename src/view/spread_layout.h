#pragma once
// Where the two pages of a spread sit in the two-page view: the room each page gets (fit modes
// apply to the spread, so each page fits half the client less half the gap), and the placement
// of the two display bitmaps, already turned, in one picture. Plain arithmetic in device pixels.

#include "view_geometry.h"

#include <cstdint>
#include <optional>

enum class SpreadSide { Left, Right };

constexpr SpreadSide OtherSide(SpreadSide side)
{
    return side == SpreadSide::Left ? SpreadSide::Right : SpreadSide::Left;
}

/// The client one page of a spread is fitted to: half the width less half the gap, the whole
/// height (the client is never exchanged for quarter turns, as for a single page). Never
/// negative.
ViewSize SpreadPageClient(ViewSize client, std::int32_t gap);

/// The picture of a spread: its size, and the rectangle of each page in it (width 0: no page on
/// that side).
struct SpreadLayout {
    ViewSize extent;
    ViewRect left;
    ViewRect right;
    friend bool operator==(const SpreadLayout &, const SpreadLayout &) = default;
    const ViewRect &Of(SpreadSide side) const { return side == SpreadSide::Left ? left : right; }
};

/// Places the display bitmaps of the left and the right page (sizes as made, already turned by
/// `rotation`; 0 x 0 for no page) `gap` pixels apart. The spread turns as a whole: upright the
/// left page comes first from the left, a half turn puts it on the right, a quarter turn
/// counter-clockwise puts the right page on top, clockwise the left one. Across that axis the
/// smaller page is centred. With one page the picture is that page alone.
SpreadLayout LayOutSpread(ViewSize left, ViewSize right, std::int32_t gap, std::int32_t rotation);

/// The page under a point of the picture; none in the gap or beyond the pages.
std::optional<SpreadSide> SideAt(const SpreadLayout &layout, std::int32_t x, std::int32_t y);
