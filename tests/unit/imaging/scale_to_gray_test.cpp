/*
 * Checks the two ways of turning 1-bit images into 8-bit gray: ScaleToGray, which weighs each
 * pixel with its neighbours, and ExpandBilevel, which maps it straight to 0 or 255. Pictures are
 * packed into bits by the shared fixture, once for each photometric, and run through the code
 * under test. Small pictures are compared with levels written out by hand, larger and random ones
 * with ReferenceGray. Filter also surrounds the output with marker bytes, so tests that go through
 * it check for stray writes as well.
 */
#include "gray_reference.h"
#include "image_fixtures.h"
#include "scale_to_gray.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Packs a picture ('X' black) with the given photometric, runs the filter and returns the
// gray image without row padding.
std::vector<std::uint8_t> Filter(const Picture &picture, bool whiteIsZero, std::size_t destPitch = 0)
{
    const TiffFixture desc = BilevelFixture(picture, whiteIsZero ? 0 : 1);
    BilevelImage image;
    image.bits = desc.bits.data();
    // Rows are packed to whole bytes: 9 pixels take (9 + 7) / 8 = 2. A destPitch of 0 stands for
    // rows without padding.
    image.pitch = (desc.width + 7) / 8;
    image.width = desc.width;
    image.height = desc.height;
    image.whiteIsZero = whiteIsZero;
    if (destPitch == 0)
        destPitch = desc.width;
    // Guard bytes past each row catch writes beyond the width.
    std::vector<std::uint8_t> dest(destPitch * desc.height + 8, 0xA5);
    ScaleToGray(image, dest.data(), destPitch);
    for (std::size_t i = destPitch * desc.height; i < dest.size(); ++i)
        EXPECT_EQ(dest[i], 0xA5) << "byte written past the image";
    std::vector<std::uint8_t> out;
    // Only the first width bytes of a row are returned, so results for different pitches can be
    // compared. The bytes between width and pitch must still hold the marker.
    for (std::uint32_t y = 0; y < desc.height; ++y) {
        out.insert(out.end(), dest.begin() + static_cast<std::ptrdiff_t>(y * destPitch),
            dest.begin() + static_cast<std::ptrdiff_t>(y * destPitch + desc.width));
        for (std::size_t x = desc.width; x < destPitch; ++x)
            EXPECT_EQ(dest[y * destPitch + x], 0xA5) << "row padding written at row " << y;
    }
    return out;
}

// The callback answers true for white. It indexes the picture without a range check, so it may be
// asked only about pixels inside, and the picture needs at least one row.
std::vector<std::uint8_t> Reference(const Picture &picture)
{
    return ReferenceGray(static_cast<int>(picture[0].size()), static_cast<int>(picture.size()),
        [&](int x, int y) { return picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != 'X'; });
}

Picture Filled(int width, int height, char c)
{
    return Picture(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), c));
}

// The draw is from 0 to 99, so blackPercent 30 makes the 30 values 0 to 29 black. The seed makes a
// failure repeatable. Another standard library may draw other pictures from it, which does no harm
// because the expected image is computed from the same picture.
Picture RandomPicture(int width, int height, unsigned seed, int blackPercent = 50)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 99);
    Picture p = Filled(width, height, '.');
    for (auto &row : p)
        for (auto &c : row)
            c = d(rng) < blackPercent ? 'X' : '.';
    return p;
}

} // namespace

struct SpotCase {
    const char *name;
    Picture picture;
    int x, y;
    int expected;
};

// The levels named for small pictures: a fault in a weight, the border handling or the
// normalisation changes one of them.
TEST(ScaleToGray, LevelsOfSmallPictures)
{
    // The levels below fit weights of 10 for the pixel, 2 for each side neighbour and 1 for each
    // diagonal one, out of 22, with the fraction cut off. The dot itself keeps 12/22 white: 255 x
    // 12 / 22 = 139.09, so 139. Outside the image counts as white, so a black top edge sees 1 + 2
    // + 1 = 4 white parts and gives 46, and a black corner sees 7 and gives 81.
    const Picture dot = { ".....", ".....", "..X..", ".....", "....." };
    const Picture hole = { "XXXXX", "XXXXX", "XX.XX", "XXXXX", "XXXXX" };
    const Picture line = { ".......", ".......", "XXXXXXX", ".......", "......." };
    const Picture black = Filled(7, 6, 'X');
    const std::vector<SpotCase> cases = {
        { "all white", Filled(7, 5, '.'), 3, 2, 255 },
        { "all black inside", black, 3, 3, 0 },
        { "all black top edge", black, 3, 0, 46 },
        { "all black left edge", black, 0, 3, 46 },
        { "all black right edge", black, 6, 3, 46 },
        { "all black bottom edge", black, 3, 5, 46 },
        { "all black corner", black, 0, 0, 81 },
        { "black dot itself", dot, 2, 2, 139 },
        { "black dot side", dot, 1, 2, 231 },
        { "black dot above", dot, 2, 1, 231 },
        { "black dot diagonal", dot, 3, 3, 243 },
        { "white hole itself", hole, 2, 2, 115 },
        { "white hole side", hole, 2, 3, 23 },
        { "white hole diagonal", hole, 1, 1, 11 },
        { "line pixel", line, 3, 2, 92 },
        { "above the line", line, 3, 1, 208 },
        { "below the line", line, 3, 3, 208 },
    };
    for (const auto &c : cases) {
        for (bool whiteIsZero : { true, false }) {
            const auto gray = Filter(c.picture, whiteIsZero);
            // Filter returns rows without padding, so the pixel is at y times the picture's width
            // plus x.
            EXPECT_EQ(
                gray[static_cast<std::size_t>(c.y) * c.picture[0].size() + static_cast<std::size_t>(c.x)], c.expected)
                << c.name << (whiteIsZero ? " (WhiteIsZero)" : " (BlackIsZero)");
        }
    }
}

