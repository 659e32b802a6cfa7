// Page image files of one sample issue, written and then opened with libtiff and libjpeg as the
// viewer's readers will: one file per page at the image name of its issue, in the right format.

#include "sample_archive.h"
#include "sample_image_writer.h"
#include "sample_temp_dir.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace fs = std::filesystem;

namespace {

// The defaults stand for "not read". Photometric starts at 0xffff because 0 is a real value,
// PHOTOMETRIC_MINISWHITE, and a missing tag would otherwise pass for it.
struct TiffFacts {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 0, compression = 0, photometric = 0xffff, unit = 0;
    float xres = 0, yres = 0;
    double blackShare = 0;
};

// Answers the defaults when the file can't be opened, so the caller's checks on size and format
// fail instead of the test crashing.
TiffFacts ReadTiff(const std::string &path)
{
    TiffFacts f;
    TIFF *t = TIFFOpen(path.c_str(), "r");
    if (!t)
        return f;
    // TIFFGetField takes untyped variable arguments, so each field of TiffFacts must have exactly
    // the type libtiff stores for its tag: 32 bits for the sizes, 16 for the codes, float for the
    // resolutions.
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &f.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &f.height);
    TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &f.bits);
    TIFFGetField(t, TIFFTAG_COMPRESSION, &f.compression);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &f.photometric);
    TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &f.unit);
    TIFFGetField(t, TIFFTAG_XRESOLUTION, &f.xres);
    TIFFGetField(t, TIFFTAG_YRESOLUTION, &f.yres);
    // Sized for a full decoded strip. The last strip may hold fewer rows, so the loop goes by the
    // count each read returns.
    std::vector<unsigned char> strip(static_cast<std::size_t>(TIFFStripSize(t)));
    std::uint64_t black = 0, total = 0;
    for (tstrip_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
        const tmsize_t n = TIFFReadEncodedStrip(t, s, strip.data(), static_cast<tmsize_t>(strip.size()));
        // A strip that can't be decoded sets the share to 0, which fails the lower bound the tests
        // put on it.
        if (n < 0) {
            black = 0;
            break;
        }
        for (tmsize_t i = 0; i < n; ++i)
            black += static_cast<unsigned>(__builtin_popcount(strip[static_cast<std::size_t>(i)]));
        // Counts whole bytes, including the bits that pad each row: a row of 2550 pixels takes 319
        // bytes, or 2552 bits. The share is therefore very slightly low unless the width is a
        // multiple of 8.
        total += static_cast<std::uint64_t>(n) * 8;
    }
    f.blackShare = total ? double(black) / double(total) : 0;
    TIFFClose(t);
    return f;
}

struct JpegFacts {
    bool ok = false;
    unsigned width = 0, height = 0;
    int components = 0, densityUnit = 0, xDensity = 0, yDensity = 0;
};

// The manager must stay the first member: libjpeg hands back a pointer to it, and OnError casts
// that to the whole struct to reach the jump buffer.
struct JpegTestError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit doesn't return, and its default ends the process. The jump goes
// back to the setjmp in ReadJpegHeader, which must still be running.
void OnError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegTestError *>(cinfo->err)->jump, 1);
}

