#include "image_fixtures.h"
#include "image_limits.h"
#include "jpegc.h"

#include <gtest/gtest.h>

#include <functional>

struct DensityCase {
    const char *name;
    bool jfif;
    std::uint8_t unit;
    std::uint16_t x, y;
    std::int32_t xDpi, yDpi;
};

TEST(jpegc, ResolutionFromTheJfifHeader)
{
    const std::vector<DensityCase> cases = {
        { "dots per inch", true, 1, 200, 150, 200, 150 },
        { "dots per centimetre, truncated", true, 2, 118, 118, 299, 299 },
        { "dots per centimetre, uneven", true, 2, 40, 79, 101, 200 },
        { "aspect ratio only", true, 0, 1, 1, 300, 300 },
        { "unknown unit", true, 7, 96, 96, 300, 300 },
        { "no JFIF marker", false, 1, 600, 600, 300, 300 },
    };
    TempDir dir;
    for (const auto &c : cases) {
        JpegFixture desc;
        desc.jfif = c.jfif;
        desc.densityUnit = c.unit;
        desc.xDensity = c.x;
        desc.yDensity = c.y;
        const auto path = dir / "d.jpg";
        WriteJpeg(path, desc);
        jpegc jpeg;
        ASSERT_NO_THROW(jpeg.Open(path.string())) << c.name;
        EXPECT_EQ(jpeg.XDpi, c.xDpi) << c.name;
        EXPECT_EQ(jpeg.YDpi, c.yDpi) << c.name;
    }
}

TEST(jpegc, DecodesGrayRowsAtTheGivenStride)
{
    TempDir dir;
    JpegFixture desc;
    desc.width = 13;
    desc.height = 6;
    desc.quality = 100;
    desc.pixels.resize(13 * 6);
    for (std::size_t i = 0; i < desc.pixels.size(); ++i)
        desc.pixels[i] = (i / 13) % 2 ? 200 : 40; // horizontal bands
    WriteJpeg(dir / "g.jpg", desc);
    jpegc jpeg;
    jpeg.Open((dir / "g.jpg").string());
    EXPECT_EQ(jpeg.GetWidth(), 13);
    EXPECT_EQ(jpeg.GetHeight(), 6);
    std::vector<std::uint8_t> buffer(16 * 6, 7);
    jpeg.ReadImage(buffer, 16);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 13; ++x)
            EXPECT_NEAR(buffer[static_cast<std::size_t>(y * 16 + x)], y % 2 ? 200 : 40, 12) << x << "," << y;
        EXPECT_EQ(buffer[static_cast<std::size_t>(y * 16 + 13)], 7) << "stride padding written";
    }
    // Decoded once: the decoder is gone.
    EXPECT_EQ(ThrownText([&] { jpeg.ReadImage(buffer, 16); }), "jpegc::ReadImage called with no open file");
}

TEST(jpegc, ColourFileOpensButIsNotDecoded)
{
    TempDir dir;
    JpegFixture desc;
    desc.components = 3;
    desc.width = 10;
    desc.height = 5;
    WriteJpeg(dir / "c.jpg", desc);
    jpegc jpeg;
    ASSERT_NO_THROW(jpeg.Open((dir / "c.jpg").string()));
    EXPECT_EQ(jpeg.GetWidth(), 10);
    EXPECT_EQ(jpeg.GetHeight(), 5);
    std::vector<std::uint8_t> buffer(10 * 5 * 3);
    EXPECT_EQ(ThrownText([&] { jpeg.ReadImage(buffer, 10); }), "Input JPEG file is not a grayscale image");
}

