#pragma once
// The files of a level-0 image service: the scale factors of one tile size down to the level
// where the whole page fits one tile, the sizes offered (a thumbnail, one per level, the full
// size), and every tile of every level with the region it covers and its pixel size, named
// as a level-0 client asks for them.

#include <cstdint>
#include <string>
#include <vector>

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const ImageSize &, const ImageSize &) = default;
};

struct TileFile {
    std::uint32_t scaleFactor = 1;
    std::uint32_t x = 0, y = 0, w = 0, h = 0; ///< the region, in full-size pixels
    ImageSize size; ///< the tile's own pixels: the region divided by the scale factor, rounded up
    std::string path; ///< "{x},{y},{w},{h}/{tw},{th}/0/default.EXT"
};

struct SizeFile {
    ImageSize size;
    std::string path; ///< "full/{w},{h}/0/default.EXT" or "full/max/0/default.EXT"
};

struct TilePlan {
    ImageSize full;
    std::uint32_t tileSize = 512;
    std::vector<std::uint32_t> scaleFactors; ///< 1, 2, 4, ... up to the one-tile level
    std::vector<ImageSize> sizes; ///< ascending by width; the last is the full size
    std::vector<TileFile> tiles;
    std::vector<SizeFile> sizeFiles; ///< each size once, and full/max
};

/// Width of the thumbnail size.
inline constexpr std::uint32_t kThumbnailWidth = 150;

/// The level of scale factor f: the full size divided by f, rounded up (as viewers compute it).
ImageSize LevelSize(ImageSize full, std::uint32_t f);

/// The plan of a page of `full` pixels (both sides at least 1) with tiles of `tileSize`
/// pixels; `extension` is "jpg" or "png". Throws std::invalid_argument for an empty page.
TilePlan PlanTiles(ImageSize full, std::uint32_t tileSize, const std::string &extension);
