#pragma once
// A text-dense page for the benchmarks: 2550 x 3300 pixels (letter size at 300 dpi), two
// columns of lines of glyph-like strokes (stems, bowls, bars, ascenders and descenders) with
// word gaps, the way a scanned magazine page looks to a fax coder.

#include <cstdint>
#include <string>
#include <vector>

struct TextPage {
    std::uint32_t width = 2550;
    std::uint32_t height = 3300;
    /// Packed rows, 1 = black (WhiteIsZero), (width + 7) / 8 bytes a row.
    std::vector<std::uint8_t> bits;
    /// Share of black pixels.
    double blackShare = 0;
};

TextPage MakeTextPage(unsigned seed = 1);

/// As a Group 4 TIFF (WhiteIsZero, 300 dpi, one strip) and as a grayscale JPEG (quality 75,
/// 300 dpi JFIF). Throw std::runtime_error on failure.
void WriteG4Tiff(const TextPage &page, const std::string &path);
void WriteGrayJpeg(const TextPage &page, const std::string &path);
