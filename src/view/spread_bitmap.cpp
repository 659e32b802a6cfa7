/*
 * Builds one gray picture from up to two page bitmaps. ComposeSpread fills the whole picture with
 * the paper colour, then Place treats each side by itself: it copies the rows, draws a
 * placeholder, or leaves the fill. The layout must come from the same page sizes, since bitmaps
 * are copied and never scaled.
 */
#include "spread_bitmap.h"

#include "page_dib.h"

#include <algorithm>
#include <cstring>

namespace {

void DrawPlaceholder(PageDib &dib, const ViewRect &r)
{
    for (std::int32_t y = 0; y < r.height; ++y) {
        std::uint8_t *row = dib.ScanLine(static_cast<std::uint32_t>(r.y + y)) + r.x;
        const bool edge = y < 2 || y >= r.height - 2;
        std::memset(row, edge ? kPlaceholderLine : kPlaceholderField, static_cast<std::size_t>(r.width));
        // The limit keeps a rectangle one pixel wide from being written outside its row.
        for (std::int32_t x = 0; x < std::min<std::int32_t>(2, r.width); ++x)
            row[x] = row[r.width - 1 - x] = kPlaceholderLine;
        // The diagonals, one pixel wide per row (steep or flat alike look closed enough).
        const auto d = static_cast<std::int32_t>(static_cast<std::int64_t>(y) * r.width / std::max(r.height, 1));
        // The row's share of the height gives the column: in a 200 x 300 field, row 150 puts one
        // diagonal at column 100 and the other at 99. The product is made in 64 bits so that large
        // sizes do not overflow.
        row[std::clamp(d, 0, r.width - 1)] = kPlaceholderLine;
        row[std::clamp(r.width - 1 - d, 0, r.width - 1)] = kPlaceholderLine;
    }
}

void Place(PageDib &dib, const ViewRect &r, SpreadSlot slot)
{
    if (r.width <= 0 || r.height <= 0)
        return;
    const PageDib *src = slot.bitmap;
    const bool fits = src && src->BitsPerPixel() == 8 && static_cast<std::int32_t>(src->Width()) == r.width
        && static_cast<std::int32_t>(src->Height()) == r.height;
    if (!fits) {
        // A slot with neither a bitmap nor the placeholder flag keeps the fill.
        if (slot.placeholder || src)
            DrawPlaceholder(dib, r);
        return;
    }
    for (std::int32_t y = 0; y < r.height; ++y)
        std::memcpy(dib.ScanLine(static_cast<std::uint32_t>(r.y + y)) + r.x,
            src->ScanLine(static_cast<std::uint32_t>(y)), static_cast<std::size_t>(r.width));
}

} // namespace

std::unique_ptr<PageDib> ComposeSpread(const SpreadLayout &layout, SpreadSlot left, SpreadSlot right)
{
    if (layout.extent.width <= 0 || layout.extent.height <= 0)
        return nullptr;
    auto dib = std::make_unique<PageDib>(
        static_cast<std::uint32_t>(layout.extent.width), static_cast<std::uint32_t>(layout.extent.height), 256);
    dib->SetGrayPalette();
    std::memset(dib->Bits(), kSpreadFill, dib->SizeBytes());
    // The resolution comes from the first side that has one, the left before the right; without
    // any, the new bitmap's own values stay.
    for (const SpreadSlot slot : { left, right }) {
        if (slot.bitmap && slot.bitmap->XDpi > 0) {
            dib->XDpi = slot.bitmap->XDpi;
            dib->YDpi = slot.bitmap->YDpi;
            break;
        }
    }
    Place(*dib, layout.left, left);
    Place(*dib, layout.right, right);
    return dib;
}
