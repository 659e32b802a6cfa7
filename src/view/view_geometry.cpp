#include "view_geometry.h"

#include <algorithm>

std::int32_t ZoomedInWidth(std::int32_t zoomWidth, std::int32_t imageWidth)
{
    const std::int64_t wider = std::int64_t { zoomWidth } * 120 / 100;
    return static_cast<std::int32_t>(std::min<std::int64_t>(wider, imageWidth));
}

std::int32_t ZoomedOutWidth(std::int32_t zoomWidth)
{
    const std::int64_t narrower = std::int64_t { zoomWidth } * 100 / 120;
    return static_cast<std::int32_t>(std::max<std::int64_t>(narrower, kMinZoomWidth));
}

std::int32_t PanStep(std::int32_t bitmapExtent, std::int32_t clientExtent, std::int32_t scroll, std::int32_t delta)
{
    const std::int64_t moved = std::int64_t { scroll } - delta;
    if (bitmapExtent < clientExtent || moved < 0)
        return scroll;
    if (std::int64_t { bitmapExtent } - moved < clientExtent)
        return clientExtent - bitmapExtent + scroll;
    return delta;
}

ViewRect VisibleSource(ViewSize bitmap, ViewSize client, std::int32_t scrollX, std::int32_t scrollY)
{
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
