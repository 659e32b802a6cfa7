/*
 * Turns one gray page image into the encoded tile and whole-size files a TilePlan lists, handing
 * each to a sink. WritePyramid makes one reduction per scale factor, directly from the full image,
 * cuts that level's tiles from it, and then handles sizes that match no level. Finished
 * whole-level files are kept during the call, so repeats are sent without encoding again.
 */
#include "image_pyramid.h"

#include "area_reduce.h"
#include "gray_encoders.h"

#include <map>
#include <span>
#include <stdexcept>
#include <vector>

const char *TileExtension(TileFormat format)
{
    return format == TileFormat::Png ? "png" : "jpg";
}

namespace {

// raster points into pixels, or into the caller's image when pixels is empty. Moving a Level keeps
// that pointer good; a copy would still point into the original's buffer.
struct Level {
    std::vector<std::uint8_t> pixels; // empty for the full size: the source is used as it is
    GrayRaster raster;
};

Level Reduce(const GrayRaster &full, ImageSize size, const PyramidReducer &reduce)
{
    Level level;
    if (size.width == full.width && size.height == full.height) {
        level.raster = full;
        return level;
    }
    level.pixels = reduce ? reduce(size)
                          : ReduceByArea(std::span<const std::uint8_t>(full.rows, full.stride * full.height),
                              full.width, full.height, full.stride, size.width, size.height);
    // A reducer supplied by the caller is checked too, since the raster below assumes tightly
    // packed rows of exactly this size.
    if (level.pixels.size() != std::size_t { size.width } * size.height)
        throw std::logic_error("a reduction of the page is not the size asked for");
    level.raster = { level.pixels.data(), size.width, size.height, size.width };
    return level;
}

// Cuts without copying: the origin moves to the tile's corner and the stride stays that of the
// whole level.
std::string Encode(
    const GrayRaster &r, std::size_t x, std::size_t y, std::size_t w, std::size_t h, TileFormat format, int quality)
{
    const std::uint8_t *origin = r.rows + y * r.stride + x;
    return format == TileFormat::Png ? EncodeGrayPng(origin, w, h, r.stride)
                                     : EncodeGrayJpeg(origin, w, h, r.stride, quality);
}

} // namespace

void WritePyramid(const GrayRaster &image, const TilePlan &plan, TileFormat format, int jpegQuality,
    const PyramidSink &sink, const PyramidReducer &reduce)
{
    if (image.width != plan.full.width || image.height != plan.full.height)
        throw std::invalid_argument("the page's image is not the size its plan was made for");
    // Whole-level images already encoded, by size, so a size that is also a one-tile level is
    // encoded once.
    // (its bytes, the path they were first given under)
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<std::string, std::string>> whole;
    // The sink's third argument is null for new bytes, or the path these same bytes were first
    // sent under.
    auto sendWhole = [&](const Level &level, const std::string &path) {
        const auto key = std::make_pair(
            static_cast<std::uint32_t>(level.raster.width), static_cast<std::uint32_t>(level.raster.height));
        auto it = whole.find(key);
        if (it != whole.end()) {
            sink(path, it->second.first, &it->second.second);
            return;
        }
        std::string bytes = Encode(level.raster, 0, 0, level.raster.width, level.raster.height, format, jpegQuality);
        it = whole.emplace(key, std::make_pair(std::move(bytes), path)).first;
        sink(path, it->second.first, nullptr);
    };

    for (const std::uint32_t f : plan.scaleFactors) {
        const Level level = Reduce(image, LevelSize(plan.full, f), reduce);
        for (const TileFile &t : plan.tiles) {
            if (t.scaleFactor != f)
                continue;
            // Tile positions are in full-size pixels and tile sizes in level pixels: x 1024 at
            // factor 4 starts at column 256.
            if (t.size.width == level.raster.width && t.size.height == level.raster.height)
                sendWhole(level, t.path);
            else
                sink(t.path, Encode(level.raster, t.x / f, t.y / f, t.size.width, t.size.height, format, jpegQuality),
                    nullptr);
        }
        for (const SizeFile &s : plan.sizeFiles)
            if (s.size.width == level.raster.width && s.size.height == level.raster.height)
                sendWhole(level, s.path);
    }
    // Sizes that are no level (the thumbnail), reduced from the full size.
    for (const SizeFile &s : plan.sizeFiles) {
        // Sizes equal to a level were already sent in the loop above.
        if (whole.count({ s.size.width, s.size.height }))
            continue;
        sendWhole(Reduce(image, s.size, reduce), s.path);
    }
}
