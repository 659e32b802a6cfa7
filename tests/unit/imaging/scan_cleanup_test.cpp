/*
 * Checks the scan cleanup functions on small drawn pictures and on generated pages of text-like
 * shapes. Plane turns a picture into an InkPlane, the function under test runs on it, and Rows
 * turns the result back so that whole pictures are compared. Page-level decisions need realistic
 * statistics, so TextPage builds a page with a chosen kind of damage. MeasureScan reduces that
 * page to numbers, from which the cleanup choice and the resolution estimate are then made.
 */
#include "ink_plane.h"
#include "scan_cleanup.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Rows of '#' (ink) and '.' (paper).
InkPlane Plane(const std::vector<std::string> &rows)
{
    // The width comes from the first row alone and the pixels are appended row after row, so all
    // rows must have the same length, or every later row would be shifted.
    InkPlane p;
    p.height = static_cast<std::int32_t>(rows.size());
    p.width = rows.empty() ? 0 : static_cast<std::int32_t>(rows[0].size());
    for (const auto &r : rows)
        for (char c : r)
            p.ink.push_back(c == '#' ? 1 : 0);
    return p;
}

// The inverse of Plane. Comparing strings makes a failed test print both pictures.
std::vector<std::string> Rows(const InkPlane &p)
{
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < p.height; ++y) {
        std::string r;
        for (std::int32_t x = 0; x < p.width; ++x)
            r += p.At(x, y) ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

// `median` and `despeckled` are two separate results from the same `in`; neither filter runs on
// the other's output.
struct FilterCase {
    const char *name;
    std::vector<std::string> in;
    std::vector<std::string> median;
    std::vector<std::string> despeckled; ///< RemoveSpecks(10 pixels, ring 2)
};

// The median keeps ink where at least 5 of the 9 pixels around and including the place are ink. In
// the first picture the hole sees 8 and fills, while the stroke's top left corner sees 3 and goes.
// Speck removal only takes ink away, so it leaves that hole open. In the third picture the dot is
// one empty column from the letter, within the ring of 2. The last shows that the area limit is
// exclusive: 10 pixels are kept at a limit of 10.
const FilterCase kFilterCases[] = {
    { "a stray pixel goes, a hole in a stroke fills",
        { ".#.....", ".......", ".......", "..####.", "..#.##.", "..####.", "......." },
        { ".......", ".......", ".......", "...##..", "..####.", "...##..", "......." },
        { ".......", ".......", ".......", "..####.", "..#.##.", "..####.", "......." } },
    { "a 3x3 speck outlives the median but not the speck removal", { "......", ".###..", ".###..", ".###..", "......" },
        { "......", "..#...", ".###..", "..#...", "......" }, { "......", "......", "......", "......", "......" } },
    { "a speck next to a letter is not isolated: kept", { "#####...", "#####.#.", "#####...", "#####...", "........" },
        { ".###....", "#####...", "#####...", ".###....", "........" },
        { "#####...", "#####.#.", "#####...", "#####...", "........" } },
    { "a blob of 10 pixels is no speck; on the page border outside counts as paper", { "#####", "#####", "....." },
        { ".###.", ".###.", "....." }, { "#####", "#####", "....." } },
};

} // namespace

TEST(ScanCleanup, FiltersKeepAndRemoveWhatTheyShould)
{
    for (const auto &c : kFilterCases) {
        SCOPED_TRACE(c.name);
        InkPlane m = Plane(c.in);
        // Counted before the filter runs, because MedianFilter3x3 changes the plane in place.
        const std::size_t predicted = MedianChanges3x3(m);
        EXPECT_EQ(MedianFilter3x3(m), predicted);
        EXPECT_EQ(Rows(m), c.median);
        InkPlane s = Plane(c.in);
        RemoveSpecks(s, 10, 2);
        EXPECT_EQ(Rows(s), c.despeckled);
    }
}

TEST(ScanCleanup, GrayMeanAveragesTheNineAroundEachPixel)
{
    // Ink count 0..9 becomes 255 - 255 n / 9, rounded; outside the page is paper.
    const InkPlane p = Plane({ "#..", "##.", "..." });
    // A stride of 4 for 3 columns leaves one padding byte a row. The top left pixel has 3 ink
    // pixels around it, 255 - 85 = 170; the top right has 1, 255 - 28.3 = 227 rounded.
    const auto gray = GrayMean3x3(p, 4);
    ASSERT_EQ(gray.size(), 12u);
    const std::vector<std::uint8_t> expected = { 170, 170, 227, 170, 170, 227, 198, 198, 227 };
    std::vector<std::uint8_t> got;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            got.push_back(gray[std::size_t(y) * 4 + std::size_t(x)]);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(gray[3], 255); // row padding is paper
}

