// PNGs of page bitmaps decode back to the bitmap's pixels, whatever the bitmap's depth, colour
// table and row padding.

#include "png_encoder.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstdint>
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

TEST(PngEncoder, DecodesBackToTheSamePixels)
{
    struct Case {
        const char *name;
        std::uint32_t width, height;
        int colours;
        int palette; // 0 gray ramp, 1 a reversed ramp, 2 black on white
        int colourType, bitDepth;
    };
    const Case cases[] = {
        { "8-bit gray ramp, padded rows", 37, 9, 256, 0, SPNG_COLOR_TYPE_GRAYSCALE, 8 },
        { "8-bit other table", 16, 16, 256, 1, SPNG_COLOR_TYPE_INDEXED, 8 },
        { "1 bit, padded rows", 13, 7, 2, 2, SPNG_COLOR_TYPE_INDEXED, 1 },
        { "one pixel", 1, 1, 256, 0, SPNG_COLOR_TYPE_GRAYSCALE, 8 },
    };
    for (const auto &c : cases) {
        PageDib dib(c.width, c.height, c.colours);
        if (c.palette == 0)
            dib.SetGrayPalette();
        else if (c.palette == 1)
            for (int i = 0; i < 256; ++i)
                dib.SetColor(i, static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2), 7);
        else {
            dib.SetColor(0, 255, 255, 255);
            dib.SetColor(1, 0, 0, 0);
        }
        // Every value in turn, and the padding bytes filled with what must not show.
        for (std::uint32_t y = 0; y < c.height; ++y) {
            std::uint8_t *row = dib.ScanLine(y);
            for (std::size_t i = 0; i < dib.RowPitch(); ++i)
                row[i] = static_cast<std::uint8_t>((y * 31 + i * 7) ^ 0x5A);
        }
        const Decoded d = Decode(EncodePng(dib));
        EXPECT_EQ(d.ihdr.width, c.width) << c.name;
        EXPECT_EQ(d.ihdr.height, c.height) << c.name;
        EXPECT_EQ(d.ihdr.color_type, c.colourType) << c.name;
        EXPECT_EQ(d.ihdr.bit_depth, c.bitDepth) << c.name;
        ASSERT_EQ(d.rgba.size(), std::size_t { c.width } * c.height * 4) << c.name;
        int wrong = 0;
        for (std::uint32_t y = 0; y < c.height; ++y)
            for (std::uint32_t x = 0; x < c.width; ++x) {
                const std::uint32_t want = PixelColour(dib, x, y);
                const std::uint8_t *got = &d.rgba[(std::size_t { y } * c.width + x) * 4];
                const std::uint32_t have = std::uint32_t { got[3] } << 24 | std::uint32_t { got[0] } << 16
                    | std::uint32_t { got[1] } << 8 | got[2];
                wrong += have != want;
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

} // namespace
