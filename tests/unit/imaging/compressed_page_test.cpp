// Page data taken from the file undecoded: which pages a PDF reader can take as they are, and
// that the bytes handed over are the file's own (in the usual bit order).

#include "compressed_page.h"
#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <fstream>

namespace {

// A 64 x 40 bilevel picture with something on every row, stored as `desc` says otherwise.
TiffFixture Page(std::uint16_t photometric, std::uint16_t compression)
{
    // The pattern repeats every 7 pixels and shifts with each row: row 0 sets x = 0 to 2, row 1
    // sets x = 4 to 6. Every row therefore holds both colours and differs from the one above.
    TiffFixture desc = BilevelFixture(
        64, 40, [](std::uint32_t x, std::uint32_t y) { return (x + 3 * y) % 7 < 3; }, photometric);
    desc.compression = compression;
    // The two resolutions differ so that a reader that swaps the axes is noticed.
    desc.xResolution = 300.0F;
    desc.yResolution = 200.0F;
    desc.resolutionUnit = RESUNIT_INCH;
    return desc;
}

// The file's one strip, as stored.
std::vector<std::uint8_t> StoredStrip(const std::filesystem::path &path)
{
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(TIFFGetStrileByteCount(tif, 0)));
    // The raw read skips decoding and leaves the bits in the file's order, so a strip stored least
    // significant bit first still has to be reversed by the caller before comparing.
    TIFFReadRawStrip(tif, 0, strip.data(), static_cast<tmsize_t>(strip.size()));
    TIFFClose(tif);
    return strip;
}

TEST(CompressedPage, GroupFourStripIsHandedOverOnlyWhereItStandsAlone)
{
    struct Case {
        const char *name;
        TiffFixture desc;
        bool taken;
        bool blackIsZero;
    };
    TiffFixture lsbFirst = Page(0, COMPRESSION_CCITTFAX4);
    lsbFirst.fillOrder = FILLORDER_LSB2MSB;
    TiffFixture strips = Page(0, COMPRESSION_CCITTFAX4);
    // 40 rows at 8 a strip make 5 strips. Each is coded on its own, so they cannot be handed over
    // as one Group 4 stream.
    strips.rowsPerStrip = 8;
    TiffFixture eightBit;
    eightBit.width = 8;
    eightBit.height = 8;
    eightBit.bitsPerSample = 8;
    eightBit.photometric = 1;
    eightBit.compression = COMPRESSION_NONE;
    const Case cases[] = {
        { "white is 0", Page(0, COMPRESSION_CCITTFAX4), true, false },
        { "black is 0", Page(1, COMPRESSION_CCITTFAX4), true, true },
        { "least significant bit first", lsbFirst, true, false },
        { "several strips", strips, false, false },
        { "Group 3", Page(0, COMPRESSION_CCITTFAX3), false, false },
        { "PackBits", Page(0, COMPRESSION_PACKBITS), false, false },
        { "8 bits a pixel", eightBit, false, false },
    };
    const TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "page.tif";
        WriteTiff(path, c.desc);
        const std::optional<G4Page> page = ReadG4Page(path.string());
        // This has to be an ASSERT: the checks below dereference the page, and a refused case
        // leaves the loop body before reaching them.
        ASSERT_EQ(page.has_value(), c.taken);
        if (!page)
            continue;
        EXPECT_EQ(page->width, 64u);
        EXPECT_EQ(page->height, 40u);
        EXPECT_EQ(page->xDpi, 300);
        EXPECT_EQ(page->yDpi, 200);
        EXPECT_EQ(page->blackIsZero, c.blackIsZero);
        std::vector<std::uint8_t> expected = StoredStrip(path);
        // The page's data is expected most significant bit first, whatever the file's order.
        // Reversal works within each byte, so 0x01 becomes 0x80, and the order of the bytes stays.
        if (c.desc.fillOrder)
            TIFFReverseBits(expected.data(), static_cast<tmsize_t>(expected.size()));
        EXPECT_EQ(page->data, expected);
    }
    // A file that is missing or is no TIFF gives an empty result, not an exception, so a caller
    // can treat it like any page that cannot be taken undecoded.
    EXPECT_FALSE(ReadG4Page((dir / "missing.tif").string()));
    WriteBytes(dir / "text.tif", { 'n', 'o', 't', ' ', 'a', ' ', 'T', 'I', 'F', 'F' });
    EXPECT_FALSE(ReadG4Page((dir / "text.tif").string()));
}

TEST(CompressedPage, BaselineGrayJpegIsHandedOverWholeOthersAreNot)
{
    const TempDir dir;
    const auto path = dir / "page.jpg";
    JpegFixture baseline;
    baseline.width = 48;
    baseline.height = 32;
    baseline.xDensity = 150;
    baseline.yDensity = 100;
    WriteJpeg(path, baseline);
    const std::optional<DctPage> page = ReadDctPage(path.string());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width, 48u);
    EXPECT_EQ(page->height, 32u);
    EXPECT_EQ(page->xDpi, 150);
    EXPECT_EQ(page->yDpi, 100);
    // Unlike the Group 4 case, the data is the complete file with its headers, not just the coded
    // image part.
    EXPECT_EQ(page->data, ReadBytes(path));

    // Each variant starts as a copy of the accepted file, so the refusal comes from the property
    // changed here.
    JpegFixture progressive = baseline;
    progressive.progressive = true;
    WriteJpeg(path, progressive);
    EXPECT_FALSE(ReadDctPage(path.string()));
    JpegFixture colour = baseline;
    colour.components = 3;
    colour.pixels.clear();
    WriteJpeg(path, colour);
    EXPECT_FALSE(ReadDctPage(path.string()));
    // More bytes than its pixels uncompressed and a header: not handed over whole.
    WriteJpeg(path, baseline);
    // The padding alone is 1048576 + 1536 + 1 bytes, one more than 1 MiB plus a byte for each
    // pixel, so the size of the JPEG in front does not matter. The temporary stream closes at the
    // end of the statement, so the bytes are on file before the next read.
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string((1u << 20) + 48 * 32 + 1, '\0');
    EXPECT_FALSE(ReadDctPage(path.string()));
    EXPECT_FALSE(ReadDctPage((dir / "missing.jpg").string()));
}

} // namespace
