#include "area_reduce.h"

#include <algorithm>
#include <cstring>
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

// sums[x] = weight * line[x] (first) or sums[x] += weight * line[x] for x < width, on 16-bit
// lanes (no sum exceeds 65280).
void AddWeightedRow(std::uint16_t *sums, const std::uint8_t *line, std::size_t width, std::uint16_t weight, bool first)
{
    std::size_t x = 0;
#if defined(__SSE2__)
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x));
        auto *s = reinterpret_cast<__m128i *>(sums + x);
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), w);
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), w);
        if (!first) {
            lo = _mm_add_epi16(_mm_loadu_si128(s), lo);
            hi = _mm_add_epi16(_mm_loadu_si128(s + 1), hi);
        }
        _mm_storeu_si128(s, lo);
        _mm_storeu_si128(s + 1, hi);
    }
#endif
    for (; x < width; ++x)
        sums[x] = static_cast<std::uint16_t>((first ? 0 : sums[x]) + weight * line[x]);
}

// One output pixel from its column sums: the shares times the sums halved, rounded off the
// 22 fraction bits (15 across, 8 down, less the halving).
std::uint8_t Across(const std::uint16_t *sums, const std::uint16_t *weights, std::size_t count)
{
    std::uint32_t sum = 0;
    for (std::size_t c = 0; c < count; ++c)
        sum += std::uint32_t { weights[c] } * (sums[c] >> 1);
    return static_cast<std::uint8_t>((sum + (1u << 21)) >> 22);
}

#if defined(__SSE2__)
// Four output pixels' sums (lanes of 32 bits) rounded and stored as four bytes.
void StoreFour(__m128i sums, std::uint8_t *out)
{
    sums = _mm_srli_epi32(_mm_add_epi32(sums, _mm_set1_epi32(1 << 21)), 22);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sums, sums), sums);
    const auto four = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    std::memcpy(out, &four, 4);
}

// The partial sums of pixels a and b side by side ([a0, a1, b0, b1], 32 bits each) added up
// in pairs: [a0 + a1, b0 + b1] in lanes 0 and 1 of the result for a, b = p and q, lanes 2, 3 for r, s.
__m128i PairSums(__m128i pq, __m128i rs)
{
    const __m128 x = _mm_castsi128_ps(pq);
    const __m128 y = _mm_castsi128_ps(rs);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0))),
        _mm_castps_si128(_mm_shuffle_ps(x, y, _MM_SHUFFLE(3, 1, 3, 1))));
}

// Output pixels of at most four source pixels each, four at a time: the sums of two pixels
// share a register, their shares (four each, zeros after the last) one multiply-add.
std::size_t AcrossFourWide(const std::uint16_t *down, const AxisWeights &columns, const std::int16_t *lanes,
    std::size_t outWidth, std::uint8_t *out)
{
    const auto sums = [&](std::size_t j) {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(down + columns.first[j]));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(down + columns.first[j + 1]));
        const __m128i halved = _mm_srli_epi16(_mm_unpacklo_epi64(a, b), 1);
        return _mm_madd_epi16(halved, _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes + j * 4)));
    };
    std::size_t j = 0;
    for (; j + 4 <= outWidth; j += 4)
        StoreFour(PairSums(sums(j), sums(j + 2)), out + j);
    return j;
}

// Output pixels of at most eight source pixels each, four at a time: one multiply-add each,
// the four partial sums of the four pixels added up across.
std::size_t AcrossEightWide(const std::uint16_t *down, const AxisWeights &columns, const std::int16_t *lanes,
    std::size_t outWidth, std::uint8_t *out)
{
    const auto sums = [&](std::size_t j) {
        const __m128i d
            = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(down + columns.first[j])), 1);
        return _mm_madd_epi16(d, _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes + j * 8)));
    };
    std::size_t j = 0;
    for (; j + 4 <= outWidth; j += 4) {
        const __m128i m0 = sums(j), m1 = sums(j + 1), m2 = sums(j + 2), m3 = sums(j + 3);
        // [m0.0 + m0.2, m1.0 + m1.2, m0.1 + m0.3, m1.1 + m1.3], and the same for m2, m3.
        const __m128i s01 = _mm_add_epi32(_mm_unpacklo_epi32(m0, m1), _mm_unpackhi_epi32(m0, m1));
        const __m128i s23 = _mm_add_epi32(_mm_unpacklo_epi32(m2, m3), _mm_unpackhi_epi32(m2, m3));
        StoreFour(_mm_add_epi32(_mm_unpacklo_epi64(s01, s23), _mm_unpackhi_epi64(s01, s23)), out + j);
    }
    return j;
}
#endif

