#include "image_fixtures.h"
#include "page.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

// A display bitmap back as a picture ('X' = 0, '.' = 255, '?' otherwise), top row first.
Picture AsPicture(const PageDib &dib)
{
    Picture out;
    for (std::uint32_t y = 0; y < dib.Height(); ++y) {
        std::string row;
        for (std::uint32_t x = 0; x < dib.Width(); ++x) {
            const std::uint8_t v = dib.ScanLine(y)[x];
            row += v == 0 ? 'X' : v == 255 ? '.' : '?';
        }
        out.push_back(row);
    }
    return out;
}

Picture RandomPicture(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    Picture p(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    for (auto &row : p)
        for (auto &c : row)
            c = rng() % 2 ? 'X' : '.';
    return p;
}

// Quarter turns counter-clockwise, done on the picture directly.
Picture TurnLeft(const Picture &p)
{
    const std::size_t h = p.size(), w = p[0].size();
    Picture out(w, std::string(h, ' '));
    for (std::size_t r = 0; r < w; ++r)
        for (std::size_t c = 0; c < h; ++c)
            out[r][c] = p[c][w - 1 - r];
    return out;
}

class DisplayTest : public ::testing::Test {
protected:
    page &Load(const Picture &picture, const std::string &name = "p.tif")
    {
        WriteTiff(m_dir / name, BilevelFixture(picture));
        m_page.Load((m_dir / name).string());
        return m_page;
    }
    TempDir m_dir;
    page m_page;
};

} // namespace

struct FitCase {
    const char *name;
    std::int32_t clientW, clientH, mode, zoomWidth;
    std::int32_t width, height;
};

TEST_F(DisplayTest, FitSizesOfALetterPage)
{
    // A blank 2550 x 3300 Group 4 page is a few hundred bytes.
    TiffFixture desc;
    desc.width = 2550;
    desc.height = 3300;
    desc.compression = COMPRESSION_CCITTFAX4;
    desc.bits.assign((2550 + 7) / 8 * 3300, 0);
    WriteTiff(m_dir / "letter.tif", desc);
    m_page.Load((m_dir / "letter.tif").string());

    const std::vector<FitCase> cases = {
        { "window, wide client: fit height", 800, 600, FitWindow, 0, 463, 600 },
        { "window, narrow client: fit width", 600, 800, FitWindow, 0, 600, 776 },
        { "window, same shape: fit width", 255, 330, FitWindow, 0, 255, 330 },
        { "window, zero height: fit height", 800, 0, FitWindow, 0, 0, 0 },
        { "width", 800, 600, FitWidth, 0, 800, 1035 },
        { "width, zero client", 0, 600, FitWidth, 0, 0, 0 },
        { "height", 800, 600, FitHeight, 0, 463, 600 },
        { "actual size", 800, 600, ActualSize, 0, 2550, 3300 },
        { "zoom", 800, 600, Zoom, 1000, 1000, 1294 },
        { "zoom to the image width", 800, 600, Zoom, 2550, 2550, 3300 },
        { "zoom, smallest", 800, 600, Zoom, 20, 20, 25 },
    };
    for (const auto &c : cases) {
        m_page.ZoomWidth = c.zoomWidth;
        std::int32_t w = -1, h = -1;
        m_page.ComputeDisplaySize(c.clientW, c.clientH, c.mode, &w, &h);
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
        std::int32_t only = -1;
        m_page.ComputeDisplaySize(c.clientW, c.clientH, c.mode, nullptr, &only);
        EXPECT_EQ(only, c.height) << c.name << " (width not asked)";
    }
}

struct RotationCase {
    Rotation rotation;
    Picture expected;
};

