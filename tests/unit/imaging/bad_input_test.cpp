// Broken page files, one defect each: every one gives a tiff_except with a readable text.

#include "image_fixtures.h"
#include "page.h"
#include "tiffc.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <functional>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Drawn as 23 x 5 pixels. The size matters to the page test below: packed one bit a pixel a row
// takes 3 bytes, so the whole picture is only 15 bytes, and its TIFF is small enough for the cuts
// to be counted in single bytes.
const Picture kText = {
    "..XX..X.X..XXX..X...X..",
    ".X..X.X.X.X....X.X.X.X.",
    ".XXXX.XXX..XX..XXX.X.X.",
    ".X..X.X.X....X.X...X.X.",
    ".X..X.X.X.XXX..X....X..",
};

// The same picture as the plain fixture; only the compression differs, so the two good files below
// vary in their strip and not in what they show.
TiffFixture G4Fixture()
{
    TiffFixture desc = BilevelFixture(kText);
    desc.compression = COMPRESSION_CCITTFAX4;
    return desc;
}

// Works on its own copy, so the caller's bytes can be cut again for another case.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t keep)
{
    // The minimum keeps resize from growing a short file with zero bytes when keep is larger than
    // the file.
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

struct TiffCase {
    const char *name;
    std::function<void(const fs::path &)> make;
    // True makes it a test failure for Open to return; false means that the error may come as late
    // as ReadImage.
    bool failsAtOpen;
    std::string text; // exact, or a prefix when it ends in '*'
};

void ExpectText(const std::string &got, const std::string &want, const char *name)
{
    // For "(*" the star is dropped and just the first character is compared. The empty check comes
    // first because back() on an empty string is undefined; an empty text is compared exactly.
    if (!want.empty() && want.back() == '*')
        EXPECT_EQ(got.substr(0, want.size() - 1), want.substr(0, want.size() - 1)) << name << ": " << got;
    else
        EXPECT_EQ(got, want) << name;
}

} // namespace

