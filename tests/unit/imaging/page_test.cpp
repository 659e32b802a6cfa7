/*
 * Writes small TIFF and JPEG files into a temporary folder, loads them through page and checks
 * what it derives from them: size, file kind, resolution, gray image and full bitmap. A load tries
 * the named TIFF first and then a JPEG beside it. The gray image is made by BuildGrayImage and
 * kept until it is released or another file is loaded, while GetFullBitmap makes its bitmap when
 * asked. Expected pixels come from the text pictures themselves, or from ScaleToGray run directly
 * on the same bits. Pixels and Plain both drop row padding, so their results can be compared byte
 * for byte.
 */
#include "image_fixtures.h"
#include "page.h"
#include "scale_to_gray.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>

namespace {

// Ten columns make rows that end inside a byte: two bytes a row at one bit a pixel, with six pad
// bits. The picture has no symmetry, so swapped rows or mirrored columns change the result.
const Picture kPicture = {
    "X..XX.X...", //
    ".X....XX..", //
    "..X...XXX.", //
    "XXXXXXXXXX", //
    ".........X", //
};

// Copies just the bytes that hold pixels, rounding the row's bits up to whole bytes. For 10 pixels
// that is 10 of the 12 bytes of an 8-bit row, or (10 + 7) / 8 = 2 of the 4 bytes of a 1-bit row.
// Padding is left out so that it cannot make two equal images differ.
std::vector<std::uint8_t> Pixels(const PageDib &dib)
{
    std::vector<std::uint8_t> out;
    for (std::uint32_t y = 0; y < dib.Height(); ++y)
        out.insert(out.end(), dib.ScanLine(y),
            dib.ScanLine(y) + (dib.Width() * static_cast<std::uint32_t>(dib.BitsPerPixel()) + 7) / 8);
    return out;
}

// The unfiltered gray image expected for a picture, one byte a pixel without padding, in the
// layout Pixels returns.
std::vector<std::uint8_t> Plain(const Picture &p)
{
    std::vector<std::uint8_t> out;
    for (const auto &row : p)
        for (char c : row)
            out.push_back(c == 'X' ? 0 : 255);
    return out;
}

} // namespace

TEST(page, LoadsATiffAndReportsItsSize)
{
    TempDir dir;
    WriteTiff(dir / "p.tif", BilevelFixture(kPicture));
    page p;
    EXPECT_FALSE(p.HasImage());
    // A page that has loaded nothing reports width 0. That differs from a page loaded with an
    // empty name, where the same call throws.
    EXPECT_EQ(p.GetWidth(), 0);
    p.Load((dir / "p.tif").string());
    EXPECT_TRUE(p.HasImage());
    EXPECT_FALSE(p.IsJpeg());
    EXPECT_EQ(p.GetWidth(), 10);
    EXPECT_EQ(p.GetHeight(), 5);
    EXPECT_EQ(p.FileName(), (dir / "p.tif").string());
}

TEST(page, FallsBackToTheJpegOfTheSameName)
{
    TempDir dir;
    JpegFixture desc;
    desc.width = 12;
    desc.height = 7;
    WriteJpeg(dir / "p.jpg", desc);
    // The two names reach the JPEG by different ways: p.tif does not exist, while q.TIF exists but
    // has no TIFF header. The second also shows that an upper-case extension is replaced by a
    // lower-case one.
    WriteBytes(dir / "q.TIF", { 'n', 'o', 't', ' ', 'a', ' ', 't', 'i', 'f', 'f' });
    WriteJpeg(dir / "q.jpg", desc);

    for (const char *name : { "p.tif", "q.TIF" }) {
        page p;
        ASSERT_NO_THROW(p.Load((dir / name).string())) << name;
        EXPECT_TRUE(p.HasImage()) << name;
        EXPECT_TRUE(p.IsJpeg()) << name;
        EXPECT_EQ(p.GetWidth(), 12) << name;
        EXPECT_EQ(p.GetHeight(), 7) << name;
        p.BuildGrayImage();
        EXPECT_EQ(p.GrayImage()->XDpi, 300) << name;
    }
}

TEST(page, BothFilesMissingThrowsTheTiffOpenError)
{
    TempDir dir;
    page p;
    // Although the JPEG is looked for as well, the error that comes out is the TIFF's, which names
    // the file the caller asked for.
    EXPECT_EQ(ThrownText([&] { p.Load((dir / "gone.tif").string()); }),
        "(TIFFOpen) " + (dir / "gone.tif").string() + ": No such file or directory");
    // After the failed load the page behaves as an empty one: the size is 0 and both bitmap calls
    // return null instead of throwing.
    EXPECT_FALSE(p.HasImage());
    EXPECT_EQ(p.GetWidth(), 0);
    EXPECT_EQ(p.MakeDisplayBitmap(10, -10, 0), nullptr);
    EXPECT_EQ(p.GetFullBitmap(), nullptr);
}