TEST(ScanCleanup, BitsRoundTripEitherPolarityAndPadding)
{
    // 11 pixels a row in 2-byte rows: the last 5 bits of each row are padding.
    const std::vector<std::string> rows = { "#..#.###..#", ".##.#...##." };
    for (bool oneIsInk : { true, false }) {
        SCOPED_TRACE(oneIsInk);
        const InkPlane p = Plane(rows);
        const auto bits = InkToBits(p, 4, oneIsInk);
        ASSERT_EQ(bits.size(), 8u);
        // The leftmost pixel is the highest bit: "#..#.###" is 10010111, 0x97, and its complement
        // is 0x68. The remaining "..#" fills the top three bits of the second byte.
        EXPECT_EQ(bits[0], oneIsInk ? 0x97 : 0x68);
        EXPECT_EQ(bits[1] & 0xe0, oneIsInk ? 0x20 : 0xc0);
        EXPECT_EQ(bits[1] & 0x1f, oneIsInk ? 0 : 0x1f); // padding is paper
        EXPECT_EQ(Rows(InkFromBits(bits.data(), 11, 2, 4, oneIsInk)), rows);
    }
}

TEST(ScanCleanup, FindBlobsJoinsDiagonalsAndMarksOnlySmallIsolatedOnes)
{
    // The checks go by index, so they also rely on the order of the blobs: the diagonal first, the
    // bar at the bottom last.
    const InkPlane p = Plane({ "#.......#", ".#.......", "..#......", ".........", ".........", "....#####" });
    const auto blobs = FindBlobs(p, 4, 2);
    ASSERT_EQ(blobs.size(), 3u);
    EXPECT_EQ(blobs[0].area, 3u); // the diagonal is one blob
    EXPECT_EQ((std::vector<std::int32_t> { blobs[0].x, blobs[0].y, blobs[0].width, blobs[0].height }),
        (std::vector<std::int32_t> { 0, 0, 3, 3 }));
    EXPECT_TRUE(blobs[0].isolated);
    EXPECT_TRUE(blobs[1].isolated);
    EXPECT_FALSE(blobs[2].isolated); // 5 pixels: not small
}

// A page of letter-like blobs (h pixels high, 0.6 h wide, 1.5 h apart) with damage: `pepper`
// flips that share of the pixels anywhere, `ragged` that share of the pixels on stroke edges,
// and `specks` squares of `speck` pixels land anywhere.
InkPlane TextPage(int h, double pepper, int speck, int specks, unsigned seed, double ragged = 0)
{
    InkPlane p;
    p.width = 1200;
    p.height = 900;
    p.ink.assign(std::size_t(p.width) * std::size_t(p.height), 0);
    // At h = 30 a letter is 18 wide, and letters start every 33 columns and every 60 rows. Each is
    // one connected shape with 3-pixel strokes on the left, top and right, open at the bottom.
    const int w = h * 6 / 10;
    for (int y0 = 20; y0 + h < p.height - 20; y0 += 2 * h)
        for (int x0 = 20; x0 + w < p.width - 20; x0 += w + h / 2)
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    p.ink[std::size_t(y) * 1200 + std::size_t(x)]
                        = (x - x0 < 3 || y - y0 < 3 || x0 + w - x <= 3) ? 1 : 0;
    std::mt19937 rnd(seed);
    std::uniform_real_distribution<double> u(0, 1);
    // Edges are judged on this undamaged copy. Judged on `p`, a pixel just flipped would turn its
    // neighbours into edges and the damage would spread.
    const InkPlane clean = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const auto v = clean.At(x, y);
            const bool edge = clean.At(x - 1, y) != v || clean.At(x + 1, y) != v || clean.At(x, y - 1) != v
                || clean.At(x, y + 1) != v;
            // The second number is drawn only for edge pixels that `pepper` did not flip, so
            // changing either share also changes the random sequence for the rest of the page.
            if (u(rnd) < pepper || (edge && u(rnd) < ragged))
                p.ink[std::size_t(y) * 1200 + std::size_t(x)] ^= 1;
        }
    for (int k = 0; k < specks; ++k) {
        // The start is at most the page size less `speck`, so the square stays inside the page.
        // Squares may overlap letters or each other, which leaves fewer separate specks than
        // `specks`.
        const int x = static_cast<int>(u(rnd) * (p.width - speck)), y = static_cast<int>(u(rnd) * (p.height - speck));
        for (int dy = 0; dy < speck; ++dy)
            for (int dx = 0; dx < speck; ++dx)
                p.ink[std::size_t(y + dy) * 1200 + std::size_t(x + dx)] = 1;
    }
    return p;
}

