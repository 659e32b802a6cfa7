#pragma once
// Page image files for the viewer's tests and benchmarks, written with libtiff: a bilevel page
// whose corners can be told apart (so rotations are visible), an 8-bit TIFF that loads but
// cannot be shown, and a file that is no image at all.

#include <cstdint>
#include <string>

struct TestPageSpec {
    std::int32_t width = 2550;
    std::int32_t height = 3300;
    float dpi = 300.0F;
    std::uint16_t compression = 4; // COMPRESSION_CCITTFAX4
};

/// A magazine-like bilevel page (MinIsWhite): a black frame, a heading bar across the top, a
/// solid block in the top-left corner and columns of text lines. Throws std::runtime_error when
/// the file cannot be written.
void WriteTestPage(const std::string &path, const TestPageSpec &spec = {});

/// Whether the page of WriteTestPage is black at (x, y), for checking what the viewer shows.
bool TestPageIsBlack(const TestPageSpec &spec, std::int32_t x, std::int32_t y);

/// A grayscale TIFF with 8 bits per sample: it opens, but the page object refuses to draw it.
void WriteEightBitTiff(const std::string &path, std::int32_t width, std::int32_t height);

/// A grayscale baseline JPEG of the same picture as WriteTestPage, as a page's fallback file.
void WriteTestJpeg(const std::string &path, const TestPageSpec &spec);

/// A file that is neither a TIFF nor a JPEG.
void WriteNotAnImage(const std::string &path);