// "XX." / "X.." has no symmetry, so each rotation and each flip looks different. Rotation 1
// puts the top edge on the left, rotation 3 on the right.
TEST_F(DisplayTest, EveryRotationOfAnAsymmetricPicture)
{
    Load({ "XX.", "X.." });
    const std::vector<RotationCase> cases = {
        { 0, { "XX.", "X.." } },
        { 1, { "..", "X.", "XX" } },
        { 2, { "..X", ".XX" } },
        { 3, { "XX", ".X", ".." } },
    };
    for (const auto &c : cases) {
        const bool sideways = c.rotation % 2 == 1;
        auto dib = m_page.MakeDisplayBitmap(sideways ? 2 : 3, sideways ? -3 : -2, c.rotation);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(AsPicture(*dib), c.expected) << "rotation " << c.rotation;
        // A positive height fills the rows the other way round: the picture upside down.
        auto flipped = m_page.MakeDisplayBitmap(sideways ? 2 : 3, sideways ? 3 : 2, c.rotation);
        Picture upsideDown(c.expected.rbegin(), c.expected.rend());
        EXPECT_EQ(AsPicture(*flipped), upsideDown) << "rotation " << c.rotation << ", positive height";
    }
}

// At one output pixel per image pixel every rotation is an exact quarter turn of the image.
TEST_F(DisplayTest, UnscaledRotationsAreExactQuarterTurns)
{
    const Picture p = RandomPicture(13, 7, 5);
    Load(p);
    Picture expected = p;
    for (Rotation r = 0; r < 4; ++r) {
        const bool sideways = r % 2 == 1;
        auto dib = m_page.MakeDisplayBitmap(sideways ? 7 : 13, sideways ? -13 : -7, r);
        EXPECT_EQ(AsPicture(*dib), expected) << "rotation " << r;
        expected = TurnLeft(expected);
    }
}

// Output column j samples image column trunc(j x W / outW), clamped; rows likewise.
TEST_F(DisplayTest, NearestNeighbourSamplePositionsWhereTheBitmapIsNotSmallerBothWays)
{
    Load({ "..X....X..", "XXXXXXXXXX", "..........", "XXXXXXXXXX" });
    // Narrower but taller: sampled. Columns 0, 2, 5, 7 (10 to 4); rows 0, 0, 1, 2, 3 (4 to 5).
    auto mixed = m_page.MakeDisplayBitmap(4, -5, 0);
    EXPECT_EQ(AsPicture(*mixed), Picture({ ".X.X", ".X.X", "XXXX", "....", "XXXX" }));
    // 4 rows to 7: rows 0, 0, 1, 1, 2, 2, 3 (trunc(i x 4/7)); 10 columns to 3: 0, 3, 6.
    auto up = m_page.MakeDisplayBitmap(3, -7, 0);
    EXPECT_EQ(AsPicture(*up), Picture({ "...", "...", "XXX", "XXX", "...", "...", "XXX" }));
}

// The box average of the source over output pixel (x, y) of a w x h reduction, in doubles:
// each source pixel weighted by the area of it that the output pixel covers.
double BoxAverage(const PageDib &src, int w, int h, int x, int y)
{
    const double sx = double(src.Width()) / w, sy = double(src.Height()) / h;
    const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
    double sum = 0;
    for (int r = int(y0); r < int(std::ceil(y1)) && r < int(src.Height()); ++r)
        for (int c = int(x0); c < int(std::ceil(x1)) && c < int(src.Width()); ++c) {
            const double cover
                = (std::min(x1, c + 1.0) - std::max(x0, double(c))) * (std::min(y1, r + 1.0) - std::max(y0, double(r)));
            sum += cover * src.ScanLine(static_cast<std::uint32_t>(r))[c];
        }
    return sum / (sx * sy);
}

