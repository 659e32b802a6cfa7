#include "bilevel_halve.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Halving straight from the bits, against the rule pixel by pixel: widths below, at and past
// the 128-pixel blocks read from the rows as they are, odd and even heights, both ways of
// storing white, and the padding bits of the last byte set (they are not pixels).
TEST(HalveBilevel, EveryPixelCountsTheWhiteOfItsTwoByTwoPixels)
{
    std::mt19937 rng(3);
    for (const std::uint32_t width : { 1u, 7u, 127u, 128u, 129u, 255u, 256u, 300u, 2550u })
        for (const std::uint32_t height : { 1u, 2u, 5u })
            for (const bool whiteIsZero : { true, false }) {
                SCOPED_TRACE(
                    ::testing::Message() << width << " x " << height << (whiteIsZero ? " white 0" : " white 1"));
                const std::size_t pitch = (width + 7) / 8 + 3;
                std::vector<std::uint8_t> bits(pitch * height);
                for (auto &b : bits)
                    b = static_cast<std::uint8_t>(rng());
                const auto white = [&](std::uint32_t x, std::uint32_t y) {
                    if (x >= width || y >= height)
                        return true;
                    const bool bit = (bits[y * pitch + x / 8] >> (7 - x % 8)) & 1u;
                    return bit != whiteIsZero;
                };
                BilevelImage image { bits.data(), pitch, width, height, whiteIsZero };
                const std::uint32_t outW = (width + 1) / 2, outH = (height + 1) / 2;
                const std::size_t outPitch = outW + 5;
                std::vector<std::uint8_t> out(outPitch * outH, 77);
                HalveBilevel(image, out.data(), outPitch);
                for (std::uint32_t y = 0; y < outH; ++y)
                    for (std::uint32_t x = 0; x < outW; ++x) {
                        const int n = white(2 * x, 2 * y) + white(2 * x + 1, 2 * y) + white(2 * x, 2 * y + 1)
                            + white(2 * x + 1, 2 * y + 1);
                        ASSERT_EQ(out[y * outPitch + x], kHalfLevels[n]) << x << ", " << y;
                    }
                // Nothing past each row's pixels is written.
                for (std::uint32_t y = 0; y < outH; ++y)
                    for (std::size_t x = outW; x < outPitch; ++x)
                        ASSERT_EQ(out[y * outPitch + x], 77);
            }
}
