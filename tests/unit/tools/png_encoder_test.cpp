// PNGs of page bitmaps decode back to the bitmap's pixels, whatever the bitmap's depth, colour
// table, row padding and gray levels, and for the bitmaps a page really gives.

#include "page.h"
#include "page_fixtures.h"
#include "png_encoder.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Decoded {
    spng_ihdr ihdr {};
    std::vector<std::uint8_t> rgba;
};

Decoded Decode(const std::string &png)
{
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    Decoded d;
    EXPECT_EQ(spng_set_png_buffer(ctx.get(), png.data(), png.size()), 0);
    EXPECT_EQ(spng_get_ihdr(ctx.get(), &d.ihdr), 0);
    std::size_t size = 0;
    EXPECT_EQ(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size), 0);
    d.rgba.resize(size);
    EXPECT_EQ(spng_decode_image(ctx.get(), d.rgba.data(), d.rgba.size(), SPNG_FMT_RGBA8, 0), 0);
    return d;
}

// The colour of pixel (x, y) as 0xAARRGGBB through the bitmap's colour table.
std::uint32_t PixelColour(const PageDib &dib, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t *row = dib.ScanLine(y);
    const unsigned index
        = dib.BitsPerPixel() == 8 ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1u; // 1 bit: first pixel on top
    return dib.ColorTable()[index];
}

struct Kind {
    int colourType, bitDepth;
};

// Encodes the bitmap, checks the PNG's kind and size, and counts the pixels that decode to
// another colour than the bitmap shows.
int WrongPixels(const PageDib &dib, Kind kind, const std::string &name)
{
    const Decoded d = Decode(EncodePng(dib));
    EXPECT_EQ(d.ihdr.width, dib.Width()) << name;
    EXPECT_EQ(d.ihdr.height, dib.Height()) << name;
    EXPECT_EQ(d.ihdr.color_type, kind.colourType) << name;
    EXPECT_EQ(d.ihdr.bit_depth, kind.bitDepth) << name;
    if (d.rgba.size() != std::size_t { dib.Width() } * dib.Height() * 4) {
        ADD_FAILURE() << name << ": decoded " << d.rgba.size() << " bytes";
        return -1;
    }
    int wrong = 0;
    for (std::uint32_t y = 0; y < dib.Height(); ++y)
        for (std::uint32_t x = 0; x < dib.Width(); ++x) {
            const std::uint32_t want = PixelColour(dib, x, y);
            const std::uint8_t *got = &d.rgba[(std::size_t { y } * dib.Width() + x) * 4];
            const std::uint32_t have = std::uint32_t { got[3] } << 24 | std::uint32_t { got[0] } << 16
                | std::uint32_t { got[1] } << 8 | got[2];
            wrong += have != want;
        }
    return wrong;
}

TEST(PngEncoder, DecodesBackToTheSamePixels)
{
    enum Palette { GrayRamp, OtherTable, BlackOnWhite };
    enum Fill { EveryValue, BlackAndWhite, BlackAndWhiteButOneGray };
    struct Case {
        const char *name;
        std::uint32_t width, height;
        int colours;
        Palette palette;
        Fill fill;
        Kind kind;
    };
    const Case cases[] = {
        { "8-bit gray ramp, padded rows", 37, 9, 256, GrayRamp, EveryValue, { SPNG_COLOR_TYPE_GRAYSCALE, 8 } },
        { "8-bit other table", 16, 16, 256, OtherTable, EveryValue, { SPNG_COLOR_TYPE_INDEXED, 8 } },
        { "1 bit, padded rows", 13, 7, 2, BlackOnWhite, EveryValue, { SPNG_COLOR_TYPE_INDEXED, 1 } },
        { "one pixel", 1, 1, 256, GrayRamp, EveryValue, { SPNG_COLOR_TYPE_GRAYSCALE, 8 } },
        // Black and white only: packed into 1-bit rows, a width that leaves bits over.
        { "8-bit gray, black and white", 21, 6, 256, GrayRamp, BlackAndWhite, { SPNG_COLOR_TYPE_GRAYSCALE, 1 } },
        // One gray pixel, the last, keeps all eight bits: packing would lose it.
        { "8-bit gray, black, white and one 254", 21, 6, 256, GrayRamp, BlackAndWhiteButOneGray,
            { SPNG_COLOR_TYPE_GRAYSCALE, 8 } },
        // The same values under another table are colours, not grays: no packing.
        { "8-bit other table, indexes 0 and 255", 21, 6, 256, OtherTable, BlackAndWhite,
            { SPNG_COLOR_TYPE_INDEXED, 8 } },
    };
    for (const auto &c : cases) {
        PageDib dib(c.width, c.height, c.colours);
        if (c.palette == GrayRamp)
            dib.SetGrayPalette();
        else if (c.palette == OtherTable)
            for (int i = 0; i < 256; ++i)
                dib.SetColor(i, static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2), 7);
        else {
            dib.SetColor(0, 255, 255, 255);
            dib.SetColor(1, 0, 0, 0);
        }
        // The padding bytes filled with what must not show.
        for (std::uint32_t y = 0; y < c.height; ++y) {
            std::uint8_t *row = dib.ScanLine(y);
            for (std::size_t i = 0; i < dib.RowPitch(); ++i) {
                const auto v = static_cast<std::uint8_t>((y * 31 + i * 7) ^ 0x5A);
                row[i] = c.fill == EveryValue ? v : v & 1 ? 255 : 0;
            }
        }
        if (c.fill == BlackAndWhiteButOneGray)
            dib.ScanLine(c.height - 1)[c.width - 1] = 254;
        EXPECT_EQ(WrongPixels(dib, c.kind, c.name), 0) << c.name;
    }
}

