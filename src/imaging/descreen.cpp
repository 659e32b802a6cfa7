#include "descreen.h"

#include "scale_to_gray.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Taps of the Gaussian in 256ths, summing to 256 (rounded running totals).
std::vector<std::uint16_t> GaussianTaps(double sigma)
{
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<double> g(static_cast<std::size_t>(2 * radius + 1));
    double total = 0;
    for (int k = -radius; k <= radius; ++k)
        total += g[static_cast<std::size_t>(k + radius)] = std::exp(-0.5 * k * k / (sigma * sigma));
    std::vector<std::uint16_t> taps;
    double running = 0;
    std::uint32_t given = 0;
    for (double v : g) {
        running += v;
        const auto upTo = static_cast<std::uint32_t>(std::lround(running / total * 256));
        taps.push_back(static_cast<std::uint16_t>(upTo - given));
        given = upTo;
    }
    return taps;
}

// sums[x] += weight * line[x] on 16-bit lanes (sums stay below 65536: the taps add up to 256).
void AddRow(std::uint16_t *sums, const std::uint8_t *line, std::size_t count, std::uint16_t weight)
{
    std::size_t x = 0;
#if defined(__SSE2__)
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= count; x += 16) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x));
        auto *s = reinterpret_cast<__m128i *>(sums + x);
        _mm_storeu_si128(s, _mm_add_epi16(_mm_loadu_si128(s), _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), w)));
        _mm_storeu_si128(s + 1, _mm_add_epi16(_mm_loadu_si128(s + 1), _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), w)));
    }
#endif
    for (; x < count; ++x)
        sums[x] = static_cast<std::uint16_t>(sums[x] + weight * line[x]);
}

// dest[i] = the taps over line[i .. i + taps - 1], rounded off their 8 fraction bits.
void AcrossTaps(const std::uint8_t *line, const std::vector<std::uint16_t> &taps, std::size_t count, std::uint8_t *dest)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    for (; i + 8 <= count; i += 8) {
        __m128i acc = half;
        for (std::size_t k = 0; k < taps.size(); ++k) {
            const __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(line + i + k)), zero);
            acc = _mm_add_epi16(acc, _mm_mullo_epi16(p, _mm_set1_epi16(static_cast<short>(taps[k]))));
        }
        const __m128i bytes = _mm_packus_epi16(_mm_srli_epi16(acc, 8), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dest + i), bytes);
    }
#endif
    for (; i < count; ++i) {
        std::uint32_t sum = 128;
        for (std::size_t k = 0; k < taps.size(); ++k)
            sum += std::uint32_t { taps[k] } * line[i + k];
        dest[i] = static_cast<std::uint8_t>(sum >> 8);
    }
}

} // namespace

void Descreen(const std::uint8_t *image, std::uint32_t width, std::uint32_t height, std::size_t pitch,
    const HalftoneMap &map, double sigma, std::uint8_t *out, std::size_t outPitch)
{
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(out + std::size_t { y } * outPitch, image + std::size_t { y } * pitch, width);
    if (width == 0 || height == 0 || !map.Any())
        return;
    const std::vector<std::uint16_t> taps = GaussianTaps(sigma);
    const int radius = static_cast<int>(taps.size() / 2);
    const std::uint32_t tile = HalftoneMap::kTile;

    std::vector<std::uint16_t> sums;
    std::vector<std::uint8_t> column; // one row of the vertical pass, edge pixels repeated beyond
    map.ForEachRun([&](std::uint32_t ty, std::uint32_t tx, std::uint32_t end) {
        const std::uint32_t y0 = std::min(height, ty * tile), y1 = std::min(height, y0 + tile);
        const std::uint32_t x0 = std::min(width, tx * tile), x1 = std::min(width, end * tile);
        if (x0 >= x1 || y0 >= y1)
            return;
        // Columns from radius before x0 to radius after x1; beyond the image's edges the
        // edge column stands in.
        const std::int64_t c0 = std::max<std::int64_t>(0, std::int64_t { x0 } - radius);
        const std::int64_t c1 = std::min<std::int64_t>(width, std::int64_t { x1 } + radius);
        const auto span = static_cast<std::size_t>(c1 - c0);
        const std::size_t lead = static_cast<std::size_t>(radius - (std::int64_t { x0 } - c0));
        const std::size_t count = x1 - x0;
        sums.resize(span);
        column.resize(count + 2 * static_cast<std::size_t>(radius) + 16);
        for (std::uint32_t y = y0; y < y1; ++y) {
            std::fill(sums.begin(), sums.end(), std::uint16_t { 0 });
            for (int k = -radius; k <= radius; ++k) {
                // Beyond the top and bottom edges the edge row stands in.
                const std::int64_t sy = std::clamp<std::int64_t>(std::int64_t { y } + k, 0, height - 1);
                AddRow(sums.data(), image + static_cast<std::size_t>(sy) * pitch + c0, span,
                    taps[static_cast<std::size_t>(k + radius)]);
            }
            std::uint8_t *padded = column.data() + lead;
            for (std::size_t i = 0; i < span; ++i)
                padded[i] = static_cast<std::uint8_t>((sums[i] + 128) >> 8);
            std::fill(column.data(), padded, padded[0]);
            std::fill(padded + span, column.data() + column.size(), padded[span - 1]);
            // column[i + k] for tap k is the pixel at x0 + i + k - radius.
            std::uint8_t *dest = out + std::size_t { y } * outPitch + x0;
            AcrossTaps(column.data(), taps, count, dest);
        }
    });
}