TEST(jpegc, ErrorTexts)
{
    TempDir dir;
    WriteBytes(dir / "text.jpg", { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd' });
    WriteBytes(dir / "empty.jpg", {});
    JpegFixture desc;
    desc.width = desc.height = 64;
    WriteJpeg(dir / "whole.jpg", desc);
    auto bytes = ReadBytes(dir / "whole.jpg");
    bytes.resize(bytes.size() * 3 / 4); // inside the scan data
    WriteBytes(dir / "cut.jpg", bytes);
    bytes.resize(20);
    WriteBytes(dir / "cut-in-header.jpg", bytes);
    // A frame header that claims four components in the length of one: libjpeg gives up after
    // reading the count, before it has made the components (found by the fuzzer).
    bytes = ReadBytes(dir / "whole.jpg");
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 9] = 4;
            break;
        }
    WriteBytes(dir / "bad-frame.jpg", bytes);

    struct Case {
        std::string file;
        bool atOpen;
        std::string text;
    };
    const std::vector<Case> cases = {
        { "missing.jpg", true, (dir / "missing.jpg").string() + ": No such file or directory\n" },
        { "text.jpg", true, "Not a JPEG file: starts with 0x68 0x65" },
        { "empty.jpg", true, "Empty input file" },
        { "cut-in-header.jpg", true, "JPEG datastream contains no image" },
        { "bad-frame.jpg", true, "Bogus marker length" },
    };
    for (const auto &c : cases) {
        jpegc jpeg;
        std::vector<std::uint8_t> buffer(64 * 64);
        if (c.atOpen) {
            EXPECT_EQ(ThrownText([&] { jpeg.Open((dir / c.file).string()); }), c.text) << c.file;
            EXPECT_EQ(jpeg.GetWidth(), 0) << c.file;
        } else {
            ASSERT_NO_THROW(jpeg.Open((dir / c.file).string())) << c.file;
            EXPECT_EQ(ThrownText([&] { jpeg.ReadImage(buffer, 64); }), c.text) << c.file;
        }
        EXPECT_EQ(ThrownText([&] { jpeg.ReadImage(buffer, 8); }), "jpegc::ReadImage called with no open file")
            << c.file;
    }
}

// A progressive file of 128 scans is refused once the 101st scan starts, as djpeg -maxscans
// does; a file of the usual few scans decodes.
TEST(jpegc, ProgressiveFileIsStoppedAfterTheScanLimit)
{
    TempDir dir;
    JpegFixture many;
    many.width = many.height = 16;
    many.manyScans = true;
    WriteJpeg(dir / "many.jpg", many);
    JpegFixture few = many;
    few.manyScans = false;
    few.progressive = true;
    WriteJpeg(dir / "few.jpg", few);

    std::vector<std::uint8_t> buffer(16 * 16);
    jpegc jpeg;
    jpeg.Open((dir / "many.jpg").string());
    EXPECT_EQ(ThrownText([&] { jpeg.ReadImage(buffer, 16); }), "Scan number 101 exceeds maximum scans (100)");
    jpeg.Open((dir / "few.jpg").string());
    EXPECT_NO_THROW(jpeg.ReadImage(buffer, 16));
}

// A page cut short shows what could be decoded and gray for the rest, as libjpeg pads it; its
// warning is not shown.
TEST(jpegc, ATruncatedFileShowsWhatWasDecodedAndGrayForTheRest)
{
    TempDir dir;
    JpegFixture desc;
    desc.width = desc.height = 256;
    desc.pixels.assign(256 * 256, 255);
    WriteJpeg(dir / "white.jpg", desc);
    auto bytes = ReadBytes(dir / "white.jpg");
    bytes.resize(bytes.size() / 2);
    WriteBytes(dir / "cut.jpg", bytes);
    jpegc jpeg;
    ASSERT_NO_THROW(jpeg.Open((dir / "cut.jpg").string()));
    std::vector<std::uint8_t> buffer(256 * 256, 7);
    ASSERT_NO_THROW(jpeg.ReadImage(buffer, 256));
    EXPECT_GE(buffer.front(), 250); // decoded: white
    EXPECT_NEAR(buffer.back(), 128, 2); // padded: gray
}

