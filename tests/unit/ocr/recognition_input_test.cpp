// What the engine is given for a page: the resolution (the file's, or estimated from the text
// height when it has none), a low-resolution page enlarged, a bilevel page's bits with 1 white
// whatever the file's colour table says, a gray page as it is.

#include "recognition_input.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A bilevel page of letter-like bars `h` pixels high and 2h/3 wide from (10, 10) on; `oneIsInk`
// decides the colour table.
PageDib Letters(std::uint32_t width, std::uint32_t height, int h, std::int32_t dpi, bool oneIsInk)
{
    PageDib dib(width, height, 2);
    dib.SetColor(oneIsInk ? 0 : 1, 255, 255, 255);
    dib.SetColor(oneIsInk ? 1 : 0, 0, 0, 0);
    dib.XDpi = dib.YDpi = dpi;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t *row = dib.ScanLine(y);
        for (std::size_t i = 0; i < dib.RowPitch(); ++i)
            row[i] = oneIsInk ? 0x00 : 0xff;
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool ink = y % std::uint32_t(2 * h) < std::uint32_t(h)
                && x % std::uint32_t(h) < std::uint32_t(2 * h / 3) && y >= 10 && x >= 10;
            if (ink == oneIsInk)
                row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
            else
                row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] & ~(0x80 >> (x & 7)));
        }
    }
    return dib;
}

bool WhiteAt(const RecognitionInput &in, std::int32_t x, std::int32_t y)
{
    return (in.pixels[std::size_t(y) * in.stride + std::size_t(x >> 3)] >> (7 - (x & 7))) & 1;
}

} // namespace

TEST(RecognitionInput, ResolutionScaleAndBitsAsTheEngineWantsThem)
{
    struct Case {
        const char *name;
        int letterHeight;
        std::int32_t fileDpi;
        bool oneIsInk;
        std::int32_t dpi; ///< given to the engine
        bool estimated;
        double scale;
    };
    const Case cases[] = {
        { "300 dpi in the file", 18, 300, true, 300, false, 1.0 },
        { "no resolution, letters of 300 dpi", 18, 0, true, 300, true, 1.0 },
        { "no resolution, letters of 150 dpi: estimated, then enlarged", 9, 0, true, 225, true, 1.5 },
        { "150 dpi in the file: enlarged", 9, 150, false, 225, false, 1.5 },
        { "a colour table with 0 for ink", 18, 300, false, 300, false, 1.0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PageDib dib = Letters(400, 300, c.letterHeight, c.fileDpi, c.oneIsInk);
        const RecognitionInput in = PrepareForRecognition(dib);
        EXPECT_EQ(in.bitsPerPixel, 1);
        EXPECT_EQ(in.dpi, c.dpi);
        EXPECT_EQ(in.dpiEstimated, c.estimated);
        EXPECT_DOUBLE_EQ(in.scale, c.scale);
        EXPECT_EQ(in.width, static_cast<std::int32_t>(400 * c.scale));
        EXPECT_EQ(in.height, static_cast<std::int32_t>(300 * c.scale));
        ASSERT_GE(in.pixels.size(), in.stride * std::size_t(in.height));
        EXPECT_FALSE(in.cleanup.smooth);
        EXPECT_FALSE(in.cleanup.removeSpecks);
        // 1 is white for the engine: the margin is paper, the first bar ink.
        EXPECT_TRUE(WhiteAt(in, 2, 2));
        const double h = c.letterHeight;
        EXPECT_FALSE(WhiteAt(
            in, static_cast<std::int32_t>((h + 1.5) * c.scale), static_cast<std::int32_t>((2 * h + 1.5) * c.scale)));
    }
}

TEST(RecognitionInput, GrayPagesGoAsTheyAreAt300DpiWithoutAResolution)
{
    PageDib dib(64, 32, 256);
    dib.SetGrayPalette();
    for (std::uint32_t y = 0; y < 32; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
            dib.ScanLine(y)[x] = static_cast<std::uint8_t>(x * 4);
    const RecognitionInput in = PrepareForRecognition(dib);
    EXPECT_EQ(in.bitsPerPixel, 8);
    EXPECT_EQ(in.dpi, 300);
    EXPECT_DOUBLE_EQ(in.scale, 1.0);
    EXPECT_EQ(in.pixels[in.stride * 5 + 10], 40);
}

TEST(RecognitionInput, ANoisyPageGoesSmoothedInGrayAtItsOwnSize)
{
    // Text above, bare paper below (where stray pixels stand alone).
    PageDib dib = Letters(400, 300, 18, 300, true);
    for (std::uint32_t y = 150; y < 300; ++y)
        std::fill(dib.ScanLine(y), dib.ScanLine(y) + dib.RowPitch(), std::uint8_t(0));
    const PageDib clean = dib;
    auto inkAt = [&](std::int32_t x, std::int32_t y) {
        return x >= 0 && y >= 0 && x < 400 && y < 300
            && ((clean.ScanLine(std::uint32_t(y))[x >> 3] >> (7 - (x & 7))) & 1);
    };
    std::uint32_t state = 12345;
    auto chance = [&](double p) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % 10000 < p * 10000;
    };
    for (std::int32_t y = 0; y < 300; ++y)
        for (std::int32_t x = 0; x < 400; ++x) {
            const bool ink = inkAt(x, y);
            const bool edge = inkAt(x + 1, y) != ink || inkAt(x, y + 1) != ink;
            if ((!ink && chance(0.003)) || (ink && chance(0.12)) || (edge && chance(0.6)))
                dib.ScanLine(std::uint32_t(y))[x >> 3] ^= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
    const RecognitionInput in = PrepareForRecognition(dib);
    EXPECT_TRUE(in.cleanup.smooth);
    EXPECT_EQ(in.bitsPerPixel, 8);
    EXPECT_EQ(in.dpi, 300);
    EXPECT_DOUBLE_EQ(in.scale, 1.0);
    EXPECT_EQ(in.width, 400);
    EXPECT_EQ(in.pixels[in.stride * 2 + 2], 255); // the margin stays paper
    EXPECT_LT(in.pixels[in.stride * 14 + 23], 128); // inside a bar it stays dark
}
