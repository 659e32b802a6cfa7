#pragma once
// Size limits for page images. Page files come from outside, so every size a file claims is
// checked against these before anything is allocated.

#include <cstdint>

/// The largest image, in pixels, that is decoded or made into a bitmap: a tabloid page at
/// 600 dpi (6600 x 10200) with room to spare. 100 MB as an 8-bit image.
inline constexpr std::uint64_t kMaxPixels = 100'000'000;
/// The largest width or height of an image or bitmap (the JPEG format's own limit is 65500).
inline constexpr std::uint32_t kMaxDimension = 65'535;
