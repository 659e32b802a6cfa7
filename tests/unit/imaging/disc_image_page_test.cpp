// Pages read from a disc image in place (ISO 9660, and UDF only where genisoimage is there to
// write one) give the same bitmaps as the same files in a folder,
// the JPEG of the same name is found inside the image too, and a page missing from the image
// reports the file the reader looked for.

#include "image_fixtures.h"

#include "disc_image_writer.h"
#include "page.h"
#include "page_dib.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
const Picture kPicture = { "XX..XX..XX", ".X.X.X.X.X", "XXXXX.....", "..........", "X........X" };

std::vector<std::uint8_t> FullBits(const std::string &name)
{
    page p;
    p.Load(name);
    const PageDib *dib = p.GetFullBitmap();
    if (!dib)
        return {};
    return { dib->Bits(), dib->Bits() + dib->RowPitch() * dib->Height() };
}
} // namespace

TEST(DiscImagePage, PagesInAnImageReadAsTheSameFilesInAFolder)
{
    if (!DiscImageWriterAvailable())
        GTEST_SKIP() << "xorriso is not installed";
    TempDir dir;
    std::filesystem::create_directories(dir / "disc/MAG/95");
    WriteTiff(dir / "disc/MAG/95/0001.TIF", BilevelFixture(kPicture));
    JpegFixture jpeg;
    jpeg.width = 12;
    jpeg.height = 7;
    WriteJpeg(dir / "disc/MAG/95/0002.jpg", jpeg);
    std::vector<std::string> images { (dir / "MAG_1995.iso").string() };
    WriteDiscImage((dir / "disc").string(), "MAG_1995", images[0]);
    if (UdfImageWriterAvailable()) {
        images.push_back((dir / "MAG_1995_udf.iso").string());
        WriteUdfDiscImage((dir / "disc").string(), "MAG_1995", images[1], UdfImage::UdfOnly);
    }

    const auto fromFolder = FullBits((dir / "disc/MAG/95/0001.TIF").string());
    ASSERT_FALSE(fromFolder.empty());
    for (const std::string &image : images) {
        SCOPED_TRACE(image);
        EXPECT_EQ(FullBits(image + "/MAG/95/0001.TIF"), fromFolder);
        EXPECT_EQ(FullBits(image + "/mag/95/0001.tif"), fromFolder); // the image's names are matched as a disc's are

        page jpegPage;
        jpegPage.Load(image + "/MAG/95/0002.TIF"); // no TIFF: the JPEG of the same name, from the image
        EXPECT_TRUE(jpegPage.IsJpeg());
        EXPECT_EQ(jpegPage.GetWidth(), 12);

        page missing; // neither file: the TIFF's error, as for a folder
        EXPECT_EQ(ThrownText([&] { missing.Load(image + "/MAG/95/0009.TIF"); }),
            "(TIFFOpen) " + image + "/MAG/95/0009.TIF: No such file or directory");
    }
}
