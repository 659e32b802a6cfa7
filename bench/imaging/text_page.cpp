/*
 * Draws a synthetic page of text and hands it to the fixture writers as a fax-coded TIFF or a gray
 * JPEG. A seeded generator first makes a small alphabet of stroke shapes, then picks words from it
 * and sets them line by line in two columns of a packed 1-bit page. Both steps draw from the same
 * generator in a fixed order, so a seed gives the same page again with the same standard library,
 * and an added or removed draw changes everything after it.
 */
#include "text_page.h"

#include "page_fixtures.h"

#include <tiffio.h>

#include <cmath>
#include <random>

namespace {

constexpr int kGlyphH = 42; // ascender to descender at about 10 pt, 300 dpi
// Rows count down from the top of the cell: x-height letters start at row 11 (30 - 19), and
// descenders use the rows from 30 on.
constexpr int kBaseline = 30;
constexpr int kXHeight = 19;

struct Glyph {
    int width = 0;
    std::vector<std::uint8_t> ink; // width x kGlyphH, 1 = black
};

// Drops a pixel outside the cell; without the test on x it would land in a neighbouring row of
// ink.
void Dot(Glyph &g, int x, int y)
{
    if (x >= 0 && x < g.width && y >= 0 && y < kGlyphH)
        g.ink[static_cast<std::size_t>(y * g.width + x)] = 1;
}

// The bottom row is exclusive, as is the right end in Bar, so a stem down to kBaseline has its
// last ink in row 29.
void Stem(Glyph &g, int x, int top, int bottom, int thick)
{
    for (int y = top; y < bottom; ++y)
        for (int t = 0; t < thick; ++t)
            Dot(g, x + t, y);
}

void Bar(Glyph &g, int left, int right, int y, int thick)
{
    for (int x = left; x < right; ++x)
        for (int t = 0; t < thick; ++t)
            Dot(g, x, y + t);
}

// Draws an elliptical ring by keeping pixels whose scaled distance from the centre is between an
// inner limit and 1. The shorter radius sets that limit: rx 5, ry 9.5 and thick 3 give 1 - 3/5 =
// 0.4, so the sides are 3 pixels thick and the top and bottom about 5.7. Both radii must be above
// zero.
void Bowl(Glyph &g, double cx, double cy, double rx, double ry, double thick)
{
    for (int y = 0; y < kGlyphH; ++y)
        for (int x = 0; x < g.width; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r <= 1.0 && r >= 1.0 - thick / std::min(rx, ry))
                Dot(g, x, y);
        }
}