TEST(ScanCleanup, ChoosesPerPageFromItsOwnNoise)
{
    struct Case {
        const char *name;
        InkPlane page;
        bool smooth;
        bool specks;
    };
    // The page is 1.08 megapixels, so 800 specks are at most about 740 per megapixel and 5 specks
    // under 5. No case expects both cleanups at once.
    const Case cases[] = {
        { "clean text: nothing", TextPage(30, 0, 0, 0, 1), false, false },
        { "ragged edges and stray pixels on the paper: smoothed", TextPage(30, 0.001, 0, 0, 2, 0.4), true, false },
        { "ragged edges only (thin, broken strokes): nothing", TextPage(30, 0, 0, 0, 6, 0.4), false, false },
        { "3x3 specks: removed", TextPage(30, 0, 3, 800, 3), false, true },
        { "single-pixel specks: removed", TextPage(30, 0, 1, 800, 4), false, true },
        { "a few specks only: nothing", TextPage(30, 0, 3, 5, 5), false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScanMeasures m = MeasureScan(c.page, 300);
        const ScanCleanup choice = ChooseCleanup(m, 300);
        EXPECT_EQ(choice.smooth, c.smooth) << m.medianChangesPerInk;
        EXPECT_EQ(choice.removeSpecks, c.specks) << m.specksPerMegapixel;
    }
}

TEST(ScanCleanup, ResolutionFromTextHeight)
{
    struct Case {
        int letterHeight;
        std::int32_t dpi;
    };
    for (const Case c : { Case { 18, 300 }, Case { 9, 150 }, Case { 12, 200 }, Case { 36, 600 } }) {
        SCOPED_TRACE(c.letterHeight);
        // Resolution 0 stands for unknown here. The expected values are proportional to the
        // height, with 18 pixels at 300 dpi: 12 x 300 / 18 = 200.
        const ScanMeasures m = MeasureScan(TextPage(c.letterHeight, 0, 0, 0, 7), 0);
        EXPECT_EQ(m.textHeight, c.letterHeight);
        EXPECT_EQ(EstimateDpiFromTextHeight(m.textHeight), c.dpi);
    }
    EXPECT_EQ(EstimateDpiFromTextHeight(0), 300); // no text: the usual resolution
}

TEST(ScanCleanup, SpeckSizeFollowsTheResolution)
{
    // The area grows with the square of the resolution: twice 300 gives 4 x 10 = 40, and half
    // gives 2.5, taken up to 3. At 72 the formula gives under 1, but the result stays at 2. An
    // unknown resolution counts as 300.
    EXPECT_EQ(SpeckAreaAt(300), 10u);
    EXPECT_EQ(SpeckAreaAt(0), 10u);
    EXPECT_EQ(SpeckAreaAt(600), 40u);
    EXPECT_EQ(SpeckAreaAt(150), 3u);
    EXPECT_EQ(SpeckAreaAt(72), 2u);
}

TEST(ScanCleanup, ScaledInkKeepsDotsAndBlocksAtTheirPlaces)
{
    struct Case {
        const char *name;
        std::vector<std::string> in;
        double factor;
        std::vector<std::string> out;
    };
    // At factor 2 pixel (x, y) covers columns 2x and 2x + 1 and the same rows, so strokes that
    // touch diagonally still touch.
    const Case cases[] = {
        { "a pixel doubled is a 2x2 block", { "...", ".#.", "..." }, 2.0,
            { "......", "......", "..##..", "..##..", "......", "......" } },
        { "a stroke doubled stays one stroke", { "#..", ".#.", "..#" }, 2.0,
            { "##....", "##....", "..##..", "..##..", "....##", "....##" } },
        { "half size keeps a solid block", { "####", "####", "####", "####" }, 0.5, { "##", "##" } },
        { "a dot at one and a half is kept, in its corner", { "#.", ".." }, 1.5, { "#..", "...", "..." } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rows(ScaledInk(Plane(c.in), c.factor)), c.out);
    }
}

TEST(ScanCleanup, OnlyLowResolutionPagesAreReadEnlarged)
{
    // The enlarged pages come out at 225 dpi: 225 / 150 = 1.5 and 225 / 100 = 2.25. At 200 the
    // same ratio would be 1.125, but the page is left at its size.
    EXPECT_DOUBLE_EQ(UpscaleFactor(150), 1.5);
    EXPECT_DOUBLE_EQ(UpscaleFactor(100), 2.25);
    EXPECT_DOUBLE_EQ(UpscaleFactor(200), 1.0);
    EXPECT_DOUBLE_EQ(UpscaleFactor(300), 1.0);
    EXPECT_DOUBLE_EQ(UpscaleFactor(0), 1.0); // unknown: estimated first, never guessed here
}
