/*
 * Exercises the TIFF reader through its order of calls: Open makes the tags available, ReadImage
 * decodes the strips, and only then does GetScanLine return rows. Calls made too early must throw
 * a fixed text. Decoded rows are compared with the bits the fixture wrote, or with strips coded by
 * hand. Texts reported by libtiff are checked both in the exceptions and through TiffErrorText,
 * which holds the last error.
 */
#include "image_fixtures.h"
#include "tiff_warning_handler.h"
#include "tiffc.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>

namespace {

// Black where (7x + 3y) % 5 is 0 or 1, two pixels in five. Row 0 starts "X..X." and row 1 ".X..X",
// the same pattern moved one to the right, so a decoder that returned the row beside the one asked
// for would be caught. Rows five apart are equal.
Picture Checker(int width, int height)
{
    Picture p(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x * 7 + y * 3) % 5 < 2 || x == y)
                p[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'X';
    return p;
}

} // namespace

TEST(tiffc, EmptyNameLeavesTheReaderClosedAndEveryMemberNamesItself)
{
    tiffc tiff;
    EXPECT_NO_THROW(tiff.Open(""));
    EXPECT_FALSE(tiff.IsOpen());
    // The names are compared with the end of the exception text, so each must match the member's
    // own spelling. The calls work on the one reader above, which stays closed throughout.
    const std::vector<std::pair<const char *, std::function<void()>>> members = {
        { "GetBitsPerSample", [&] { tiff.GetBitsPerSample(); } },
        { "GetImageWidth", [&] { tiff.GetImageWidth(); } },
        { "GetImageLength", [&] { tiff.GetImageLength(); } },
        { "GetRowsPerStrip", [&] { tiff.GetRowsPerStrip(); } },
        { "GetResolutionUnit", [&] { tiff.GetResolutionUnit(); } },
        { "GetXResolution", [&] { tiff.GetXResolution(); } },
        { "GetYResolution", [&] { tiff.GetYResolution(); } },
        { "GetPhotometric", [&] { tiff.GetPhotometric(); } },
        { "ReadImage", [&] { tiff.ReadImage(); } },
        { "ScanlineSize", [&] { tiff.ScanlineSize(); } },
        { "GetScanLine", [&] { tiff.GetScanLine(0); } },
    };
    for (const auto &[name, call] : members)
        EXPECT_EQ(ThrownText(call), std::string("No TIF file opened in ") + name);
}

TEST(tiffc, MissingFileThrowsLibtiffsOpenText)
{
    TempDir dir;
    const auto path = (dir / "missing.tif").string();
    tiffc tiff;
    EXPECT_EQ(ThrownText([&] { tiff.Open(path); }), "(TIFFOpen) " + path + ": No such file or directory");
    EXPECT_FALSE(tiff.IsOpen());
    // The text stays readable after the exception has been caught.
    EXPECT_EQ(TiffErrorText(), "(TIFFOpen) " + path + ": No such file or directory");
}

TEST(tiffc, DefaultsForAbsentTags)
{
    TempDir dir;
    TiffFixture desc = BilevelFixture(Checker(9, 4));
    // With the photometric tag gone the reader answers 0, WhiteIsZero. The missing unit is
    // reported as 2, inch, and missing resolutions as 0, which callers must not divide by.
    desc.photometric.reset();
    WriteTiff(dir / "bare.tif", desc);
    tiffc tiff;
    tiff.Open((dir / "bare.tif").string());
    EXPECT_EQ(tiff.GetResolutionUnit(), 2);
    EXPECT_EQ(tiff.GetXResolution(), 0.0f);
    EXPECT_EQ(tiff.GetYResolution(), 0.0f);
    EXPECT_EQ(tiff.GetPhotometric(), 0);
    EXPECT_EQ(tiff.GetBitsPerSample(), 1);
    EXPECT_EQ(tiff.GetImageWidth(), 9u);
    EXPECT_EQ(tiff.GetImageLength(), 4u);
}