std::vector<Glyph> MakeGlyphs(std::mt19937 &rng)
{
    std::vector<Glyph> glyphs;
    std::uniform_int_distribution<int> kind(0, 7), wide(13, 21);
    for (int i = 0; i < 60; ++i) {
        Glyph g;
        g.width = wide(rng);
        g.ink.assign(static_cast<std::size_t>(g.width * kGlyphH), 0);
        const int xTop = kBaseline - kXHeight;
        // Strokes end before column w, which leaves space at the right of the cell: a width of 13
        // gives w = 10, and the n-like right stem fills columns 7 to 9.
        const int w = g.width - 3;
        switch (kind(rng)) {
        case 0: // n-like
            Stem(g, 1, xTop, kBaseline, 3);
            Stem(g, w - 3, xTop + 3, kBaseline, 3);
            Bar(g, 1, w, xTop, 3);
            break;
        case 1: // o-like
            Bowl(g, w / 2.0, xTop + kXHeight / 2.0, w / 2.0, kXHeight / 2.0, 3);
            break;
        case 2: // d/b-like with ascender
            Bowl(g, w / 2.0 - 1, xTop + kXHeight / 2.0, w / 2.0 - 1, kXHeight / 2.0, 3);
            Stem(g, (i % 2) ? 1 : w - 3, 4, kBaseline, 3);
            break;
        case 3: // p/q-like with descender
            Bowl(g, w / 2.0, xTop + kXHeight / 2.0, w / 2.0 - 1, kXHeight / 2.0, 3);
            Stem(g, (i % 2) ? 1 : w - 3, xTop, kGlyphH - 2, 3);
            break;
        case 4: // t/f-like
            Stem(g, w / 2 - 1, 6, kBaseline, 3);
            Bar(g, 1, w, xTop, 2);
            break;
        case 5: // e/c-like
            Bowl(g, w / 2.0, xTop + kXHeight / 2.0, w / 2.0, kXHeight / 2.0, 2.5);
            Bar(g, 1, w, xTop + kXHeight / 2, 2);
            break;
        case 6: // capital-like
            Stem(g, 1, 5, kBaseline, 4);
            Bar(g, 1, w, 5, 3);
            Bar(g, 1, w - 3, 16, 3);
            Bar(g, 1, w, kBaseline - 3, 3);
            break;
        default: // i/l-like, narrow
            g.width = 8;
            // The width is also the row stride of ink, so the cell has to be made again after the
            // change to 8.
            g.ink.assign(static_cast<std::size_t>(g.width * kGlyphH), 0);
            Stem(g, 2, (i % 2) ? 4 : xTop, kBaseline, 3);
            // Even glyphs get a dot in rows 4 to 7 above a short stem; odd ones have one tall stem
            // from row 4.
            if (i % 2 == 0)
                Stem(g, 2, xTop - 7, xTop - 3, 3);
            break;
        }
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

} // namespace

TextPage MakeTextPage(unsigned seed)
{
    TextPage page;
    const std::size_t rowBytes = (page.width + 7) / 8;
    page.bits.assign(rowBytes * page.height, 0);
    std::mt19937 rng(seed);
    const std::vector<Glyph> glyphs = MakeGlyphs(rng);
    std::uniform_int_distribution<std::size_t> pick(0, glyphs.size() - 1);
    std::uniform_int_distribution<int> wordLength(2, 9);

    // Sets one pixel, leftmost in the high bit: x = 10 sets 0x20 in byte 1 of its row. It does not
    // check bounds, so the layout below must keep glyphs inside the margins.
    auto put = [&](int x, int y) {
        page.bits[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) / 8]
            |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    };
    const int margin = 225, gutter = 75;
    // For a 2550-wide page this is (2550 - 450 - 75) / 2 = 1012, with columns starting at 225 and
    // 1312.
    const int columnWidth = (static_cast<int>(page.width) - 2 * margin - gutter) / 2;
    const int lineSpacing = 46;
    std::uint64_t black = 0;
    for (int column = 0; column < 2; ++column) {
        const int left = margin + column * (columnWidth + gutter);
        for (int top = margin; top + kGlyphH < static_cast<int>(page.height) - margin; top += lineSpacing) {
            // Indents every seventh line; the first is the fourth line of a column, at top 363,
            // where 363 / 46 is 7.
            int x = left + ((top / lineSpacing) % 7 == 0 ? 60 : 0); // paragraph indents
            while (true) {
                const int letters = wordLength(rng);
                int wordWidth = 0;
                std::vector<std::size_t> word;
                for (int l = 0; l < letters; ++l) {
                    word.push_back(pick(rng));
                    wordWidth += glyphs[word.back()].width + 2;
                }
                // The word that does not fit is thrown away and ends the line, which leaves a
                // ragged right edge. The longest word is 9 x 23 = 207 pixels, so even an indented
                // line gets at least one.
                if (x + wordWidth > left + columnWidth)
                    break;
                for (std::size_t gi : word) {
                    const Glyph &g = glyphs[gi];
                    for (int gy = 0; gy < kGlyphH; ++gy)
                        for (int gx = 0; gx < g.width; ++gx)
                            if (g.ink[static_cast<std::size_t>(gy * g.width + gx)]) {
                                put(x + gx, top + gy);
                                // Counting here is exact because glyph cells never overlap: each
                                // starts past the last one's width, and lines are 46 rows apart
                                // for cells of 42.
                                ++black;
                            }
                    x += g.width + 2;
                }
                x += 14; // word gap
            }
        }
    }
    page.blackShare = static_cast<double>(black) / (double(page.width) * page.height);
    return page;
}

void WriteG4Tiff(const TextPage &page, const std::string &path)
{
    TiffFixture desc;
    desc.width = page.width;
    desc.height = page.height;
    // The packed rows go in as they are, since 1 means black both here and in the min-is-white
    // photometric below.
    desc.bits = page.bits;
    desc.compression = COMPRESSION_CCITTFAX4;
    desc.photometric = PHOTOMETRIC_MINISWHITE;
    desc.xResolution = desc.yResolution = 300.0F;
    desc.resolutionUnit = RESUNIT_INCH;
    WriteTiff(path, desc);
}

void WriteGrayJpeg(const TextPage &page, const std::string &path)
{
    JpegFixture desc;
    desc.width = static_cast<int>(page.width);
    desc.height = static_cast<int>(page.height);
    desc.quality = 75;
    const std::size_t rowBytes = (page.width + 7) / 8;
    desc.pixels.resize(std::size_t { page.width } * page.height);
    for (std::uint32_t y = 0; y < page.height; ++y)
        for (std::uint32_t x = 0; x < page.width; ++x)
            desc.pixels[std::size_t { y } * page.width + x]
                = (page.bits[y * rowBytes + x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
    WriteJpeg(path, desc);
}