void CheckSizes(std::span<const std::uint8_t> source, std::size_t width, std::size_t height, std::size_t pitch,
    std::size_t outWidth, std::size_t outHeight)
{
    if (outWidth == 0 || outHeight == 0 || outWidth > width || outHeight > height || pitch < width
        || source.size() < pitch * (height - 1) + width)
        throw std::invalid_argument("ReduceByArea: sizes out of range");
}
} // namespace

// Aligned to a cache line: placed wherever the linker put it, its inner loops moved across
// 64-byte boundaries from one build to the next, which cost up to 25 % (measured on the same
// object code in two builds).
__attribute__((aligned(64))) void ReduceByArea(std::span<const std::uint8_t> source, std::size_t width,
    std::size_t height, std::size_t pitch, std::size_t outWidth, std::size_t outHeight, std::uint8_t *dest,
    std::ptrdiff_t destStride)
{
    CheckSizes(source, width, height, pitch, outWidth, outHeight);
    // Across, the shares are 15-bit fractions (of 32768), so that eight of them times the
    // column sums halved (at most 32640) add up within 32 signed bits.
    const AxisWeights columns = Weights(width, outWidth, 32768);
    const AxisWeights rows = Weights(height, outHeight);
    // The shares of each output pixel in a group of four or eight (zeros after the last), for
    // multiply-adds of the column sums; wider pixels (a page shown very small) take the plain
    // loop, and so does a share of a whole 32768 (a width kept as it is), which has no 16-bit
    // signed lane.
    const std::size_t widest = *std::max_element(columns.count.begin(), columns.count.end());
    const bool fitsLanes
        = std::all_of(columns.weights.begin(), columns.weights.end(), [](std::uint16_t w) { return w <= 32767; });
    const std::size_t lanesPerPixel = !fitsLanes ? 0 : widest <= 4 ? 4 : widest <= 8 ? 8 : 0;
    std::vector<std::int16_t> lanes;
    if (lanesPerPixel != 0) {
        lanes.assign(outWidth * lanesPerPixel, 0);
        for (std::size_t j = 0; j < outWidth; ++j)
            for (std::size_t c = 0; c < columns.count[j]; ++c)
                lanes[j * lanesPerPixel + c] = static_cast<std::int16_t>(columns.weights[columns.start[j] + c]);
    }

    // Down first, on whole rows (the cheap direction: one multiply-add a source pixel, 16 at a
    // time), then across, once an output row. Padded (with zeros) so that eight sums can be
    // read from any pixel's first column.
    std::vector<std::uint16_t> down(width + 8);
    for (std::size_t o = 0; o < outHeight; ++o) {
        for (std::size_t k = 0; k < rows.count[o]; ++k)
            AddWeightedRow(down.data(), source.data() + (rows.first[o] + k) * pitch, width,
                rows.weights[rows.start[o] + k], k == 0);
        std::uint8_t *out = dest + static_cast<std::ptrdiff_t>(o) * destStride;
        std::size_t j = 0;
#if defined(__SSE2__)
        if (lanesPerPixel == 4)
            j = AcrossFourWide(down.data(), columns, lanes.data(), outWidth, out);
        else if (lanesPerPixel == 8)
            j = AcrossEightWide(down.data(), columns, lanes.data(), outWidth, out);
#endif
        for (; j < outWidth; ++j)
            out[j]
                = Across(down.data() + columns.first[j], columns.weights.data() + columns.start[j], columns.count[j]);
    }
}

std::vector<std::uint8_t> ReduceByArea(std::span<const std::uint8_t> source, std::size_t width, std::size_t height,
    std::size_t pitch, std::size_t outWidth, std::size_t outHeight)
{
    CheckSizes(source, width, height, pitch, outWidth, outHeight);
    std::vector<std::uint8_t> result(outWidth * outHeight);
    ReduceByArea(
        source, width, height, pitch, outWidth, outHeight, result.data(), static_cast<std::ptrdiff_t>(outWidth));
    return result;
}