// The page halved: each pixel the white share of the 2 x 2 page pixels it covers in 64ths (255
// for all four), white beyond an odd edge.
PageDib Halved(const Picture &picture)
{
    const auto w = static_cast<std::uint32_t>(picture[0].size()), h = static_cast<std::uint32_t>(picture.size());
    PageDib half((w + 1) / 2, (h + 1) / 2, 256);
    for (std::uint32_t y = 0; y < half.Height(); ++y)
        for (std::uint32_t x = 0; x < half.Width(); ++x) {
            int white = 0;
            for (std::uint32_t dy = 0; dy < 2; ++dy)
                for (std::uint32_t dx = 0; dx < 2; ++dx) {
                    const std::uint32_t py = 2 * y + dy, px = 2 * x + dx;
                    white += py >= h || px >= w || picture[py][px] != 'X' ? 1 : 0;
                }
            half.ScanLine(y)[x] = static_cast<std::uint8_t>(white == 4 ? 255 : 64 * white);
        }
    return half;
}

TEST_F(DisplayTest, BelowOneToOneEachPixelIsTheAreaAverageOfWhatItCovers)
{
    const Picture picture = RandomPicture(37, 23, 7);
    const PageDib halved = Halved(picture);
    for (bool gray : { false, true }) {
        SCOPED_TRACE(gray ? "gray" : "bilevel");
        m_page.Gray = gray;
        Load(picture);
        m_page.BuildGrayImage();
        for (const auto &[w, h] :
            { std::pair { 10, 7 }, std::pair { 36, 22 }, std::pair { 1, 1 }, std::pair { 5, 20 } }) {
            // With scale to gray, a reduction of at least two both ways starts from the halved
            // page; every other from the gray image.
            const PageDib &src = gray && 2 * w <= 37 && 2 * h <= 23 ? halved : *m_page.GrayImage();
            auto dib = m_page.MakeDisplayBitmap(w, -h, 0);
            int worst = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int want = int(std::lround(BoxAverage(src, w, h, x, y)));
                    worst = std::max(worst, std::abs(want - dib->ScanLine(std::uint32_t(y))[x]));
                }
            // The filter works in fixed point (8-bit shares down, 15-bit across): within two levels.
            EXPECT_LE(worst, 2) << w << " x " << h;
            // Turned a quarter, the same pixels, turned.
            auto left = m_page.MakeDisplayBitmap(h, -w, 1);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(left->ScanLine(std::uint32_t(w - 1 - x))[y], dib->ScanLine(std::uint32_t(y))[x]);
        }
    }
}

TEST_F(DisplayTest, ResampleFillsRowPaddingWhiteAndHonoursTheStride)
{
    Load({ "XX.", "X.." });
    std::vector<std::uint8_t> buffer(2 * 5, 7);
    m_page.Resample(3, 2, 5, buffer, 0);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>({ 0, 0, 255, 255, 255, 0, 255, 255, 255, 255 }));
    m_page.Resample(3, -2, 5, buffer, 0);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>({ 0, 255, 255, 255, 255, 0, 0, 255, 255, 255 }));
    EXPECT_EQ(
        ThrownText([&] { m_page.Resample(3, 3, 5, buffer, 0); }), "Resample: buffer too small for the bitmap asked");
    EXPECT_EQ(
        ThrownText([&] { m_page.Resample(6, 1, 5, buffer, 0); }), "Resample: buffer too small for the bitmap asked");
    // No column at all: the rows are all padding, white.
    std::fill(buffer.begin(), buffer.end(), 7);
    m_page.Resample(0, -2, 5, buffer, 1);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(10, 255));
}

TEST_F(DisplayTest, OversizedDisplayBitmapIsRefusedBeforeAllocating)
{
    Load({ "XX.", "X.." });
    EXPECT_EQ(ThrownText([&] { m_page.MakeDisplayBitmap(60000, -60000, 0); }),
        "Bitmap of 60000 x 60000 pixels is beyond the limit of 100000000 pixels");
    EXPECT_EQ(ThrownText([&] { m_page.MakeDisplayBitmap(10, -70000, 0); }),
        "Bitmap of 10 x 70000 pixels is beyond the limit of 100000000 pixels");
    auto empty = m_page.MakeDisplayBitmap(0, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Width(), 0u);
}