JpegFacts ReadJpegHeader(std::FILE *file)
{
    JpegFacts f;
    jpeg_decompress_struct cinfo;
    JpegTestError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    // Set after jpeg_std_error, which fills in all the handlers and would overwrite this one.
    err.mgr.error_exit = OnError;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        // A fresh value, since f is a local changed after setjmp and its contents can't be relied
        // on after the jump.
        return JpegFacts {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    // Just the header is read, which is enough for size, components and density; the pixels aren't
    // decoded.
    jpeg_read_header(&cinfo, TRUE);
    f.ok = true;
    f.width = cinfo.image_width;
    f.height = cinfo.image_height;
    f.components = cinfo.num_components;
    f.densityUnit = cinfo.density_unit;
    f.xDensity = cinfo.X_density;
    f.yDensity = cinfo.Y_density;
    jpeg_destroy_decompress(&cinfo);
    return f;
}

// Keeps the file outside the function that is jumped into, so it is closed after a libjpeg error
// as well.
JpegFacts ReadJpeg(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    const JpegFacts f = ReadJpegHeader(file);
    std::fclose(file);
    return f;
}

/// The smallest issue that has a JPEG page, so one run covers both kinds of file.
std::pair<const SampleTitle *, std::size_t> SmallIssueWithJpeg(const std::vector<SampleTitle> &titles)
{
    std::pair<const SampleTitle *, std::size_t> best { nullptr, 0 };
    std::size_t bestPages = 0;
    for (const auto &t : titles)
        for (std::size_t i = 0; i < t.issues.size(); ++i) {
            const auto &pages = t.issues[i].pages;
            const bool jpeg = std::any_of(pages.begin(), pages.end(), [](const SamplePage &p) { return p.jpeg; });
            // The strict comparison keeps the first of several issues with equally few pages. The
            // pointer stored leads into the caller's titles, which must outlive the result.
            if (jpeg && (!best.first || pages.size() < bestPages)) {
                best = { &t, i };
                bestPages = pages.size();
            }
        }
    return best;
}

TEST(SamplePages, OneIssueWritesEveryPageAsBilevelTiffOrGrayJpegAtItsImageName)
{
    const auto titles = BuildSampleSpecs();
    const auto [title, index] = SmallIssueWithJpeg(titles);
    ASSERT_NE(title, nullptr);
    const SampleIssue &issue = title->issues[index];
    SampleTempDir dir;
    const SampleSummary summary = WriteIssuePages(*title, index, dir.Path("discs"));
    // The summary is checked against the issue here, and its byte count against the sizes on disc
    // at the end.
    EXPECT_EQ(summary.pages, static_cast<int>(issue.pages.size()));
    EXPECT_GT(summary.jpegPages, 0);

    std::uint64_t bytes = 0;
    for (const auto &page : issue.pages) {
        SCOPED_TRACE(page.imageFile);
        const std::string tif = dir.Path("discs/" + issue.discLabel + "/" + page.imageFile);
        const std::string jpg = dir.Path("discs/" + issue.discLabel + "/" + JpegFileName(page.imageFile));
        // Exactly one of the two names exists, since the viewer tries the TIFF name first.
        EXPECT_EQ(fs::exists(tif), !page.jpeg);
        EXPECT_EQ(fs::exists(jpg), page.jpeg);
        EXPECT_EQ(SamplePagePath(dir.Path("discs"), issue, page), page.jpeg ? jpg : tif);
        bytes += fs::file_size(page.jpeg ? jpg : tif);
        if (page.jpeg) {
            const JpegFacts f = ReadJpeg(jpg);
            ASSERT_TRUE(f.ok);
            // 2550 by 3300 pixels at 300 to the inch is a page of 8.5 by 11 inches. Density unit 1
            // means dots per inch, and one component means gray.
            EXPECT_EQ(f.width, 2550u);
            EXPECT_EQ(f.height, 3300u);
            EXPECT_EQ(f.components, 1);
            EXPECT_EQ(f.densityUnit, 1);
            EXPECT_EQ(f.xDensity, 300);
            EXPECT_EQ(f.yDensity, 300);
        } else {
            const TiffFacts f = ReadTiff(tif);
            EXPECT_EQ(f.width, 2550u);
            EXPECT_EQ(f.height, 3300u);
            EXPECT_EQ(f.bits, 1);
            EXPECT_EQ(f.compression, COMPRESSION_CCITTFAX4);
            EXPECT_EQ(f.photometric, PHOTOMETRIC_MINISWHITE);
            EXPECT_EQ(f.unit, RESUNIT_INCH);
            EXPECT_FLOAT_EQ(f.xres, 300.0f);
            EXPECT_FLOAT_EQ(f.yres, 300.0f);
            // Something is drawn, and it is a page of print on white, not an inverted page.
            EXPECT_GT(f.blackShare, 0.01);
            // Inverting a page turns a black share of 0.05 into 0.95, so the upper bound catches
            // swapped polarity.
            EXPECT_LT(f.blackShare, 0.5);
        }
    }
    EXPECT_EQ(summary.imageBytes, bytes);
    // No temporary files are left behind.
    for (const auto &e : fs::recursive_directory_iterator(dir.Path("discs")))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(SamplePages, ImageWritersRejectWhatTheyCannotWrite)
{
    SampleTempDir dir;
    // A colour image is refused by both writers for its format. The gray one below has a format
    // they accept, so there it is the missing folder that makes them throw.
    const QImage color(8, 8, QImage::Format_RGB32);
    EXPECT_THROW(WriteBilevelTiff(color, dir.Path("a.TIF")), xmsg);
    EXPECT_THROW(WriteGrayJpeg(color, dir.Path("a.jpg")), xmsg);
    QImage gray(8, 8, QImage::Format_Grayscale8);
    gray.fill(0);
    EXPECT_THROW(WriteBilevelTiff(gray, dir.Path("no/such/dir/a.TIF")), xmsg);
    EXPECT_THROW(WriteGrayJpeg(gray, dir.Path("no/such/dir/a.jpg")), xmsg);
    // A tiny black image round-trips: every pixel is a set bit in WhiteIsZero.
    WriteBilevelTiff(gray, dir.Path("black.TIF"));
    const TiffFacts f = ReadTiff(dir.Path("black.TIF"));
    EXPECT_EQ(f.width, 8u);
    // Exact equality holds because a row of 8 pixels fills one byte with no padding: 64 set bits
    // of 64.
    EXPECT_DOUBLE_EQ(f.blackShare, 1.0);
}

// A write that fails for want of room names the system's cause, once, and libtiff prints
// nothing of its own. A file size limit stands in for a full disk (the same failing write()).
TEST(SamplePages, AFailedWriteNamesItsCause)
{
    SampleTempDir dir;
    // Noise hardly compresses, so the output passes the 4096 byte limit in either format. The
    // fixed seed gives the same image on every run.
    QImage noise(1200, 1200, QImage::Format_Grayscale8);
    std::uint32_t seed = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.scanLine(y)[x] = static_cast<uchar>((seed = seed * 1664525u + 1013904223u) >> 24);
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, the cause
    // the message must name.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    const std::string tooLarge = std::strerror(EFBIG);
    // 4096 bytes: the strips fail; none: already the TIFF header, written when the file is opened.
    const struct {
        rlim_t limit;
        std::string path;
        std::function<void()> write;
    } writers[] = {
        { 4096, dir.Path("n.TIF"), [&] { WriteBilevelTiff(noise, dir.Path("n.TIF")); } },
        { 0, dir.Path("n.TIF"), [&] { WriteBilevelTiff(noise, dir.Path("n.TIF")); } },
        { 4096, dir.Path("n.jpg"), [&] { WriteGrayJpeg(noise, dir.Path("n.jpg"), 95); } },
    };
    for (const auto &[limit, path, write] : writers) {
        rlimit small = old;
        // Lowers the soft limit alone; with the hard limit untouched, the process may raise it
        // again afterwards.
        small.rlim_cur = limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        testing::internal::CaptureStderr();
        // Stays in place if the writer doesn't throw, and then fails the comparison with the
        // expected message.
        std::string text = "(nothing thrown)";
        try {
            write();
        } catch (const xmsg &e) {
            text = e.what();
        }
        const std::string printed = testing::internal::GetCapturedStderr();
        // The whole text is compared, so a cause given twice or a missing path fails too.
        EXPECT_EQ(text, path + ": cannot be written: " + tooLarge);
        EXPECT_EQ(printed, "");
        EXPECT_FALSE(fs::exists(path));
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal handler belong to the whole process, so both are put back for tests
    // that run after this one.
    std::signal(SIGXFSZ, oldHandler);
}

} // namespace
