#include "bilevel_halve.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Rows copied with 1 = white and white after the last pixel, to a whole number of 16 bytes.
class WhiteRow {
public:
    WhiteRow(std::uint32_t width, bool whiteIsZero)
        : m_bytes((width + 7) / 8)
        , m_tailMask(width % 8 ? static_cast<std::uint8_t>(0xFFu >> (width % 8)) : 0)
        , m_invert(whiteIsZero ? 0xFF : 0x00)
        , m_data((m_bytes + 15) / 16 * 16, 0xFF)
    {
    }
    void Fill(const std::uint8_t *packed)
    {
        for (std::size_t i = 0; i < m_bytes; ++i)
            m_data[i] = static_cast<std::uint8_t>(packed[i] ^ m_invert);
        m_data[m_bytes - 1] |= m_tailMask;
    }
    void FillWhite() { std::fill(m_data.begin(), m_data.end(), std::uint8_t { 0xFF }); }
    const std::uint8_t *Data() const { return m_data.data(); }
    std::size_t Size() const { return m_data.size(); }

private:
    std::size_t m_bytes;
    std::uint8_t m_tailMask;
    std::uint8_t m_invert;
    std::vector<std::uint8_t> m_data;
};

// Four output pixels of each byte pair: the white pixels of pixel pairs 0-3 (most significant
// bits first) of the two rows added up, 0 to 4 each.
// `invert` 0xFF turns the file's bits (1 = black) to 1 = white.
void HalveBytes(
    const std::uint8_t *top, const std::uint8_t *bottom, std::size_t bytes, std::uint8_t invert, std::uint8_t *out)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i flip = _mm_set1_epi8(static_cast<char>(invert));
    const __m128i m55 = _mm_set1_epi8(0x55), m33 = _mm_set1_epi8(0x33), m0f = _mm_set1_epi8(0x0F);
    const __m128i four = _mm_set1_epi8(4), mc0 = _mm_set1_epi8(static_cast<char>(0xC0));
    // Levels of counts 0-4 without a table: count x 64 kept in the byte, and 255 for four.
    const auto levels
        = [&](__m128i n) { return _mm_or_si128(_mm_and_si128(_mm_slli_epi16(n, 6), mc0), _mm_cmpeq_epi8(n, four)); };
    for (; i + 16 <= bytes; i += 16) {
        const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(top + i)), flip);
        const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(bottom + i)), flip);
        // Pixel pairs counted in two-bit fields, then the two rows added in nibbles.
        const __m128i pa = _mm_add_epi8(_mm_and_si128(a, m55), _mm_and_si128(_mm_srli_epi16(a, 1), m55));
        const __m128i pb = _mm_add_epi8(_mm_and_si128(b, m55), _mm_and_si128(_mm_srli_epi16(b, 1), m55));
        const __m128i odd = _mm_add_epi8(_mm_and_si128(pa, m33), _mm_and_si128(pb, m33)); // pairs 1, 3
        const __m128i even = _mm_add_epi8(
            _mm_and_si128(_mm_srli_epi16(pa, 2), m33), _mm_and_si128(_mm_srli_epi16(pb, 2), m33)); // pairs 0, 2
        const __m128i p0 = levels(_mm_and_si128(_mm_srli_epi16(even, 4), m0f));
        const __m128i p1 = levels(_mm_and_si128(_mm_srli_epi16(odd, 4), m0f));
        const __m128i p2 = levels(_mm_and_si128(even, m0f));
        const __m128i p3 = levels(_mm_and_si128(odd, m0f));
        const __m128i lo01 = _mm_unpacklo_epi8(p0, p1), lo23 = _mm_unpacklo_epi8(p2, p3);
        const __m128i hi01 = _mm_unpackhi_epi8(p0, p1), hi23 = _mm_unpackhi_epi8(p2, p3);
        auto *o = reinterpret_cast<__m128i *>(out + 4 * i);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(lo01, lo23));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(lo01, lo23));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(hi01, hi23));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(hi01, hi23));
    }
#endif
    for (; i < bytes; ++i)
        for (unsigned pair = 0; pair < 4; ++pair) {
            const unsigned shift = 6 - 2 * pair;
            const unsigned a = ((top[i] ^ invert) >> shift) & 3u, b = ((bottom[i] ^ invert) >> shift) & 3u;
            const unsigned n = (a & 1u) + (a >> 1) + (b & 1u) + (b >> 1);
            out[4 * i + pair] = kHalfLevels[n];
        }
}

} // namespace

void HalveBilevel(const BilevelImage &image, std::uint8_t *dest, std::size_t destPitch)
{
    if (image.width == 0 || image.height == 0)
        return;
    const std::uint32_t outWidth = (image.width + 1) / 2;
    const std::uint8_t invert = image.whiteIsZero ? 0xFF : 0x00;
    // Whole 16-byte blocks of 128 pixels are read from the file's rows as they are (each gives
    // 64 output pixels); the rest of a row, with the padding bits, from normalised copies.
    const std::size_t direct = std::size_t { image.width } / 128 * 16;
    const std::uint32_t restWidth = image.width - static_cast<std::uint32_t>(direct * 8);
    WhiteRow top(std::max(restWidth, 1u), image.whiteIsZero), bottom(std::max(restWidth, 1u), image.whiteIsZero);
    std::vector<std::uint8_t> row(top.Size() * 4);
    for (std::uint32_t y = 0; y + 1 < image.height; y += 2) {
        const std::uint8_t *a = image.bits + static_cast<std::size_t>(y) * image.pitch;
        const std::uint8_t *b = a + image.pitch;
        std::uint8_t *out = dest + static_cast<std::size_t>(y / 2) * destPitch;
        HalveBytes(a, b, direct, invert, out);
        if (restWidth == 0)
            continue;
        top.Fill(a + direct);
        bottom.Fill(b + direct);
        HalveBytes(top.Data(), bottom.Data(), top.Size(), 0x00, row.data());
        std::memcpy(out + 4 * direct, row.data(), outWidth - 4 * direct);
    }
    if (image.height % 2) {
        // The last row of an odd height, over a white one.
        WhiteRow last(image.width, image.whiteIsZero), white(image.width, image.whiteIsZero);
        last.Fill(image.bits + static_cast<std::size_t>(image.height - 1) * image.pitch);
        white.FillWhite();
        std::vector<std::uint8_t> whole(last.Size() * 4);
        HalveBytes(last.Data(), white.Data(), last.Size(), 0x00, whole.data());
        std::memcpy(dest + static_cast<std::size_t>(image.height / 2) * destPitch, whole.data(), outWidth);
    }
}