// Within the scan limit a file may still ask for endless work: each scan may touch every block.
// The limit counts scans x blocks (a 64 x 64 image has 64 blocks, the usual progression six
// scans) and stops the decoder at the scan that passes it.
TEST(jpegc, ProgressiveFileIsStoppedPastTheWorkLimit)
{
    TempDir dir;
    JpegFixture desc;
    desc.width = desc.height = 64;
    desc.progressive = true;
    WriteJpeg(dir / "p.jpg", desc);
    std::vector<std::uint8_t> buffer(64 * 64);
    jpegc jpeg;
    jpeg.Open((dir / "p.jpg").string());
    jpeg.SetMaxWork(64 * 3);
    EXPECT_EQ(ThrownText([&] { jpeg.ReadImage(buffer, 64); }),
        "Scan number 4 of 64 blocks exceeds the decoding work limit (192 block scans)");
    jpeg.Open((dir / "p.jpg").string());
    jpeg.SetMaxWork(64 * 6);
    EXPECT_NO_THROW(jpeg.ReadImage(buffer, 64));
    // The largest image allowed still decodes with the usual progression.
    EXPECT_GE(jpegc::kMaxWork, 6 * (kMaxPixels / 64));
}

// Dimensions are checked against the pixel limit after the header, before anything is decoded.
TEST(jpegc, AbsurdDimensionsAreRefusedAtOpen)
{
    TempDir dir;
    JpegFixture desc;
    desc.width = 8;
    desc.height = 8;
    WriteJpeg(dir / "small.jpg", desc);
    auto bytes = ReadBytes(dir / "small.jpg");
    // Patch the SOF0 frame header: height and width become 60000 x 60000.
    bool patched = false;
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = 0xEA;
            bytes[i + 6] = 0x60;
            bytes[i + 7] = 0xEA;
            bytes[i + 8] = 0x60;
            patched = true;
            break;
        }
    ASSERT_TRUE(patched);
    WriteBytes(dir / "huge.jpg", bytes);
    jpegc jpeg;
    EXPECT_EQ(ThrownText([&] { jpeg.Open((dir / "huge.jpg").string()); }),
        "Image of 60000 x 60000 pixels is beyond the limit of 100000000 pixels");
}

// Failures at every stage give back the file and the decoder's memory (the sanitizer build
// checks the memory; the descriptor count checks the files).
TEST(jpegc, FailuresLeaveNoFileOpen)
{
    TempDir dir;
    WriteBytes(dir / "text.jpg", { 'n', 'o', 'p', 'e', '!', '!', '!', '!' });
    JpegFixture desc;
    desc.components = 3;
    WriteJpeg(dir / "colour.jpg", desc);
    JpegFixture gray;
    gray.width = gray.height = 64;
    WriteJpeg(dir / "gray.jpg", gray);
    auto bytes = ReadBytes(dir / "gray.jpg");
    bytes.resize(bytes.size() - 40);
    WriteBytes(dir / "cut.jpg", bytes);
    gray.progressive = true;
    WriteJpeg(dir / "progressive.jpg", gray);

    const int before = OpenFileCount();
    std::vector<std::uint8_t> buffer(64 * 64);
    for (int round = 0; round < 20; ++round) {
        jpegc a;
        EXPECT_THROW(a.Open((dir / "text.jpg").string()), tiff_except);
        jpegc b;
        b.Open((dir / "progressive.jpg").string());
        b.SetMaxWork(1);
        EXPECT_THROW(b.ReadImage(buffer, 64), tiff_except);
        jpegc cut;
        cut.Open((dir / "cut.jpg").string());
        cut.ReadImage(buffer, 64);
        jpegc c;
        c.Open((dir / "gray.jpg").string());
        c.ReadImage(buffer, 64);
        c.Open((dir / "colour.jpg").string());
    }
    EXPECT_EQ(OpenFileCount(), before);
}
