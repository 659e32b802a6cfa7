#include "area_reduce.h"

#include <algorithm>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// How the source pixels along one axis make the output pixels: output pixel o takes `count[o]`
// source pixels from `first[o]` on, with weights (8-bit fractions of the output pixel, summing
// to 256) in `weights` from `start[o]`. In units where a source pixel is `out` long and an
// output pixel `in` long, source pixel s spans [s*out, (s+1)*out), output o [o*in, (o+1)*in).
// Eight bits of weight keep every sum in 16 bits (255 x 256), so the column sums below run on
// 16-bit lanes; the result differs from the exact average by at most one gray level.
struct AxisWeights {
    std::vector<std::size_t> first;
    std::vector<std::size_t> count;
    std::vector<std::size_t> start;
    std::vector<std::uint16_t> weights;
};

AxisWeights Weights(std::size_t in, std::size_t out, std::uint32_t one = 256)
{
    AxisWeights a;
    a.first.resize(out);
    a.count.resize(out);
    a.start.resize(out);
    for (std::size_t o = 0; o < out; ++o) {
        const std::uint64_t lo = std::uint64_t { o } * in, hi = lo + in;
        const std::size_t s0 = static_cast<std::size_t>(lo / out);
        const std::size_t s1 = static_cast<std::size_t>((hi - 1) / out);
        a.first[o] = s0;
        a.count[o] = s1 - s0 + 1;
        a.start[o] = a.weights.size();
        // Shares rounded so that they add up to 256 exactly: each is the rounded running total
        // minus the one before.
        std::uint64_t covered = 0;
        std::uint32_t given = 0;
        for (std::size_t s = s0; s <= s1; ++s) {
            const std::uint64_t from = std::max<std::uint64_t>(lo, std::uint64_t { s } * out);
            const std::uint64_t to = std::min<std::uint64_t>(hi, std::uint64_t { s + 1 } * out);
            covered += to - from;
            const auto total = static_cast<std::uint32_t>((covered * one + in / 2) / in);
            a.weights.push_back(static_cast<std::uint16_t>(total - given));
            given = total;
        }
    }
    return a;
}

// sums[x] += weight * line[x] for x < width, on 16-bit lanes (no sum exceeds 65280).
void AddWeightedRow(std::uint16_t *sums, const std::uint8_t *line, std::size_t width, std::uint16_t weight)
{
    std::size_t x = 0;
#if defined(__SSE2__)
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x));
        auto *s = reinterpret_cast<__m128i *>(sums + x);
        const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), w);
        const __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), w);
        _mm_storeu_si128(s, _mm_add_epi16(_mm_loadu_si128(s), lo));
        _mm_storeu_si128(s + 1, _mm_add_epi16(_mm_loadu_si128(s + 1), hi));
    }
#endif
    for (; x < width; ++x)
        sums[x] = static_cast<std::uint16_t>(sums[x] + weight * line[x]);
}
} // namespace

std::vector<std::uint8_t> ReduceByArea(std::span<const std::uint8_t> source, std::size_t width, std::size_t height,
    std::size_t pitch, std::size_t outWidth, std::size_t outHeight)
{
    if (outWidth == 0 || outHeight == 0 || outWidth > width || outHeight > height || pitch < width
        || source.size() < pitch * (height - 1) + width)
        throw std::invalid_argument("ReduceByArea: sizes out of range");
    // Across, the shares are 15-bit fractions (of 32768), so that eight of them times the
    // column sums halved (at most 32640) add up within 32 signed bits.
    const AxisWeights columns = Weights(width, outWidth, 32768);
    const AxisWeights rows = Weights(height, outHeight);
    // The shares of each output pixel in a row of eight (zeros after the last), for one
    // multiply-add of eight column sums at a time; wider pixels (more than eight source pixels
    // across, a page shown very small) take the plain loop.
    constexpr std::size_t kLanes = 8;
    const bool narrow
        = std::all_of(columns.count.begin(), columns.count.end(), [](std::size_t c) { return c <= kLanes; });
    std::vector<std::int16_t> lanes;
    if (narrow) {
        lanes.assign(outWidth * kLanes, 0);
        for (std::size_t j = 0; j < outWidth; ++j)
            for (std::size_t c = 0; c < columns.count[j]; ++c)
                lanes[j * kLanes + c] = static_cast<std::int16_t>(columns.weights[columns.start[j] + c]);
    }

    std::vector<std::uint8_t> result(outWidth * outHeight);
    // Down first, on whole rows (the cheap direction: one multiply-add a source pixel, 16 at a
    // time), then across, once an output row. Padded so that eight sums can be read from any
    // pixel's first column.
    std::vector<std::uint16_t> down(width + kLanes);
    for (std::size_t o = 0; o < outHeight; ++o) {
        std::fill(down.begin(), down.end(), std::uint16_t { 0 });
        for (std::size_t k = 0; k < rows.count[o]; ++k)
            AddWeightedRow(
                down.data(), source.data() + (rows.first[o] + k) * pitch, width, rows.weights[rows.start[o] + k]);
        std::uint8_t *out = result.data() + o * outWidth;
        std::size_t j = 0;
#if defined(__SSE2__)
        if (narrow) {
            for (; j < outWidth; ++j) {
                const __m128i d = _mm_srli_epi16(
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(down.data() + columns.first[j])), 1);
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes.data() + j * kLanes));
                __m128i sum = _mm_madd_epi16(d, w);
                sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
                sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
                out[j] = static_cast<std::uint8_t>(
                    (static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum)) + (1u << 21)) >> 22);
            }
        }
#endif
        for (; j < outWidth; ++j) {
            const std::uint16_t *d = down.data() + columns.first[j];
            const std::uint16_t *w = columns.weights.data() + columns.start[j];
            std::uint32_t sum = 0;
            for (std::size_t c = 0; c < columns.count[j]; ++c)
                sum += std::uint32_t { w[c] } * (d[c] >> 1);
            out[j] = static_cast<std::uint8_t>((sum + (1u << 21)) >> 22);
        }
    }
    return result;
}
