#include "scale_to_gray.h"

#include "gray_level_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Rows are normalised (1 = white) into buffers with white padding: the bits past the width and
// two spare bytes, so every 16-bit window read stays inside the buffer and sees white there.
class NormalisedRow {
public:
    NormalisedRow(std::uint32_t width, bool whiteIsZero)
        : m_bytes((width + 7) / 8), m_tailMask(width % 8 ? static_cast<std::uint8_t>(0xFFu >> (width % 8)) : 0),
          m_invert(whiteIsZero ? 0xFF : 0x00), m_data(m_bytes + 2, 0xFF)
    {
    }
    void Fill(const std::uint8_t *packed)
    {
        for (std::size_t i = 0; i < m_bytes; ++i)
            m_data[i] = static_cast<std::uint8_t>(packed[i] ^ m_invert);
        m_data[m_bytes - 1] |= m_tailMask;
    }
    void FillWhite() { std::fill(m_data.begin(), m_data.end(), std::uint8_t{0xFF}); }
    const std::uint8_t *Data() const { return m_data.data(); }

private:
    std::size_t m_bytes;
    std::uint8_t m_tailMask;
    std::uint8_t m_invert;
    std::vector<std::uint8_t> m_data;
};

// The five pixels of columns x0 - 1 .. x0 + 3, leftmost in bit 4 (x0 >= 3).
inline unsigned Window(const std::uint8_t *row, std::uint32_t x0)
{
    const std::uint32_t c = x0 - 1;
    const unsigned v = (unsigned{row[c >> 3]} << 8) | row[(c >> 3) + 1];
    return (v >> (11 - (c & 7))) & 31u;
}

// The first window: column -1 is white.
inline unsigned FirstWindow(const std::uint8_t *row) { return 0x10u | (row[0] >> 4); }

void FilterRow(const GrayLevelTableType &table, const std::uint8_t *above, const std::uint8_t *current,
               const std::uint8_t *below, std::uint32_t width, std::uint8_t *out)
{
    auto put = [&](std::uint32_t x0, unsigned a, unsigned c, unsigned b) {
        const GrayLevelEntry &e = table[GrayLevelIndex(a, c, b)];
        const std::uint32_t n = std::min<std::uint32_t>(3, width - x0);
        std::memcpy(out + x0, e.level, n);
    };
    put(0, FirstWindow(above), FirstWindow(current), FirstWindow(below));
    std::uint32_t x0 = 3;
    // Whole groups without the tail test.
    for (; x0 + 3 <= width; x0 += 3) {
        const GrayLevelEntry &e = table[GrayLevelIndex(Window(above, x0), Window(current, x0), Window(below, x0))];
        out[x0] = e.level[0];
        out[x0 + 1] = e.level[1];
        out[x0 + 2] = e.level[2];
    }
    if (x0 < width)
        put(x0, Window(above, x0), Window(current, x0), Window(below, x0));
}

void FilterBand(const BilevelImage &image, std::uint8_t *dest, std::size_t destPitch, std::uint32_t y0,
                std::uint32_t y1)
{
    const GrayLevelTableType &table = GrayLevelTable();
    std::array<NormalisedRow, 3> rows{NormalisedRow(image.width, image.whiteIsZero),
                                      NormalisedRow(image.width, image.whiteIsZero),
                                      NormalisedRow(image.width, image.whiteIsZero)};
    auto load = [&](NormalisedRow &r, std::int64_t y) {
        if (y < 0 || y >= static_cast<std::int64_t>(image.height))
            r.FillWhite();
        else
            r.Fill(image.bits + static_cast<std::size_t>(y) * image.pitch);
    };
    // rows[k % 3] holds image row k - 1 + (index offset); rotate by index instead of copying.
    std::size_t ia = 0, ic = 1, ib = 2;
    load(rows[ia], std::int64_t{y0} - 1);
    load(rows[ic], y0);
    for (std::uint32_t y = y0; y < y1; ++y) {
        load(rows[ib], std::int64_t{y} + 1);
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
    const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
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
    std::array<std::array<std::uint8_t, 8>, 256> pixels{};
    constexpr ExpandTable()
    {
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned bit = 0; bit < 8; ++bit)
                pixels[b][bit] = (b >> (7 - bit)) & 1u ? 255 : 0;
    }
};

constexpr ExpandTable kExpand{};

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