// The JPEG of a page whose name is shorter than ".TIF" is looked for in the page's folder,
// never in a name made from the folder's ("scrib/b" is not "scrijpg").
TEST(page, AShortNameKeepsItsFolderWhenTheJpegIsLookedFor)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "scrib");
    JpegFixture desc;
    // The width of 5 tells the two JPEGs apart. Replacing the last three characters of "scrib/b"
    // blindly would cut into the folder name and open "scrijpg", which has the fixture's own
    // default width.
    desc.width = 5;
    WriteJpeg(dir / "scrib" / "jpg", desc);
    WriteJpeg(dir / "scrijpg", JpegFixture {});
    page p;
    ASSERT_NO_THROW(p.Load((dir / "scrib" / "b").string()));
    EXPECT_TRUE(p.IsJpeg());
    EXPECT_EQ(p.GetWidth(), 5);
}

TEST(page, EmptyNameLeavesAClosedTiffReader)
{
    page p;
    EXPECT_NO_THROW(p.Load(""));
    EXPECT_FALSE(p.HasImage());
    // Loading an empty name is no error, but it leaves a reader without a file, so the size calls
    // pass on that reader's exception. The text names the reader's member, GetImageWidth, and not
    // GetWidth.
    EXPECT_EQ(ThrownText([&] { p.GetWidth(); }), "No TIF file opened in GetImageWidth");
    EXPECT_EQ(ThrownText([&] { p.GetHeight(); }), "No TIF file opened in GetImageLength");
}

// An empty optional leaves the tag out of the file; xDpi and yDpi are the whole dots per inch
// expected from what is there.
struct ResolutionCase {
    const char *name;
    std::optional<float> x, y;
    std::optional<std::uint16_t> unit;
    std::int32_t xDpi, yDpi;
};

TEST(page, ResolutionOfTheGrayAndFullBitmaps)
{
    // Fractions are cut off, not rounded: 200.7 gives 200. For centimetres the value is cut before
    // the conversion and again after it: 118.9 becomes 118, and 118 x 2.54 = 299.72 becomes 299.
    // Converting 118.9 directly would give 302. Without resolution tags the result is 0, so users
    // of XDpi and YDpi must expect zero.
    const std::vector<ResolutionCase> cases = {
        { "inch", 300.0f, 300.0f, 2, 300, 300 },
        { "no unit tag means inch", 200.7f, 100.2f, std::nullopt, 200, 100 },
        { "unit none taken as inch", 150.0f, 150.0f, 1, 150, 150 },
        { "centimetre, truncated twice", 118.0f, 118.9f, 3, 299, 299 },
        { "no resolution tags", std::nullopt, std::nullopt, std::nullopt, 0, 0 },
    };
    TempDir dir;
    for (const auto &c : cases) {
        TiffFixture desc = BilevelFixture(kPicture);
        desc.xResolution = c.x;
        desc.yResolution = c.y;
        desc.resolutionUnit = c.unit;
        WriteTiff(dir / "r.tif", desc);
        page p((dir / "r.tif").string());
        p.BuildGrayImage();
        EXPECT_EQ(p.GrayImage()->XDpi, c.xDpi) << c.name;
        EXPECT_EQ(p.GrayImage()->YDpi, c.yDpi) << c.name;
        const PageDib *full = p.GetFullBitmap();
        EXPECT_EQ(full->XDpi, c.xDpi) << c.name;
        EXPECT_EQ(full->YDpi, c.yDpi) << c.name;
    }
}

// Both photometrics and both gray settings: plain gray is 0/255 by pixel colour; scale to gray
// is the filter; the two photometrics agree.
TEST(page, GrayImageForEachPhotometricAndSetting)
{
    TempDir dir;
    WriteTiff(dir / "wiz.tif", BilevelFixture(kPicture, 0));
    WriteTiff(dir / "biz.tif", BilevelFixture(kPicture, 1));
    // One filtered image serves as the expected result for both files. Its source pitch is 2 bytes
    // for 10 pixels, and the destination pitch of 10 leaves no padding, to match what Pixels
    // returns.
    const TiffFixture desc = BilevelFixture(kPicture, 0);
    BilevelImage image { desc.bits.data(), 2, 10, 5, true };
    std::vector<std::uint8_t> filtered(50);
    ScaleToGray(image, filtered.data(), 10);

    for (const char *name : { "wiz.tif", "biz.tif" }) {
        page p((dir / name).string());
        p.BuildGrayImage();
        const PageDib *gray = p.GrayImage();
        ASSERT_NE(gray, nullptr);
        EXPECT_EQ(gray->BitsPerPixel(), 8);
        // Rows are padded to a multiple of four bytes, so 10 pixels take 12. The colour table
        // below is an opaque gray ramp in which entry 128 is 0x80 in all three channels.
        EXPECT_EQ(gray->RowPitch(), 12u);
        EXPECT_EQ(gray->ColorTable()[0], 0xFF000000u);
        EXPECT_EQ(gray->ColorTable()[128], 0xFF808080u);
        EXPECT_EQ(gray->ColorTable()[255], 0xFFFFFFFFu);
        EXPECT_EQ(Pixels(*gray), Plain(kPicture)) << name;

        p.Gray = true;
        p.BuildGrayImage(); // kept: built already
        EXPECT_EQ(Pixels(*p.GrayImage()), Plain(kPicture)) << name;
        // Changing Gray does not touch an image that is already built. The new setting takes
        // effect after a release and a second build.
        p.ReleaseGrayImage();
        EXPECT_EQ(p.GrayImage(), nullptr);
        p.BuildGrayImage();
        EXPECT_EQ(Pixels(*p.GrayImage()), filtered) << name;
    }
}

