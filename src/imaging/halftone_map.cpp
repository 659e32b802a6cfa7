#include "halftone_map.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kTile = HalftoneMap::kTile;
// The pairs of rows sampled in each tile: six, spaced unevenly so that no screen's rows fall
// on the same phase at every one (an even spacing of eight missed every dot of a screen whose
// rows repeat every eight pixels).
constexpr std::uint32_t kPairs[] = { 0, 7, 11, 18, 23, 29 };

// A row as 64-bit words, 1 = black, the most significant bit leftmost, and a white word after
// the last so that every pixel has a right-hand neighbour.
class BlackRow {
public:
    explicit BlackRow(std::uint32_t width)
        : m_words((width + 63) / 64)
        , m_width(width)
        , m_data(m_words + 1, 0)
    {
    }
    template <typename Bit> void Fill(Bit black)
    {
        std::fill(m_data.begin(), m_data.end(), 0);
        for (std::uint32_t x = 0; x < m_width; ++x)
            if (black(x))
                m_data[x / 64] |= std::uint64_t { 1 } << (63 - x % 64);
    }
    void FillPacked(const std::uint8_t *packed, bool whiteIsZero)
    {
        const std::size_t bytes = (m_width + 7) / 8;
        std::uint8_t staged[8];
        for (std::size_t w = 0; w < m_words; ++w) {
            const std::size_t at = w * 8;
            const std::size_t n = std::min<std::size_t>(8, bytes - at);
            std::memset(staged, whiteIsZero ? 0x00 : 0xFF, 8);
            std::memcpy(staged, packed + at, n);
            std::uint64_t v;
            std::memcpy(&v, staged, 8);
            v = __builtin_bswap64(v);
            m_data[w] = whiteIsZero ? v : ~v;
        }
        // Pad bits after the last pixel are white.
        if (m_width % 64)
            m_data[m_words - 1] &= ~(~std::uint64_t { 0 } >> (m_width % 64));
    }
    std::size_t Words() const { return m_words; }
    const std::uint64_t *Data() const { return m_data.data(); }

private:
    std::size_t m_words;
    std::uint32_t m_width;
    std::vector<std::uint64_t> m_data;
};

// Four population counts a word: with the processor's own instruction where it has one.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
void CountPair(const BlackRow &top, const BlackRow &bottom, std::uint32_t tileRow, std::uint32_t columns,
    std::uint32_t width, std::vector<HalftoneTileCounts> &counts)
{
    const std::uint64_t *a = top.Data();
    const std::uint64_t *b = bottom.Data();
    HalftoneTileCounts *row = counts.data() + std::size_t { tileRow } * columns;
    for (std::size_t w = 0; w < top.Words(); ++w) {
        const std::uint64_t ar = (a[w] << 1) | (a[w + 1] >> 63); // right-hand neighbours
        const std::uint64_t br = (b[w] << 1) | (b[w + 1] >> 63);
        const std::uint64_t across = a[w] ^ ar;
        const std::uint64_t down = a[w] ^ b[w];
        // 2 x 2 windows: an odd number of black pixels, and whether any two are black.
        const std::uint64_t odd = a[w] ^ ar ^ b[w] ^ br;
        const std::uint64_t pair = (a[w] & ar) | (b[w] & br) | ((a[w] | ar) & (b[w] | br));
        const std::uint64_t one = odd & ~pair, three = odd & pair;
        for (unsigned half = 0; half < 2; ++half) {
            const std::uint32_t column = static_cast<std::uint32_t>(w * 2 + half);
            if (column >= columns)
                break;
            const unsigned shift = half ? 0 : 32;
            const auto bits = [&](std::uint64_t m) {
                return static_cast<std::uint32_t>(__builtin_popcountll((m >> shift) & 0xFFFFFFFFu));
            };
            HalftoneTileCounts &c = row[column];
            c.across += bits(across);
            c.down += bits(down);
            c.outerCorners += bits(one);
            c.innerCorners += bits(three);
            c.samples += std::min(kTile, width - column * kTile);
        }
    }
}

template <typename FillRow>
std::vector<HalftoneTileCounts> Count(
    std::uint32_t width, std::uint32_t height, std::uint32_t &columns, std::uint32_t &rows, FillRow fill)
{
    columns = (width + kTile - 1) / kTile;
    rows = (height + kTile - 1) / kTile;
    std::vector<HalftoneTileCounts> counts(std::size_t { columns } * rows);
    BlackRow top(width), bottom(width);
    for (std::uint32_t y0 = 0; y0 < height; y0 += kTile)
        for (const std::uint32_t offset : kPairs) {
            const std::uint32_t y = y0 + offset;
            if (y + 1 >= height)
                break;
            fill(top, y);
            fill(bottom, y + 1);
            CountPair(top, bottom, y / kTile, columns, width, counts);
        }
    return counts;
}

