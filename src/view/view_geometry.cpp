/*
 * Computes zoom widths, pan steps, visible rectangles and scroll offsets from plain numbers,
 * keeping no state between calls. Sums and products that could exceed 32 bits are formed in 64 and
 * cut to their limits before they are narrowed. Scrolling is worked out one axis at a time, with
 * CentredOrigin, MaxScroll and ClampScroll from the header as the shared rules.
 */
#include "view_geometry.h"

#include <algorithm>
#include <cmath>

// A width of 100 becomes 120; 1000 with an image 1100 wide stops at 1100.
std::int32_t ZoomedInWidth(std::int32_t zoomWidth, std::int32_t imageWidth)
{
    const std::int64_t wider = std::int64_t { zoomWidth } * 120 / 100;
    return static_cast<std::int32_t>(std::min<std::int64_t>(wider, imageWidth));
}

// 120 becomes 100, while 22 would become 18 and is held at 20.
std::int32_t ZoomedOutWidth(std::int32_t zoomWidth)
{
    const std::int64_t narrower = std::int64_t { zoomWidth } * 100 / 120;
    return static_cast<std::int32_t>(std::max<std::int64_t>(narrower, kMinZoomWidth));
}

std::int32_t PanStep(std::int32_t bitmapExtent, std::int32_t clientExtent, std::int32_t scroll, std::int32_t delta)
{
    const std::int64_t moved = std::int64_t { scroll } - delta;
    // Returning the whole scroll takes the offset to 0: scroll 50 with delta 80 gives step 50.
    if (bitmapExtent < clientExtent || moved < 0)
        return scroll;
    // With bitmap 1000, client 400, scroll 550 and delta -100, the step is cut to -50, so the
    // offset ends at 600, the last one without a gap.
    if (std::int64_t { bitmapExtent } - moved < clientExtent)
        return clientExtent - bitmapExtent + scroll;
    return delta;
}

ViewRect VisibleSource(ViewSize bitmap, ViewSize client, std::int32_t scrollX, std::int32_t scrollY)
{
    // A negative start shortens the piece: start -10 and extent 100 give 0 and 90. A start beyond
    // the limit gives length 0.
    const auto cut = [](std::int32_t start, std::int32_t extent, std::int32_t limit) {
        const std::int32_t from = std::clamp(start, 0, std::max(limit, 0));
        const std::int32_t to = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t { start } + std::max(extent, 0), from, std::max(limit, 0)));
        return std::pair { from, to - from };
    };
    const auto [x, w] = cut(scrollX, client.width, bitmap.width);
    const auto [y, h] = cut(scrollY, client.height, bitmap.height);
    if (w == 0 || h == 0)
        return {};
    return { x, y, w, h };
}

std::int32_t DeviceExtent(std::int32_t logical, double ratio)
{
    // Written as a negation so that a NaN ratio also gives 0.
    if (logical <= 0 || !(ratio > 0))
        return 0;
    const double device = std::round(logical * ratio);
    // Converting a double beyond the 32-bit range is undefined, so the value is capped first.
    return device >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(device);
}

ViewSize DeviceSize(ViewSize logical, double ratio)
{
    return { DeviceExtent(logical.width, ratio), DeviceExtent(logical.height, ratio) };
}

std::int32_t ScrollAfterZoom(ZoomExtent before, ZoomExtent after, std::int32_t oldScroll, std::int32_t anchor)
{
    if (after.bitmap <= after.client || before.bitmap <= 0)
        return 0;
    // The bitmap point under the anchor before the zoom, and where the zoom takes it.
    const std::int64_t point = std::int64_t { anchor } - CentredOrigin(before.bitmap, before.client)
        + (before.bitmap > before.client ? oldScroll : 0);
    // With bitmap 1000 growing to 2000, client 400, old scroll 300 and anchor 100, the point 400
    // moves to 800 and the new scroll is 700.
    const std::int64_t moved = point * after.bitmap / before.bitmap;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(moved - anchor, 0, MaxScroll(after.bitmap, after.client)));
}

KeyScroll ScrollForKey(
    ScrollKey key, ViewSize bitmap, ViewSize client, std::int32_t scrollX, std::int32_t scrollY, std::int32_t line)
{
    const std::int32_t maxX = MaxScroll(bitmap.width, client.width);
    const std::int32_t maxY = MaxScroll(bitmap.height, client.height);
    // At least 1, so a page key still moves when the client is no higher than one line.
    const std::int64_t page = std::max<std::int64_t>(std::int64_t { client.height } - line, 1);
    std::int64_t x = ClampScroll(bitmap.width, client.width, scrollX);
    std::int64_t y = ClampScroll(bitmap.height, client.height, scrollY);
    KeyScroll out;
    switch (key) {
    case ScrollKey::LineUp:
        y -= line;
        break;
    case ScrollKey::LineDown:
        y += line;
        break;
    case ScrollKey::LineLeft:
        x -= line;
        break;
    case ScrollKey::LineRight:
        x += line;
        break;
    case ScrollKey::PageDown:
        out.pastEnd = y >= maxY;
        y += page;
        break;
    case ScrollKey::PageUp:
        out.beforeStart = y <= 0;
        y -= page;
        break;
    case ScrollKey::Home:
        x = y = 0;
        break;
    case ScrollKey::End:
        y = maxY;
        break;
    }
    out.scrollX = static_cast<std::int32_t>(std::clamp<std::int64_t>(x, 0, maxX));
    out.scrollY = static_cast<std::int32_t>(std::clamp<std::int64_t>(y, 0, maxY));
    return out;
}
