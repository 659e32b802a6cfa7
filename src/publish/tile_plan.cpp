#include "tile_plan.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::uint32_t CeilDiv(std::uint64_t a, std::uint64_t b)
{
    return static_cast<std::uint32_t>((a + b - 1) / b);
}

std::string SizePath(ImageSize s, const std::string &extension)
{
    return "full/" + std::to_string(s.width) + "," + std::to_string(s.height) + "/0/default." + extension;
}

} // namespace

ImageSize LevelSize(ImageSize full, std::uint32_t f)
{
    return { CeilDiv(full.width, f), CeilDiv(full.height, f) };
}

TilePlan PlanTiles(ImageSize full, std::uint32_t tileSize, const std::string &extension)
{
    if (full.width == 0 || full.height == 0 || tileSize == 0)
        throw std::invalid_argument("an image service needs a page and a tile size of at least one pixel");
    TilePlan plan;
    plan.full = full;
    plan.tileSize = tileSize;
    for (std::uint32_t f = 1;; f *= 2) {
        plan.scaleFactors.push_back(f);
        const ImageSize level = LevelSize(full, f);
        if ((level.width <= tileSize && level.height <= tileSize) || f >= (1u << 30))
            break;
    }
    // A viewer takes the sizes as its levels when there are as many of them as levels (or one
    // fewer); the thumbnail makes one more, so the levels stay the scale factors' and every
    // level's whole-image request is one of the sizes.
    const ImageSize thumbnail {
        std::min(kThumbnailWidth, full.width),
        std::max<std::uint32_t>(1,
            static_cast<std::uint32_t>(
                (std::uint64_t { full.height } * std::min(kThumbnailWidth, full.width) + full.width / 2) / full.width))
    };
    for (auto it = plan.scaleFactors.rbegin(); it != plan.scaleFactors.rend(); ++it)
        plan.sizes.push_back(LevelSize(full, *it));
    if (thumbnail.width < plan.sizes.front().width)
        plan.sizes.insert(plan.sizes.begin(), thumbnail);

    for (const ImageSize s : plan.sizes)
        plan.sizeFiles.push_back({ s, SizePath(s, extension) });
    plan.sizeFiles.push_back({ full, "full/max/0/default." + extension });

    for (const std::uint32_t f : plan.scaleFactors) {
        const std::uint64_t span = std::uint64_t { tileSize } * f;
        for (std::uint64_t y = 0; y < full.height; y += span)
            for (std::uint64_t x = 0; x < full.width; x += span) {
                TileFile t;
                t.scaleFactor = f;
                t.x = static_cast<std::uint32_t>(x);
                t.y = static_cast<std::uint32_t>(y);
                t.w = static_cast<std::uint32_t>(std::min<std::uint64_t>(span, full.width - x));
                t.h = static_cast<std::uint32_t>(std::min<std::uint64_t>(span, full.height - y));
                t.size = { CeilDiv(t.w, f), CeilDiv(t.h, f) };
                t.path = std::to_string(t.x) + "," + std::to_string(t.y) + "," + std::to_string(t.w) + ","
                    + std::to_string(t.h) + "/" + std::to_string(t.size.width) + "," + std::to_string(t.size.height)
                    + "/0/default." + extension;
                plan.tiles.push_back(std::move(t));
            }
    }
    return plan;
}