// A tile's counts against the screens' signs, as shares of the pixels sampled. Screens of
// 85 to 133 lines per inch at 300 dpi change colour every 2 to 6 pixels both ways in the mid
// tones, and their dots (holes in the shadows) give a surplus of outer (inner) corners of 8 %
// and more down to tones of about 5 %; on a page of dense text no tile reached 13 % of
// changes down the columns or 6 % of surplus corners (strokes are taller than wide, and a
// stroke's corners pair up).
struct Shares {
    double changes; // along the rows or down the columns, whichever is fewer
    double busiest; // the same, whichever is more
    double dots; // surplus of outer or inner corners
};

Shares SharesOf(const HalftoneTileCounts &c)
{
    if (c.samples == 0)
        return { 0, 0, 0 };
    const double n = c.samples;
    return { std::min(c.across, c.down) / n, std::max(c.across, c.down) / n,
        std::abs(double(c.outerCorners) - double(c.innerCorners)) / n };
}

bool LooksScreened(const Shares &s)
{
    return s.dots >= 0.08 || s.changes >= 0.16;
}

// The lightest (and darkest) tones of a screen: so few dots that the sampled rows may meet
// none. Such a tile (or paper with next to nothing on it) is taken beside a screened one; a
// tile of text is not nearly empty, its strokes change colour often along the rows.
bool NearlyEmpty(const Shares &s)
{
    return s.busiest < 0.04;
}

HalftoneMap Judge(const std::vector<HalftoneTileCounts> &counts, std::uint32_t columns, std::uint32_t rows)
{
    HalftoneMap map;
    map.columns = columns;
    map.rows = rows;
    std::vector<Shares> shares(counts.size());
    std::vector<std::uint8_t> raw(counts.size());
    bool any = false;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        shares[i] = SharesOf(counts[i]);
        raw[i] = LooksScreened(shares[i]) ? 1 : 0;
        any = any || raw[i];
    }
    map.tiles.assign(raw.size(), 0);
    if (!any)
        return map; // most pages: text and line art
    const auto neighbours = [&](const std::vector<std::uint8_t> &of, std::uint32_t cx, std::uint32_t cy) {
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::int64_t x = std::int64_t { cx } + dx, y = std::int64_t { cy } + dy;
                if ((dx || dy) && x >= 0 && y >= 0 && x < columns && y < rows)
                    n += of[static_cast<std::size_t>(y) * columns + static_cast<std::size_t>(x)];
            }
        return n;
    };
    // A picture is many tiles: a lone tile that looks screened is a dense spot of text or line
    // art.
    std::vector<std::uint8_t> kept(raw.size());
    any = false;
    for (std::uint32_t y = 0; y < rows; ++y)
        for (std::uint32_t x = 0; x < columns; ++x) {
            const std::size_t i = std::size_t { y } * columns + x;
            kept[i] = raw[i] && neighbours(raw, x, y) >= 2 ? 1 : 0;
            any = any || kept[i];
        }
    if (!any)
        return map;
    // A tile amid screened ones is the picture at an extreme tone, and a nearly empty one
    // beside one (two steps out) is its lightest or darkest part, or paper.
    map.tiles = kept;
    for (int step = 0; step < 2; ++step) {
        const std::vector<std::uint8_t> before = map.tiles;
        for (std::uint32_t y = 0; y < rows; ++y)
            for (std::uint32_t x = 0; x < columns; ++x) {
                const std::size_t i = std::size_t { y } * columns + x;
                const int n = neighbours(before, x, y);
                if (n >= 5 || (n >= 1 && NearlyEmpty(shares[i])))
                    map.tiles[i] = 1;
            }
    }
    return map;
}

} // namespace

bool HalftoneMap::Any() const
{
    return std::any_of(tiles.begin(), tiles.end(), [](std::uint8_t t) { return t != 0; });
}

std::vector<HalftoneTileCounts> CountHalftoneTiles(
    const BilevelImage &image, std::uint32_t &columns, std::uint32_t &rows)
{
    return Count(image.width, image.height, columns, rows, [&](BlackRow &row, std::uint32_t y) {
        row.FillPacked(image.bits + std::size_t { y } * image.pitch, image.whiteIsZero);
    });
}

HalftoneMap FindHalftones(const BilevelImage &image)
{
    std::uint32_t columns = 0, rows = 0;
    const auto counts = CountHalftoneTiles(image, columns, rows);
    return Judge(counts, columns, rows);
}

HalftoneMap FindHalftones(const std::uint8_t *gray, std::uint32_t width, std::uint32_t height, std::size_t pitch)
{
    std::uint32_t columns = 0, rows = 0;
    const auto counts = Count(width, height, columns, rows, [&](BlackRow &row, std::uint32_t y) {
        const std::uint8_t *line = gray + std::size_t { y } * pitch;
        row.Fill([&](std::uint32_t x) { return line[x] < 128; });
    });
    return Judge(counts, columns, rows);
}