TEST(tiffc, ResolutionTagsAreReported)
{
    TempDir dir;
    TiffFixture desc = BilevelFixture(Checker(9, 4), 1);
    // The values differ from the defaults for missing tags, so falling back to a default would
    // show. The unit 3 is centimetre, and 118.5 comes back as it is: the reader does not convert
    // to dots per inch.
    desc.xResolution = 118.5f;
    desc.yResolution = 200.0f;
    desc.resolutionUnit = 3;
    WriteTiff(dir / "res.tif", desc);
    tiffc tiff;
    tiff.Open((dir / "res.tif").string());
    EXPECT_EQ(tiff.GetResolutionUnit(), 3);
    EXPECT_FLOAT_EQ(tiff.GetXResolution(), 118.5f);
    EXPECT_FLOAT_EQ(tiff.GetYResolution(), 200.0f);
    EXPECT_EQ(tiff.GetPhotometric(), 1);
}

TEST(tiffc, ScanLineBeforeReadImageIsRefused)
{
    TempDir dir;
    WriteTiff(dir / "a.tif", BilevelFixture(Checker(9, 4)));
    tiffc tiff;
    tiff.Open((dir / "a.tif").string());
    // Open gives access to the tags only. Rows exist after ReadImage, and asking earlier throws
    // instead of returning a null pointer.
    EXPECT_EQ(ThrownText([&] { tiff.GetScanLine(0); }), "Image data not read yet");
}

struct CodecCase {
    const char *name;
    std::uint16_t compression;
    std::uint32_t rowsPerStrip;
};

// Every codec of the page images that libtiff can also write, with strips of several rows and
// a short last strip (height 21 with 8 rows a strip): each decoded row must equal the written
// one. (RLE/W is left out: libtiff 4.5 cannot read back its own RLE/W strips, and its decoder
// drops look-ahead bits at each word boundary, so only libtiff's behaviour could be pinned.)
TEST(tiffc, DecodesEveryWritablePageCodecRowByRow)
{
    // With 8 rows a strip the 21 rows fall into strips of 8, 8 and 5. The last case puts all 21
    // into one strip, so the same codec is tested with and without strip boundaries.
    const std::vector<CodecCase> cases = {
        { "none", COMPRESSION_NONE, 8 },
        { "PackBits", COMPRESSION_PACKBITS, 8 },
        { "CCITT RLE", COMPRESSION_CCITTRLE, 8 },
        { "Group 3", COMPRESSION_CCITTFAX3, 8 },
        { "Group 4", COMPRESSION_CCITTFAX4, 8 },
        { "Group 4, one strip", COMPRESSION_CCITTFAX4, 21 },
    };
    TempDir dir;
    // 77 pixels take (77 + 7) / 8 = 10 bytes, with three pad bits in the last one. That is the
    // scan line size expected below.
    const Picture picture = Checker(77, 21);
    for (const auto &c : cases) {
        TiffFixture desc = BilevelFixture(picture);
        desc.compression = c.compression;
        desc.rowsPerStrip = c.rowsPerStrip;
        // The name carries both the codec and the strip height, because two cases share Group 4
        // and would otherwise write the same file.
        const auto path = dir
            / (std::string("codec") + std::to_string(c.compression) + "-" + std::to_string(c.rowsPerStrip) + ".tif");
        WriteTiff(path, desc);
        tiffc tiff;
        ASSERT_NO_THROW(tiff.Open(path.string())) << c.name;
        EXPECT_EQ(tiff.GetRowsPerStrip(), c.rowsPerStrip) << c.name;
        ASSERT_NO_THROW(tiff.ReadImage()) << c.name << ": " << TiffErrorText();
        // This ends the test on a mismatch, since the loop below reads 10 bytes from each row and
        // would run past a shorter one.
        ASSERT_EQ(tiff.ScanlineSize(), 10u) << c.name;
        for (std::uint32_t y = 0; y < 21; ++y)
            EXPECT_EQ(std::vector<std::uint8_t>(tiff.GetScanLine(y), tiff.GetScanLine(y) + 10),
                std::vector<std::uint8_t>(desc.bits.begin() + y * 10, desc.bits.begin() + y * 10 + 10))
                << c.name << " row " << y;
    }
}