// The good files are written once and kept as bytes in memory; each case then makes its own defect
// at one fixed path, bad.tif, because several expected texts contain that path.
TEST(BadInput, BrokenTiffFilesGiveReadableErrors)
{
    TempDir dir;
    const auto good = dir / "good.tif";
    WriteTiff(good, G4Fixture());
    TiffFixture plain = BilevelFixture(kText);
    WriteTiff(dir / "plain.tif", plain);
    const auto goodBytes = ReadBytes(good);
    const auto plainBytes = ReadBytes(dir / "plain.tif");

    const std::vector<TiffCase> cases = {
        { "empty file", [](const fs::path &p) { WriteBytes(p, {}); }, true, "(*" },
        { "not a TIFF",
            [](const fs::path &p) {
                // Twelve bytes, more than the 8 of a TIFF header, so it is the signature that is
                // wrong and not the length.
                WriteBytes(p, { '%', 'P', 'D', 'F', '-', '1', '.', '4', 0, 0, 0, 0 });
            },
            true, "(*" },
        { "header only", [&](const fs::path &p) { WriteBytes(p, Cut(goodBytes, 8)); }, true, "(*" },
        // libtiff refuses it without a word of its own.
        { "header pointing at no directory",
            [](const fs::path &p) {
                std::vector<std::uint8_t> bytes(24, 0);
                // The fourth byte copied is the literal's terminating zero, which completes the
                // little-endian signature (0x49 0x49 0x2A 0x00). Bytes 4 to 7 stay zero, so the
                // offset of the first directory is 0, meaning none.
                std::memcpy(bytes.data(), "II*", 4);
                WriteBytes(p, bytes);
            },
            true, "(TIFFOpen) " + (dir / "bad.tif").string() + ": no image directory could be read (a damaged file?)" },
        // libtiff writes the directory after the strips: a cut file has lost its directory.
        { "cut to 60 percent", [&](const fs::path &p) { WriteBytes(p, Cut(goodBytes, goodBytes.size() * 6 / 10)); },
            true, "(*" },
        { "strip beyond the end of the file",
            [&](const fs::path &p) {
                TIFF *tif = TIFFOpen((dir / "plain.tif").c_str(), "r");
                // The offset is asked of libtiff rather than assumed, and the file is closed again
                // before the copy in memory is altered.
                const std::uint64_t offset = TIFFGetStrileOffset(tif, 0);
                TIFFClose(tif);
                std::vector<std::uint8_t> moved = plainBytes;
                // The strip offset, found in the directory that follows the strip, points past the end.
                for (std::size_t i = 0; i + 4 <= moved.size(); ++i) {
                    std::uint32_t v = 0;
                    std::memcpy(&v, &moved[i], 4);
                    // The scan goes byte by byte, hence memcpy instead of a cast that could be
                    // misaligned. Starting more than 10 bytes past the strip's start skips the
                    // header and the first strip bytes, where the same value could turn up by
                    // chance.
                    if (v == offset && i > offset + 10) {
                        const std::uint32_t far = static_cast<std::uint32_t>(moved.size() + 1000);
                        std::memcpy(&moved[i], &far, 4);
                        break;
                    }
                }
                WriteBytes(p, moved);
            },
            false, "(*" },
        { "Group 4 strip of garbage",
            [](const fs::path &p) {
                // Every Group 4 code contains a 1 bit, so 48 zero bits never form one. The
                // directory itself is sound, which is why the file opens and fails only when read.
                WriteRawTiff(p, 64, 8, COMPRESSION_CCITTFAX4, std::vector<std::uint8_t>(6, 0x00));
            },
            false, "(" + (dir / "bad.tif").string() + ") Read error on strip 0" },
        { "width beyond the dimension limit",
            [](const fs::path &p) {
                // Only 70000 pixels in all, far below 100000000: the width alone is refused,
                // though the text names the pixel limit.
                WriteRawTiff(p, 70000, 1, COMPRESSION_CCITTFAX4, { 0, 0 });
            },
            false, "Image of 70000 x 1 pixels is beyond the limit of 100000000 pixels" },
        { "pixels beyond the limit",
            [](const fs::path &p) {
                // 400000000 pixels, four times the limit. The two-byte strip could never fill
                // them, so the expected text also shows that the size is checked before decoding.
                WriteRawTiff(p, 20000, 20000, COMPRESSION_CCITTFAX4, { 0, 0 });
            },
            false, "Image of 20000 x 20000 pixels is beyond the limit of 100000000 pixels" },
        { "16-bit image beyond the byte limit",
            [](const fs::path &p) {
                // 81000000 pixels pass the pixel limit, but at 2 bytes each they need 162000000
                // bytes.
                WriteRawTiff(p, 9000, 9000, COMPRESSION_PACKBITS, { 0, 0 }, 16);
            },
            false, "Image of 9000 x 9000 pixels is beyond the limit of 100000000 bytes" },
        // Nobody writes into it: opening it for reading would wait for ever.
        { "FIFO", [](const fs::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true,
            "(TIFFOpen) " + (dir / "bad.tif").string() + ": Not a regular file" },
        { "folder", [](const fs::path &p) { fs::create_directory(p); }, true,
            "(TIFFOpen) " + (dir / "bad.tif").string() + ": Is a directory" },
    };
    for (const auto &c : cases) {
        const auto path = dir / "bad.tif";
        // Clears whatever the last case left, the FIFO included: writing to it would block, and
        // create_directory would fail on it. On the first round there is nothing to remove, which
        // is no error.
        fs::remove(path);
        c.make(path);
        tiffc tiff;
        std::string text = "(nothing thrown)";
        try {
            tiff.Open(path.string());
            if (c.failsAtOpen)
                ADD_FAILURE() << c.name << ": opened";
            tiff.ReadImage();
        } catch (const tiff_except &e) {
            text = e.what();
        }
        ExpectText(text, c.text, c.name);
    }
}

struct PageCase {
    const char *name;
    std::function<void(const fs::path &tif, const fs::path &jpg)> make;
    // True: Load must succeed and text is the error of the later builds. False: text is the error
    // of Load itself.
    bool loads;
    std::string text;
};

// Through the page: a TIFF that cannot be read falls back to the JPEG, whose error is the one
// reported; a file that loads but cannot be shown fails when its gray image is built, and so
// do the display and full bitmaps.
TEST(BadInput, BrokenPagesGiveReadableErrorsAtLoadOrWhenBuilt)
{
    TempDir dir;
    const auto tif = dir / "page.tif";
    const auto jpg = dir / "page.jpg";
    JpegFixture colour;
    colour.components = 3;
    const std::vector<PageCase> cases = {
        { "garbage in both",
            [](const fs::path &t, const fs::path &j) {
                // The JPEG's first two bytes, 'G' and 'I', are the 0x47 0x49 of the expected text.
                WriteBytes(t, { 'G', 'I', 'F', '8', '9', 'a' });
                WriteBytes(j, { 'G', 'I', 'F', '8', '9', 'a' });
            },
            false, "Not a JPEG file: starts with 0x47 0x49" },
        // Without a JPEG the TIFF's own error tells what is wrong with the page.
        { "garbage TIFF, no JPEG", [](const fs::path &t, const fs::path &) { WriteBytes(t, { 'x' }); }, false,
            "(" + tif.string() + ") Cannot read TIFF header" },
        { "truncated TIFF, no JPEG",
            [](const fs::path &t, const fs::path &) {
                WriteTiff(t, BilevelFixture(kText));
                // The expected text places the directory at offset 24, so 20 bytes keep the header
                // whole while the directory it points to is gone.
                WriteBytes(t, Cut(ReadBytes(t), 20));
            },
            false, "(TIFFReadDirectory) Failed to read directory at offset 24" },
        { "garbage TIFF, JPEG a FIFO",
            [](const fs::path &t, const fs::path &j) {
                // The JPEG path exists here, so its error is reported and not the TIFF's, unlike
                // the case above with the same TIFF and no JPEG.
                WriteBytes(t, { 'x' });
                ASSERT_EQ(::mkfifo(j.c_str(), 0600), 0);
            },
            false, jpg.string() + ": Not a regular file\n" },
        { "TIFF a FIFO, no JPEG", [](const fs::path &t, const fs::path &) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); },
            false, "(TIFFOpen) " + tif.string() + ": Not a regular file" },
        { "8-bit TIFF",
            [](const fs::path &t, const fs::path &) {
                TiffFixture desc;
                desc.width = 4;
                desc.height = 2;
                desc.bitsPerSample = 8;
                desc.photometric = 1;
                // One byte for each of the 4 x 2 pixels.
                desc.bits.assign(8, 128);
                WriteTiff(t, desc);
            },
            true, "Only bilevel TIFFs supported" },
        { "colour JPEG", [&](const fs::path &, const fs::path &j) { WriteJpeg(j, colour); }, true,
            "Input JPEG file is not a grayscale image" },
    };
    for (const auto &c : cases) {
        // Both names are cleared because several cases make just one file and depend on the other
        // being absent.
        fs::remove(tif);
        fs::remove(jpg);
        c.make(tif, jpg);
        page p;
        p.Gray = true;
        std::string text = "(nothing thrown)";
        try {
            p.Load(tif.string());
        } catch (const tiff_except &e) {
            text = e.what();
        }
        // A failed Load must leave the page without an image, so there is nothing to build and the
        // case ends here.
        if (!c.loads) {
            EXPECT_EQ(text, c.text) << c.name;
            EXPECT_FALSE(p.HasImage()) << c.name;
            continue;
        }
        EXPECT_EQ(text, "(nothing thrown)") << c.name;
        // All three run on the same page in this order; BuildGrayImage has to come first, as its
        // error is the one compared exactly for the JPEG.
        for (const auto &[what, call] : std::vector<std::pair<const char *, std::function<void()>>> {
                 { "BuildGrayImage", [&] { p.BuildGrayImage(); } },
                 { "MakeDisplayBitmap", [&] { p.MakeDisplayBitmap(100, -100, 1); } },
                 { "GetFullBitmap", [&] { p.GetFullBitmap(); } } }) {
            std::string built = "(nothing thrown)";
            try {
                call();
            } catch (const tiff_except &e) {
                built = e.what();
            }
            // The colour JPEG decodes only once; after the first failure its reader is spent.
            if (std::string(what) == "BuildGrayImage" || !p.IsJpeg())
                EXPECT_EQ(built, c.text) << c.name << " in " << what;
            else
                EXPECT_NE(built, "(nothing thrown)") << c.name << " in " << what;
            // Checked after each call: a failed build must not leave a partial gray image that the
            // next call could take for a finished one.
            EXPECT_EQ(p.GrayImage(), nullptr) << c.name << " in " << what;
        }
    }
}
