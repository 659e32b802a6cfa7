#include "scale_to_gray.h"

#include "gray_level_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Rows are normalised (1 = white) into buffers with white on both sides: one byte before
// column 0 (so column -1 is white) and, after the last pixel, white pad bits and spare bytes,
// so every window read stays inside the buffer and sees white beyond the image.
class NormalisedRow {
public:
    static constexpr std::size_t kLead = 1;
    static constexpr std::size_t kTail = 16;

    NormalisedRow(std::uint32_t width, bool whiteIsZero)
        : m_bytes((width + 7) / 8)
        , m_tailMask(width % 8 ? static_cast<std::uint8_t>(0xFFu >> (width % 8)) : 0)
        , m_invert(whiteIsZero ? 0xFF : 0x00)
        , m_data(kLead + m_bytes + kTail, 0xFF)
    {
    }
    void Fill(const std::uint8_t *packed)
    {
        std::uint8_t *row = m_data.data() + kLead;
        for (std::size_t i = 0; i < m_bytes; ++i)
            row[i] = static_cast<std::uint8_t>(packed[i] ^ m_invert);
        row[m_bytes - 1] |= m_tailMask;
    }
    void FillWhite() { std::fill(m_data.begin(), m_data.end(), std::uint8_t { 0xFF }); }
    /// The lead byte; image column x is bit x + 8 counted from the most significant bit.
    const std::uint8_t *Data() const { return m_data.data(); }

private:
    std::size_t m_bytes;
    std::uint8_t m_tailMask;
    std::uint8_t m_invert;
    std::vector<std::uint8_t> m_data;
};

// The five pixels of columns x0 - 1 .. x0 + 3, leftmost in bit 4: a 16-bit big-endian read at
// the byte holding column x0 - 1.
inline unsigned Window(const std::uint8_t *row, std::uint32_t x0)
{
    const std::uint32_t p = x0 + 7; // bit of column x0 - 1 in the buffer
    const unsigned v = (unsigned { row[p >> 3] } << 8) | row[(p >> 3) + 1];
    return (v >> (11 - (p & 7))) & 31u;
}

inline std::uint64_t Load64(const std::uint8_t *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v); // big-endian: column order from the most significant bit
}

// The 26 bits that eight groups of 24 columns read (columns x0 - 1 .. x0 + 24), as they sit
// in the 64-bit word loaded at byte 3k of the buffer (x0 = 24k): bits 7 to 32 from the top.
constexpr std::uint64_t kBlockMask = (~std::uint64_t { 0 } >> 7) & ~(~std::uint64_t { 0 } >> 33);

void FilterRow(const GrayLevelTableType &table, const std::uint8_t *above, const std::uint8_t *current,
    const std::uint8_t *below, std::uint32_t width, std::uint8_t *out)
{
    std::uint32_t x0 = 0;
    // Blocks of 24 columns: eight groups whose windows come from one 64-bit word per row.
    for (; x0 + 24 <= width; x0 += 24) {
        const std::size_t at = x0 / 8; // 3k: the byte holding column x0 - 1
        const std::uint64_t a = Load64(above + at);
        const std::uint64_t c = Load64(current + at);
        const std::uint64_t b = Load64(below + at);
        if ((a & c & b & kBlockMask) == kBlockMask) {
            std::memset(out + x0, 255, 24); // all white: every level is 255
            continue;
        }
        // Window g starts at bit 7 + 3g. The index is assembled in one word: the three rows'
        // windows shifted into place side by side.
        // Each group is stored with one 4-byte write whose spare byte the next group overwrites;
        // the last group of the block writes its three bytes only.
        for (unsigned g = 0; g < 7; ++g) {
            const unsigned shift = 52 - 3 * g;
            const std::size_t index = (((a >> shift) & 31u) << 10) | (((c >> shift) & 31u) << 5) | ((b >> shift) & 31u);
            std::memcpy(out + x0 + 3 * g, table[index].level, 4);
        }
        const std::size_t last = (((a >> 31) & 31u) << 10) | (((c >> 31) & 31u) << 5) | ((b >> 31) & 31u);
        std::memcpy(out + x0 + 21, table[last].level, 3);
    }
    for (; x0 < width; x0 += 3) {
        const GrayLevelEntry &e = table[GrayLevelIndex(Window(above, x0), Window(current, x0), Window(below, x0))];
        std::memcpy(out + x0, e.level, std::min<std::uint32_t>(3, width - x0));
    }
}