// The bitmaps of real pages: a bilevel page of strokes, specks and a halftone patch (the
// reduced display is gray, 1:1 without the filter black and white, the printer's bitmap the
// file's bits in either photometric), and a grayscale JPEG page.
TEST(PngEncoder, PageBitmapsDecodeBackToTheSamePixels)
{
    TempDir dir;
    auto ink = [](std::uint32_t x, std::uint32_t y) {
        const bool stroke = y % 23 < 15 && x % 11 < 3;
        const bool halftone = x >= 200 && y >= 150 && (x / 2 + y / 2) % 3 == 0;
        const bool speck = (x * 7919u + y * 104729u) % 97 == 0;
        return stroke || halftone || speck;
    };
    WriteTiff(dir.File("white-is-zero.tif"), BilevelFixture(301, 233, ink, 0));
    WriteTiff(dir.File("black-is-zero.tif"), BilevelFixture(301, 233, ink, 1));
    JpegFixture gray;
    gray.width = 150;
    gray.height = 117;
    for (int y = 0; y < gray.height; ++y)
        for (int x = 0; x < gray.width; ++x)
            gray.pixels.push_back(static_cast<std::uint8_t>(ink(x, y) ? 30 + x % 50 : 255 - y % 40));
    WriteJpeg(dir.File("photo.jpg"), gray);

    const Kind gray8 { SPNG_COLOR_TYPE_GRAYSCALE, 8 };
    const Kind gray1 { SPNG_COLOR_TYPE_GRAYSCALE, 1 };
    const Kind indexed1 { SPNG_COLOR_TYPE_INDEXED, 1 };
    struct Case {
        const char *name;
        const char *file;
        bool gray;
        std::function<const PageDib *(page &, std::unique_ptr<PageDib> &)> bitmap;
        Kind kind;
    };
    auto display = [](std::int32_t w, std::int32_t h, Rotation r) {
        return [=](page &p, std::unique_ptr<PageDib> &keep) {
            keep = p.MakeDisplayBitmap(w, -h, r);
            return keep.get();
        };
    };
    auto full = [](page &p, std::unique_ptr<PageDib> &) { return p.GetFullBitmap(); };
    const Case cases[] = {
        { "reduced, scale to gray", "white-is-zero.tif", true, display(97, 75, 0), gray8 },
        { "reduced, no filter, turned", "black-is-zero.tif", false, display(75, 97, 1), gray8 },
        { "1:1, scale to gray", "white-is-zero.tif", true, display(301, 233, 0), gray8 },
        { "1:1, no filter", "white-is-zero.tif", false, display(301, 233, 0), gray1 },
        { "enlarged, no filter, half turn", "black-is-zero.tif", false, display(455, 352, 2), gray1 },
        { "printer's bitmap, white is zero", "white-is-zero.tif", false, full, indexed1 },
        { "printer's bitmap, black is zero", "black-is-zero.tif", false, full, indexed1 },
        { "JPEG page, reduced", "photo.tif", true, display(61, 47, 0), gray8 },
        { "JPEG page, printer's bitmap", "photo.tif", true, full, gray8 },
    };
    for (const auto &c : cases) {
        page p;
        p.Gray = c.gray;
        p.Load(dir.File(c.file));
        std::unique_ptr<PageDib> keep;
        const PageDib *dib = c.bitmap(p, keep);
        ASSERT_NE(dib, nullptr) << c.name;
        EXPECT_EQ(WrongPixels(*dib, c.kind, c.name), 0) << c.name;
    }
}

} // namespace