// The full bitmap keeps the file's bits; the colour table says which bit value is white.
TEST(page, FullBitmapColourTablesForWhiteIsZeroAndBlackIsZero)
{
    TempDir dir;
    struct Case {
        std::uint16_t photometric;
        std::uint32_t colour0, colour1;
    };
    for (const Case c : { Case { 0, 0xFFFFFFFFu, 0xFF000000u }, Case { 1, 0xFF000000u, 0xFFFFFFFFu } }) {
        const TiffFixture desc = BilevelFixture(kPicture, c.photometric);
        WriteTiff(dir / "f.tif", desc);
        page p((dir / "f.tif").string());
        const PageDib *full = p.GetFullBitmap();
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(full->BitsPerPixel(), 1);
        EXPECT_EQ(full->NumColors(), 2);
        EXPECT_EQ(full->ColorTable()[0], c.colour0) << "photometric " << c.photometric;
        EXPECT_EQ(full->ColorTable()[1], c.colour1) << "photometric " << c.photometric;
        EXPECT_EQ(full->Width(), 10u);
        EXPECT_EQ(full->Height(), 5u);
        // Ten 1-bit pixels need two bytes and are padded to four. The fixture's own rows are two
        // bytes apart, hence the y * 2 in the comparison below.
        EXPECT_EQ(full->RowPitch(), 4u);
        for (std::uint32_t y = 0; y < 5; ++y) {
            EXPECT_EQ(full->ScanLine(y)[0], desc.bits[y * 2]) << "row " << y;
            EXPECT_EQ(full->ScanLine(y)[1], desc.bits[y * 2 + 1]) << "row " << y;
        }
        EXPECT_EQ(p.GrayImage(), nullptr) << "a bilevel full bitmap needs no gray image";
    }
}

TEST(page, FullBitmapOfAJpegPageIsACopyOfTheGrayImage)
{
    TempDir dir;
    JpegFixture desc;
    desc.width = 9;
    desc.height = 4;
    // Density unit 1 means dots per inch, so the densities are expected unchanged. Different
    // values across and down would show the two being swapped.
    desc.densityUnit = 1;
    desc.xDensity = 150;
    desc.yDensity = 120;
    WriteJpeg(dir / "j.jpg", desc);
    page p((dir / "j.tif").string());
    const PageDib *full = p.GetFullBitmap();
    ASSERT_NE(full, nullptr);
    // Nothing called BuildGrayImage here: for a JPEG page GetFullBitmap builds the gray image
    // itself. The next check shows that it then hands out a separate bitmap, not the gray image.
    ASSERT_NE(p.GrayImage(), nullptr);
    EXPECT_NE(full, p.GrayImage());
    EXPECT_EQ(full->BitsPerPixel(), 8);
    EXPECT_EQ(full->XDpi, 150);
    EXPECT_EQ(full->YDpi, 120);
    EXPECT_EQ(Pixels(*full), Pixels(*p.GrayImage()));
}

// Loading again starts from an empty page: the old gray image and bitmaps are gone.
TEST(page, LoadReplacesEverythingDerivedFromTheOldFile)
{
    TempDir dir;
    WriteTiff(dir / "a.tif", BilevelFixture(kPicture));
    WriteTiff(dir / "b.tif", BilevelFixture({ "X.X", "..." }));
    page p((dir / "a.tif").string());
    // Both derived bitmaps are made first so that the second load has something to discard. A gray
    // image left over would be kept by the next BuildGrayImage, which does not rebuild an existing
    // one, and the last check would see the old picture.
    p.BuildGrayImage();
    p.GetFullBitmap();
    p.Load((dir / "b.tif").string());
    EXPECT_EQ(p.GrayImage(), nullptr);
    EXPECT_EQ(p.GetWidth(), 3);
    p.BuildGrayImage();
    EXPECT_EQ(Pixels(*p.GrayImage()), Plain({ "X.X", "..." }));
}