void FilterBand(
    const BilevelImage &image, std::uint8_t *dest, std::size_t destPitch, std::uint32_t y0, std::uint32_t y1)
{
    const GrayLevelTableType &table = GrayLevelTable();
    std::array<NormalisedRow, 3> rows { NormalisedRow(image.width, image.whiteIsZero),
        NormalisedRow(image.width, image.whiteIsZero), NormalisedRow(image.width, image.whiteIsZero) };
    auto load = [&](NormalisedRow &r, std::int64_t y) {
        if (y < 0 || y >= static_cast<std::int64_t>(image.height))
            r.FillWhite();
        else
            r.Fill(image.bits + static_cast<std::size_t>(y) * image.pitch);
    };
    // Three buffers in turn for the rows above, at and below y.
    std::size_t ia = 0, ic = 1, ib = 2;
    load(rows[ia], std::int64_t { y0 } - 1);
    load(rows[ic], y0);
    for (std::uint32_t y = y0; y < y1; ++y) {
        load(rows[ib], std::int64_t { y } + 1);
        FilterRow(table, rows[ia].Data(), rows[ic].Data(), rows[ib].Data(), image.width,
            dest + static_cast<std::size_t>(y) * destPitch);
        const std::size_t oldAbove = ia;
        ia = ic;
        ic = ib;
        ib = oldAbove;
    }
}

// Below this many pixels one thread is quicker than starting others.
constexpr std::uint64_t kPixelsPerThread = 2'000'000;
constexpr unsigned kMaxThreads = 4;

} // namespace

void ScaleToGray(const BilevelImage &image, std::uint8_t *dest, std::size_t destPitch)
{
    if (image.width == 0 || image.height == 0)
        return;
    const std::uint64_t pixels = std::uint64_t { image.width } * image.height;
    unsigned threads = static_cast<unsigned>(std::min<std::uint64_t>(pixels / kPixelsPerThread, kMaxThreads));
    threads = std::min(threads, std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min<unsigned>(threads, image.height);
    if (threads <= 1) {
        FilterBand(image, dest, destPitch, 0, image.height);
        return;
    }
    // Bands of whole rows: each reads its neighbours' edge rows but writes only its own.
    std::vector<std::thread> workers;
    const std::uint32_t band = (image.height + threads - 1) / threads;
    std::uint32_t y = band; // the first band runs on this thread
    try {
        for (; y < image.height; y += band) {
            const std::uint32_t end = std::min(image.height, y + band);
            workers.emplace_back(FilterBand, std::cref(image), dest, destPitch, y, end);
        }
    } catch (...) {
        // No thread to be had: the rest is done here.
        FilterBand(image, dest, destPitch, y, image.height);
    }
    FilterBand(image, dest, destPitch, 0, std::min(image.height, band));
    for (auto &w : workers)
        w.join();
}

namespace {

struct ExpandTable {
    std::array<std::array<std::uint8_t, 8>, 256> pixels {};
    constexpr ExpandTable()
    {
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned bit = 0; bit < 8; ++bit)
                pixels[b][bit] = (b >> (7 - bit)) & 1u ? 255 : 0;
    }
};

constexpr ExpandTable kExpand {};

} // namespace

void ExpandBilevel(const BilevelImage &image, std::uint8_t *dest, std::size_t destPitch)
{
    const std::uint8_t invert = image.whiteIsZero ? 0xFF : 0x00;
    const std::uint32_t whole = image.width / 8;
    const std::uint32_t rest = image.width % 8;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t *in = image.bits + static_cast<std::size_t>(y) * image.pitch;
        std::uint8_t *out = dest + static_cast<std::size_t>(y) * destPitch;
        for (std::uint32_t i = 0; i < whole; ++i)
            std::memcpy(out + 8 * i, kExpand.pixels[in[i] ^ invert].data(), 8);
        if (rest)
            std::memcpy(out + 8 * whole, kExpand.pixels[in[whole] ^ invert].data(), rest);
    }
}
