#include "area_reduce.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// The reduction's fixed-point rule written out plainly, one output pixel at a time: along each
// axis a source pixel's share of an output pixel is the rounded running total of the area it
// covers (in 256ths down, 32768ths across) less the total before it; the column sums of the
// rows' shares are halved, weighted across and rounded off 22 fraction bits.
struct Share {
    std::size_t source;
    std::uint32_t weight;
};

std::vector<Share> SharesOf(std::size_t o, std::size_t in, std::size_t out, std::uint64_t one)
{
    std::vector<Share> shares;
    const std::uint64_t lo = o * in, hi = lo + in;
    std::uint64_t covered = 0, given = 0;
    for (std::size_t s = 0; s < in; ++s) {
        const std::uint64_t from = std::max<std::uint64_t>(lo, s * out),
                            to = std::min<std::uint64_t>(hi, (s + 1) * out);
        if (from >= to)
            continue;
        covered += to - from;
        const std::uint64_t total = (covered * one + in / 2) / in;
        shares.push_back({ s, static_cast<std::uint32_t>(total - given) });
        given = total;
    }
    return shares;
}

std::vector<std::uint8_t> PlainReduce(const std::vector<std::uint8_t> &src, std::size_t width, std::size_t height,
    std::size_t pitch, std::size_t outWidth, std::size_t outHeight)
{
    std::vector<std::uint8_t> result(outWidth * outHeight);
    for (std::size_t oy = 0; oy < outHeight; ++oy) {
        const std::vector<Share> down = SharesOf(oy, height, outHeight, 256);
        for (std::size_t ox = 0; ox < outWidth; ++ox) {
            std::uint64_t sum = 0;
            for (const Share &across : SharesOf(ox, width, outWidth, 32768)) {
                std::uint32_t column = 0;
                for (const Share &row : down)
                    column += row.weight * src[row.source * pitch + across.source];
                sum += across.weight * (column / 2);
            }
            result[oy * outWidth + ox] = static_cast<std::uint8_t>((sum + (1u << 21)) >> 22);
        }
    }
    return result;
}

struct ReduceCase {
    std::size_t width, height, outWidth, outHeight;
};

// Ratios of a little under 2 (at most three source pixels across an output pixel), 3 to 7
// (up to eight), beyond 8, and a width kept as it is; output widths that are and are not
// whole fours, and a single pixel.
const std::vector<ReduceCase> kCases = {
    { 2550, 7, 1280, 3 },
    { 257, 31, 129, 17 },
    { 101, 13, 51, 13 },
    { 64, 40, 35, 39 },
    { 255, 9, 80, 3 },
    { 97, 21, 17, 5 },
    { 300, 11, 31, 2 },
    { 500, 5, 9, 1 },
    { 45, 12, 45, 5 },
    { 19, 23, 3, 23 },
    { 3, 3, 1, 1 },
    { 1, 1, 1, 1 },
};

std::vector<std::uint8_t> RandomLevels(std::size_t count, unsigned seed, bool extremes)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> level(0, 255);
    std::vector<std::uint8_t> v(count);
    for (auto &p : v)
        p = static_cast<std::uint8_t>(extremes ? (level(rng) < 128 ? 0 : 255) : level(rng));
    return v;
}

TEST(ReduceByArea, EqualsThePlainFixedPointRuleForEveryRatio)
{
    for (const ReduceCase &c : kCases) {
        for (const bool extremes : { false, true }) {
            const std::size_t pitch = c.width + 3; // rows padded, as a bitmap's are
            const std::vector<std::uint8_t> src = RandomLevels(pitch * c.height, 11, extremes);
            EXPECT_EQ(ReduceByArea(src, c.width, c.height, pitch, c.outWidth, c.outHeight),
                PlainReduce(src, c.width, c.height, pitch, c.outWidth, c.outHeight))
                << c.width << " x " << c.height << " to " << c.outWidth << " x " << c.outHeight
                << (extremes ? ", black and white" : ", random levels");
        }
    }
    // All white stays white, all black black.
    for (const std::uint8_t level : { std::uint8_t { 0 }, std::uint8_t { 255 } }) {
        const std::vector<std::uint8_t> flat(2550 * 5, level);
        EXPECT_EQ(ReduceByArea(flat, 2550, 5, 2550, 1273, 2), std::vector<std::uint8_t>(1273 * 2, level));
    }
}

TEST(ReduceByArea, WritesRowsAtTheStrideGivenUpOrDownAndNothingElse)
{
    const std::size_t width = 97, height = 21, outWidth = 45, outHeight = 10, stride = 52;
    const std::vector<std::uint8_t> src = RandomLevels(width * height, 5, false);
    const std::vector<std::uint8_t> want = ReduceByArea(src, width, height, width, outWidth, outHeight);
    for (const bool upwards : { false, true }) {
        std::vector<std::uint8_t> dest(stride * outHeight, 0xA5);
        std::uint8_t *first = dest.data() + (upwards ? (outHeight - 1) * stride : 0);
        ReduceByArea(src, width, height, width, outWidth, outHeight, first,
            upwards ? -static_cast<std::ptrdiff_t>(stride) : static_cast<std::ptrdiff_t>(stride));
        for (std::size_t o = 0; o < outHeight; ++o) {
            const std::size_t row = upwards ? outHeight - 1 - o : o;
            for (std::size_t x = 0; x < stride; ++x)
                ASSERT_EQ(dest[row * stride + x], x < outWidth ? want[o * outWidth + x] : 0xA5)
                    << (upwards ? "upwards" : "downwards") << ", row " << o << ", byte " << x;
        }
    }
    std::vector<std::uint8_t> dest(4, 0xA5);
    EXPECT_THROW(ReduceByArea(src, width, height, width, width + 1, 1, dest.data(), 4), std::invalid_argument);
    EXPECT_THROW(ReduceByArea(src, width, height, width, 2, 0, dest.data(), 4), std::invalid_argument);
    EXPECT_EQ(dest, std::vector<std::uint8_t>(4, 0xA5));
}

} // namespace
