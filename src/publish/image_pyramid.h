#pragma once
// The files of one page's image service from its full-size gray image: each level reduced by
// area from the full size (as the viewer reduces a page), cut into the plan's tiles, and the
// plan's sizes, each encoded once.

#include "tile_plan.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class TileFormat { Jpeg, Png };

/// "jpg" or "png".
const char *TileExtension(TileFormat format);

struct GrayRaster {
    const std::uint8_t *rows = nullptr;
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t stride = 0;
};

/// sink(path, bytes, sameAs): sameAs is the path these bytes were given under before, or null.
using PyramidSink = std::function<void(const std::string &, std::string_view, const std::string *)>;

/// A reduction of the full-size image to `size` (smaller both ways): rows of size.width bytes.
using PyramidReducer = std::function<std::vector<std::uint8_t>(ImageSize size)>;

/// Calls `sink` for every tile and size file of `plan` (paths relative to the service), made
/// from `image`, which must be the plan's full size; the smaller levels and sizes come from
/// `reduce` (by default ReduceByArea of `image`). Throws what the encoders, the reducer and the
/// sink throw.
void WritePyramid(const GrayRaster &image, const TilePlan &plan, TileFormat format, int jpegQuality,
    const PyramidSink &sink, const PyramidReducer &reduce = nullptr);