// Widths around the three-pixel groups and byte boundaries (1, 4: a last group of one pixel;
// 8, 9, 17: windows straddling bytes), and a row pitch wider than the image.
TEST(ScaleToGray, MatchesTheRuleForEveryWidthAroundGroupAndByteBoundaries)
{
    for (int width : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 23, 24, 25, 31, 32, 33, 47, 64, 65 }) {
        // Heights 1 and 2 leave rows with no neighbour above, below or on both sides; 3 is the
        // first with an inner row.
        for (int height : { 1, 2, 3, 7 }) {
            // The seed differs for each size, so each gets its own picture. The second call below
            // also changes the photometric and adds five padding bytes a row, which Filter checks.
            const Picture p = RandomPicture(width, height, static_cast<unsigned>(width * 100 + height));
            EXPECT_EQ(Filter(p, true), Reference(p)) << width << " x " << height;
            EXPECT_EQ(Filter(p, false, static_cast<std::size_t>(width) + 5), Reference(p)) << width << " x " << height;
        }
    }
}

TEST(ScaleToGray, WhiteIsZeroAndBlackIsZeroGiveTheSameGrayImage)
{
    const Picture p = RandomPicture(37, 29, 7, 30);
    EXPECT_EQ(Filter(p, true), Filter(p, false));
}

// Pad bits after the last pixel of a row may hold anything; columns past the width are white.
TEST(ScaleToGray, IgnoresPadBitsPastTheWidth)
{
    // Five pixels leave three pad bits in the row's single byte, hence the masks 0x07 and 0xF8.
    // Black is 1 in one photometric and 0 in the other, so the bits are set in the first and
    // cleared in the second. If they were read as pixels, the last column would come out darker
    // than the reference.
    const Picture p = Filled(5, 3, 'X');
    for (bool whiteIsZero : { true, false }) {
        TiffFixture desc = BilevelFixture(p, whiteIsZero ? 0 : 1);
        for (auto &b : desc.bits)
            b = static_cast<std::uint8_t>(whiteIsZero ? b | 0x07 : b & 0xF8); // pad bits black
        BilevelImage image { desc.bits.data(), 1, 5, 3, whiteIsZero };
        std::vector<std::uint8_t> dest(15);
        ScaleToGray(image, dest.data(), 5);
        EXPECT_EQ(dest, Reference(p));
    }
}

// Large enough to be split into bands on worker threads: the seams between bands must not
// show.
TEST(ScaleToGray, BandsOnWorkerThreadsGiveTheSingleThreadResult)
{
    const Picture p = RandomPicture(1703, 2411, 11, 20);
    EXPECT_EQ(Filter(p, true), Reference(p));
}

TEST(ExpandBilevel, WhiteBecomes255AndBlack0ForBothPhotometrics)
{
    const Picture p = { "X..X.XX.XX", ".X......X." };
    for (std::uint16_t photometric : { 0, 1 }) {
        const TiffFixture desc = BilevelFixture(p, photometric);
        BilevelImage image { desc.bits.data(), 2, 10, 2, photometric == 0 };
        // The filler 7 is neither black nor white, so a pixel left unwritten fails the comparison.
        // Rows are 12 bytes apart for 10 pixels, which makes dest[10] the first padding byte of
        // row 0.
        std::vector<std::uint8_t> dest(2 * 12, 7);
        ExpandBilevel(image, dest.data(), 12);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(dest[static_cast<std::size_t>(y * 12 + x)],
                    p[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'X' ? 0 : 255)
                    << x << "," << y << " photometric " << photometric;
        EXPECT_EQ(dest[10], 7) << "row padding written";
    }
}
