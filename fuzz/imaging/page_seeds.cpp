// Writes the seed corpus of the page fuzz targets: small page images made by the page fixtures'
// writer (TIFF target or JPEG target), one per codec and layout the readers handle.
//
//   page_tiff_seeds CORPUS_DIR    /    page_jpeg_seeds CORPUS_DIR

#include "page_fixtures.h"

#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#ifndef SCRIB_FUZZ_JPEG
// A build that defines nothing writes the TIFF seeds; a nonzero value selects the JPEG ones. Main
// tests it with a plain if, so both branches must compile either way.
#define SCRIB_FUZZ_JPEG 0
#endif

namespace {

// A little page: a frame, a diagonal and a few bars, 1 = black.
std::vector<std::uint8_t> SeedPicture(std::uint32_t w, std::uint32_t h)
{
    // One byte per pixel, row after row. Widening w first keeps the product out of 32-bit
    // arithmetic; 45 x 23 gives 1035 bytes.
    std::vector<std::uint8_t> px(std::size_t { w } * h, 0);
    // Bars fill two rows in seven and six columns in eleven: row 8 is black at x 0 to 5 and 11 to
    // 16, while row 9 has just the frame and the diagonal. With a zero size the loops never run,
    // so w - 1 is not evaluated.
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            px[std::size_t { y } * w + x]
                = x == 0 || y == 0 || x == w - 1 || y == h - 1 || x == y || (y % 7 < 2 && x % 11 < 6);
    return px;
}

// Reports a failed write and returns false instead of throwing, so main can go on to the remaining
// seeds. The call with the leading :: goes to the fixtures' writer, not back into this function.
bool WriteTiff(const std::string &path, std::uint32_t w, std::uint32_t h, std::uint16_t compression,
    std::uint16_t photometric, std::uint32_t rowsPerStrip, std::uint16_t bits = 1)
{
    const auto px = SeedPicture(w, h);
    TiffFixture desc;
    // Eight-bit samples are stored directly, ink as 0 and paper as 255 whatever the photometric
    // value is. That suits the one 8-bit seed, which is min-is-black.
    if (bits == 8) {
        desc.width = w;
        desc.height = h;
        desc.bitsPerSample = 8;
        desc.photometric = photometric;
        for (const auto black : px)
            desc.bits.push_back(black ? 0 : 255);
    } else {
        desc = BilevelFixture(
            w, h, [&](std::uint32_t x, std::uint32_t y) { return px[std::size_t { y } * w + x] != 0; },
            photometric == PHOTOMETRIC_MINISWHITE ? 0 : 1);
    }
    // These fields are set after the branches because the bilevel one assigns the whole of desc
    // and would discard earlier values.
    desc.compression = compression;
    // With 23 rows, a value of 8 gives three strips, the last of 7 rows; 7 gives four, the last of
    // 2; 64 puts the page in a single strip.
    desc.rowsPerStrip = rowsPerStrip;
    desc.xResolution = 118.0F;
    desc.yResolution = 300.0F;
    // Only the PackBits seed is in centimetres, where 118 is about 300 per inch. The differing x
    // and y values give every TIFF seed non-square pixels.
    desc.resolutionUnit = compression == COMPRESSION_PACKBITS ? RESUNIT_CENTIMETER : RESUNIT_INCH;
    try {
        ::WriteTiff(path, desc);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    return true;
}

bool WriteJpeg(const std::string &path, int w, int h, int components, bool progressive, bool jfif, int unit)
{
    JpegFixture desc;
    desc.width = w;
    desc.height = h;
    desc.components = components;
    desc.progressive = progressive;
    desc.jfif = jfif;
    desc.densityUnit = static_cast<std::uint8_t>(unit);
    desc.xDensity = desc.yDensity = 118;
    desc.quality = 60;
    const auto px = SeedPicture(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    // Each pixel repeats one value for all its components, so the colour seed is still gray in
    // content: 24 x 8 x 3 makes 576 samples.
    for (const auto black : px)
        desc.pixels.insert(desc.pixels.end(), static_cast<std::size_t>(components), black ? 20 : 235);
    try {
        ::WriteJpeg(path, desc);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    // The &= below does not short-circuit, so every seed is attempted even after one has failed.
    bool ok = true;
    if (SCRIB_FUZZ_JPEG) {
        ok &= WriteJpeg((dir / "gray.jpg").string(), 40, 30, 1, false, true, 1);
        // 33 x 17 is no multiple of the 8 x 8 JPEG block, so this seed has partly filled blocks at
        // its right and bottom edges.
        ok &= WriteJpeg((dir / "gray-progressive.jpg").string(), 33, 17, 1, true, true, 2);
        ok &= WriteJpeg((dir / "gray-no-jfif.jpg").string(), 16, 16, 1, false, false, 0);
        ok &= WriteJpeg((dir / "colour.jpg").string(), 24, 8, 3, false, true, 1);
    } else {
        struct Seed {
            const char *name;
            std::uint16_t compression, photometric;
            std::uint32_t rowsPerStrip;
            std::uint16_t bits;
        };
        const Seed seeds[] = {
            { "none-wiz.tif", COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE, 8, 1 },
            { "none-biz.tif", COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, 64, 1 },
            { "packbits.tif", COMPRESSION_PACKBITS, PHOTOMETRIC_MINISWHITE, 5, 1 },
            { "rle.tif", COMPRESSION_CCITTRLE, PHOTOMETRIC_MINISWHITE, 64, 1 },
            { "g3.tif", COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, 16, 1 },
            { "g4.tif", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 64, 1 },
            { "g4-strips.tif", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISBLACK, 7, 1 },
            { "gray8.tif", COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, 64, 8 },
        };
        // A width of 45 leaves three unused bits in the last of the six bytes of a packed bilevel
        // row.
        for (const auto &s : seeds)
            ok &= WriteTiff((dir / s.name).string(), 45, 23, s.compression, s.photometric, s.rowsPerStrip, s.bits);
    }
    if (!ok)
        std::fprintf(stderr, "%s: a seed could not be written\n", argv[0]);
    return ok ? 0 : 1;
}