double DescreenSigma(std::int32_t dpi)
{
    const double perInch = dpi > 0 ? dpi : 300;
    // 0.7 of the period: smoother leaves the tone ramps of a picture behind the screen's own
    // average, less leaves some of the dots (measured on screens of 85 to 133 lines).
    return 0.7 * perInch / 85;
}

void DescreenHalved(
    const BilevelImage &image, const HalftoneMap &map, double sigma, std::uint8_t *halved, std::size_t halvedPitch)
{
    if (!map.Any())
        return;
    // The Gaussian over the two page pixels of a halved one: along each axis, taps at the
    // 2 x radius + 2 page pixels around the pair, in 256ths.
    const std::vector<std::uint16_t> single = GaussianTaps(sigma);
    const int radius = static_cast<int>(single.size() / 2);
    std::vector<std::uint16_t> taps(single.size() + 1);
    std::uint32_t running = 0, given = 0;
    for (std::size_t k = 0; k < taps.size(); ++k) {
        running += (k < single.size() ? single[k] : 0u) + (k > 0 ? single[k - 1] : 0u);
        const std::uint32_t upTo = (running + 1) / 2;
        taps[k] = static_cast<std::uint16_t>(upTo - given);
        given = upTo;
    }
    const std::int64_t width = image.width, height = image.height;
    const std::int64_t halfW = (width + 1) / 2, halfH = (height + 1) / 2;
    // The page in gray (white 255), a row past an odd edge white, as the halving counts it.
    const std::size_t grayPitch = static_cast<std::size_t>(2 * halfW);
    auto gray = std::make_unique_for_overwrite<std::uint8_t[]>(grayPitch * static_cast<std::size_t>(2 * halfH));
    ExpandBilevel(image, gray.get(), grayPitch);
    for (std::int64_t y = 0; y < 2 * halfH; ++y)
        for (std::int64_t x = (y < height ? width : 0); x < 2 * halfW; ++x)
            gray[static_cast<std::size_t>(y) * grayPitch + static_cast<std::size_t>(x)] = 255;
    const std::int64_t rows = 2 * halfH, columns = 2 * halfW;
    const std::uint32_t tile = HalftoneMap::kTile / 2; // in halved pixels

    std::vector<std::uint16_t> sums;
    std::vector<std::uint8_t> column, across;
    map.ForEachRun([&](std::uint32_t ty, std::uint32_t tx, std::uint32_t end) {
        const std::int64_t h0 = std::min<std::int64_t>(halfH, std::int64_t { ty } * tile);
        const std::int64_t h1 = std::min<std::int64_t>(halfH, h0 + tile);
        const std::int64_t w0 = std::min<std::int64_t>(halfW, std::int64_t { tx } * tile);
        const std::int64_t w1 = std::min<std::int64_t>(halfW, std::int64_t { end } * tile);
        if (w0 >= w1 || h0 >= h1)
            return;
        // Page columns 2 w0 - radius .. 2 w1 + radius, the edge column beyond the page.
        const std::int64_t c0 = std::max<std::int64_t>(0, 2 * w0 - radius);
        const std::int64_t c1 = std::min<std::int64_t>(columns, 2 * w1 + radius);
        const auto span = static_cast<std::size_t>(c1 - c0);
        const auto lead = static_cast<std::size_t>(radius - (2 * w0 - c0));
        const auto count = static_cast<std::size_t>(2 * (w1 - w0));
        sums.resize(span);
        column.resize(count + 2 * static_cast<std::size_t>(radius) + 16);
        across.resize(count);
        for (std::int64_t hy = h0; hy < h1; ++hy) {
            std::fill(sums.begin(), sums.end(), std::uint16_t { 0 });
            for (std::size_t k = 0; k < taps.size(); ++k) {
                const std::int64_t sy = std::clamp<std::int64_t>(2 * hy - radius + std::int64_t(k), 0, rows - 1);
                AddRow(sums.data(), gray.get() + static_cast<std::size_t>(sy) * grayPitch + c0, span, taps[k]);
            }
            std::uint8_t *padded = column.data() + lead;
            for (std::size_t i = 0; i < span; ++i)
                padded[i] = static_cast<std::uint8_t>((sums[i] + 128) >> 8);
            std::fill(column.data(), padded, padded[0]);
            std::fill(padded + span, column.data() + column.size(), padded[span - 1]);
            // Every page column's sum across; each halved pixel takes the one at its pair's
            // first column.
            AcrossTaps(column.data(), taps, count, across.data());
            std::uint8_t *dest = halved + static_cast<std::size_t>(hy) * halvedPitch;
            for (std::int64_t hx = w0; hx < w1; ++hx)
                dest[hx] = across[static_cast<std::size_t>(2 * (hx - w0))];
        }
    });
}
