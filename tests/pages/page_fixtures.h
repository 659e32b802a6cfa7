#pragma once
// Page image files written in code with libtiff and libjpeg, for the tests, the benchmarks and
// the fuzz seeds: one writer for every TIFF and JPEG fixture. Pictures can be given as rows of
// text: 'X' (or '#') is black, anything else white. Every writer throws std::runtime_error when
// the library refuses.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// A bilevel picture: one string per row, all of the same length.
using Picture = std::vector<std::string>;

struct TiffFixture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// Samples as stored, rows of (width x bitsPerSample + 7) / 8 bytes, first pixel in the top
    /// bits; shorter data is padded with zero bytes.
    std::vector<std::uint8_t> bits;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t compression = 1;
    std::optional<std::uint16_t> photometric = 0;
    std::optional<std::uint32_t> rowsPerStrip;
    std::optional<float> xResolution;
    std::optional<float> yResolution;
    std::optional<std::uint16_t> resolutionUnit;
    /// 2: the encoded bytes are stored least significant bit first.
    std::optional<std::uint16_t> fillOrder;
};

/// The fixture of a picture stored with the given photometric (0: white is 0, 1: black is 0).
TiffFixture BilevelFixture(const Picture &picture, std::uint16_t photometric = 0);
/// The same for a picture given as a function of (x, y) that is true where it is black.
template <class IsBlack>
TiffFixture BilevelFixture(std::uint32_t width, std::uint32_t height, IsBlack isBlack, std::uint16_t photometric = 0)
{
    TiffFixture desc;
    desc.width = width;
    desc.height = height;
    desc.photometric = photometric;
    const std::size_t rowBytes = (std::size_t { width } + 7) / 8;
    desc.bits.assign(rowBytes * height, 0);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (isBlack(x, y) == (photometric == 0))
                desc.bits[y * rowBytes + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    return desc;
}

void WriteTiff(const std::filesystem::path &path, const TiffFixture &desc);
/// A TIFF whose directory claims the given size and compression and whose one strip is `strip`
/// as raw (undecoded) bytes.
void WriteRawTiff(const std::filesystem::path &path, std::uint32_t width, std::uint32_t height,
    std::uint16_t compression, const std::vector<std::uint8_t> &strip, std::uint16_t bitsPerSample = 1);

struct JpegFixture {
    int width = 8;
    int height = 8;
    int components = 1; // 1 gray, 3 colour
    /// Pixel (x, y) of component c at (y x width + x) x components + c; the default is a gradient.
    std::vector<std::uint8_t> pixels;
    bool jfif = true;
    std::uint8_t densityUnit = 1;
    std::uint16_t xDensity = 300;
    std::uint16_t yDensity = 300;
    bool progressive = false;
    /// A progressive script of 128 scans (every coefficient alone, in two bit planes).
    bool manyScans = false;
    int quality = 95;
};

void WriteJpeg(const std::filesystem::path &path, const JpegFixture &desc);