// Modified Huffman codes written by hand: row 0 "XXXX...." is white 0 (00110101), black 4
// (011), white 4 (1011); row 1 "........" is white 8 (10011); each row padded to a byte.
TEST(tiffc, DecodesHandCodedModifiedHuffmanStrips)
{
    struct Case {
        const char *name;
        std::uint16_t compression;
        std::vector<std::uint8_t> strip;
    };
    // Row 0 is 00110101 011 1011 and one pad bit, which makes 0x35 0x76. Row 1 is 10011 and three
    // pad bits, 0x98. As the bytes do not come from libtiff's encoder, a mistake shared by its
    // encoder and decoder cannot hide here.
    const std::vector<Case> cases = {
        { "RLE", COMPRESSION_CCITTRLE, { 0x35, 0x76, 0x98 } },
    };
    TempDir dir;
    for (const auto &c : cases) {
        const auto path = dir / "mh.tif";
        WriteRawTiff(path, 8, 2, c.compression, c.strip);
        tiffc tiff;
        tiff.Open(path.string());
        ASSERT_NO_THROW(tiff.ReadImage()) << c.name << ": " << TiffErrorText();
        EXPECT_EQ(tiff.GetScanLine(0)[0], 0xF0) << c.name; // WhiteIsZero: black is 1
        EXPECT_EQ(tiff.GetScanLine(1)[0], 0x00) << c.name;
    }
}

// LZW is built into Debian's libtiff but is not a page codec: the file opens and ReadImage
// fails with libtiff's "not configured" text in its parenthesised form.
TEST(tiffc, CodecOutsideThePageSetFailsInReadImage)
{
    TempDir dir;
    const auto path = dir / "lzw.tif";
    // The strip's contents do not matter: the error is about the codec itself, not about bad data.
    WriteRawTiff(path, 16, 2, COMPRESSION_LZW, std::vector<std::uint8_t>(8, 0x80));
    tiffc tiff;
    ASSERT_NO_THROW(tiff.Open(path.string())) << TiffErrorText();
    EXPECT_EQ(
        ThrownText([&] { tiff.ReadImage(); }), "(" + path.string() + ") LZW compression support is not configured");
    // A failed ReadImage leaves the reader as if nothing had been read, so no half-decoded rows
    // can be fetched.
    EXPECT_EQ(ThrownText([&] { tiff.GetScanLine(0); }), "Image data not read yet");
}

TEST(tiffc, ReopeningReplacesTheImage)
{
    TempDir dir;
    WriteTiff(dir / "a.tif", BilevelFixture(Checker(9, 4)));
    WriteTiff(dir / "b.tif", BilevelFixture(Checker(20, 3)));
    tiffc tiff;
    tiff.Open((dir / "a.tif").string());
    tiff.ReadImage();
    // Opening a second file needs no close first. The rows of a.tif are dropped with it, so
    // ReadImage must be called again before GetScanLine works. An empty name, used below, closes
    // the reader without opening another file.
    tiff.Open((dir / "b.tif").string());
    EXPECT_EQ(tiff.GetImageWidth(), 20u);
    EXPECT_EQ(ThrownText([&] { tiff.GetScanLine(0); }), "Image data not read yet");
    tiff.Open("");
    EXPECT_FALSE(tiff.IsOpen());
}

// Start-up replaces libtiff's warning handler: warnings met while decoding are dropped, errors
// still reach TiffErrorText.
TEST(tiffc, SilentWarningHandlerDropsWarningsButNotErrors)
{
    // libtiff keeps its handlers for the whole process, so this one stays in place for tests that
    // run later.
    InstallSilentTiffWarningHandler();
    // Capturing starts before the warning is raised, because libtiff's own handler would print it
    // to the error output. An empty capture therefore means that the warning was dropped.
    testing::internal::CaptureStderr();
    TIFFWarning("Fax3Decode2D", "Premature EOL at line %d", 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    tiffc tiff; // installs the error handler
    // The stored text is the module name in parentheses followed by the message with its arguments
    // filled in, the same form that the open errors have.
    TIFFError("ReadImage", "strip %d failed", 3);
    EXPECT_EQ(TiffErrorText(), "(ReadImage) strip 3 failed");
}
