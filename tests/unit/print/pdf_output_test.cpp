// PDF output without Qt's printer: the writer's file structure, and page images carried into
// the PDF as they are (Group 4) or decoded and compressed again, each checked from outside by
// rendering the sheet and comparing it with the page as it was drawn.

#include "a_printout.h"
#include "page.h"
#include "page_fixtures.h"
#include "pdf_output.h"
#include "pdf_readback.h"
#include "pdf_writer.h"
#include "print_fixture.h"
#include "print_job.h"
#include "temp_dir.h"
#include "test_pages.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PdfWriter, CrossReferenceTableFindsEveryObjectAndPagesAreCounted)
{
    const TempDir dir;
    const std::string path = dir.File("w.pdf");
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    {
        PdfWriter writer(file, PdfPaper::Letter(), "Radio (& Circuit) \\ Monthly \xE9");
        const std::uint8_t data[] = { 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01 };
        PdfImageData image;
        image.width = image.height = 1;
        image.data = data;
        writer.StartPage();
        writer.DrawImage(image, { 100, 200, 1200, 1200 });
        writer.DrawText(100, 1500, 133, "Page 1, X, May 1995");
        writer.StartPage(); // a blank sheet
        writer.Finish();
        EXPECT_EQ(writer.PageCount(), 2);
    }
    std::fclose(file);
    const std::string pdf = ReadAll(path);
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    const std::size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(pdf.substr(xref + 5));
    int first = -1, count = 0;
    table >> first >> count;
    ASSERT_EQ(first, 0);
    ASSERT_GE(count, 8); // catalogue, pages, font, info; two sheets, their drawings, one image
    std::string offset, generation, kind;
    table >> offset >> generation >> kind;
    EXPECT_EQ(kind, "f");
    for (int object = 1; object < count; ++object) {
        table >> offset >> generation >> kind;
        ASSERT_EQ(offset.size(), 10u);
        EXPECT_EQ(kind, "n");
        const std::string head = std::to_string(object) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(std::stoul(offset), head.size(), head), 0) << "object " << object;
    }
    EXPECT_NE(pdf.find("/Type /Pages /Kids ["), std::string::npos);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    EXPECT_NE(pdf.find("/Title (Radio \\(& Circuit\\) \\\\ Monthly \\351)"), std::string::npos);
    // 1200 device pixels are 72 points; y counts up from the bottom edge (792 points).
    EXPECT_NE(pdf.find("q 72 0 0 72 6 708 cm /Im1 Do Q"), std::string::npos);
    EXPECT_NE(pdf.find("BT /F1 7.98 Tf 6 702 Td (Page 1, X, May 1995) Tj ET"), std::string::npos);
    if (HavePdfTools()) {
        EXPECT_EQ(PdfPageCount(path), 2);
    }
}

TEST(PdfWriter, FileThatCannotBeWrittenIsReported)
{
    std::FILE *full = std::fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    {
        PdfWriter writer(full, PdfPaper::A4(), "x");
        writer.StartPage();
        EXPECT_THROW(writer.Finish(), xmsg);
    }
    std::fclose(full);
}

// The print test page (600 x 750 at 100 dpi) stored in several ways.
TiffFixture StoredPage(std::uint16_t photometric, std::uint16_t compression)
{
    const TestPageSpec &spec = kPrintTestPage;
    TiffFixture desc = BilevelFixture(
        static_cast<std::uint32_t>(spec.width), static_cast<std::uint32_t>(spec.height),
        [&](std::uint32_t x, std::uint32_t y) {
            return TestPageIsBlack(spec, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        },
        photometric);
    desc.compression = compression;
    desc.xResolution = desc.yResolution = spec.dpi;
    desc.resolutionUnit = RESUNIT_INCH;
    return desc;
}

// The same page as the JPEG that stands in for a missing TIFF.
void WriteJpegPage(const std::string &tif, bool progressive)
{
    std::filesystem::remove(tif);
    JpegFixture desc;
    desc.width = kPrintTestPage.width;
    desc.height = kPrintTestPage.height;
    desc.xDensity = desc.yDensity = 100;
    desc.quality = 90;
    desc.progressive = progressive;
    desc.pixels.resize(std::size_t(desc.width) * std::size_t(desc.height));
    for (int y = 0; y < desc.height; ++y)
        for (int x = 0; x < desc.width; ++x)
            desc.pixels[std::size_t(y) * std::size_t(desc.width) + std::size_t(x)]
                = TestPageIsBlack(kPrintTestPage, x, y) ? 0 : 255;
    WriteJpeg(PageJpegName(tif), desc);
}

TEST(PdfOutput, PageImagesPassThroughWhereTheyCanAndLookTheSameEitherWay)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils not installed";
    struct Case {
        const char *name;
        std::function<void(const std::string &tif)> write;
        const char *encoding; // as pdfimages names it
        int bitsPerComponent;
    };
    const Case cases[] = {
        { "Group 4, white is 0", [](const std::string &tif) { WriteTiff(tif, StoredPage(0, COMPRESSION_CCITTFAX4)); },
            "ccitt", 1 },
        { "Group 4, black is 0", [](const std::string &tif) { WriteTiff(tif, StoredPage(1, COMPRESSION_CCITTFAX4)); },
            "ccitt", 1 },
        { "Group 4, least significant bit first",
            [](const std::string &tif) {
                TiffFixture desc = StoredPage(0, COMPRESSION_CCITTFAX4);
                desc.fillOrder = FILLORDER_LSB2MSB;
                WriteTiff(tif, desc);
            },
            "ccitt", 1 },
        // Strips each start their own Group 4 stream: no single stream to carry over.
        { "Group 4 in strips of 64 rows",
            [](const std::string &tif) {
                TiffFixture desc = StoredPage(0, COMPRESSION_CCITTFAX4);
                desc.rowsPerStrip = 64;
                WriteTiff(tif, desc);
            },
            "image", 1 },
        { "PackBits, black is 0", [](const std::string &tif) { WriteTiff(tif, StoredPage(1, COMPRESSION_PACKBITS)); },
            "image", 1 },
        { "baseline JPEG beside a missing TIFF", [](const std::string &tif) { WriteJpegPage(tif, false); }, "jpeg", 8 },
        { "progressive JPEG beside a missing TIFF", [](const std::string &tif) { WriteJpegPage(tif, true); }, "image",
            8 },
        // More bytes than its pixels: decoded (which reads what the image needs), not copied.
        { "baseline JPEG with 2 MB after its image",
            [](const std::string &tif) {
                WriteJpegPage(tif, false);
                std::ofstream(PageJpegName(tif), std::ios::binary | std::ios::app) << std::string(2u << 20, 'x');
            },
            "image", 8 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const PrintArchive archive = WritePrintArchive(dir.Path());
        c.write(archive.PagePath(1));
        const std::string path = dir.File("page.pdf");
        {
            const OpenedPrintArchive opened(archive);
            ASSERT_NE(opened.issue, nullptr);
            FixedPrintDisc disc(archive.disc);
            RecordingPrintMessages messages;
            APrintout printout(opened.pub, *opened.issue, 1, nullptr, disc, messages);
            PdfOutput pdf(path, PdfPaper::Letter(), printout.Title());
            ASSERT_EQ(RunPrintJob(printout, pdf.Canvas(), { 1, 1 }).sheets, 1);
            pdf.Commit();
            EXPECT_TRUE(messages.texts.empty());
        }

        const std::vector<PdfImage> images = PdfImages(path);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].encoding, c.encoding);
        EXPECT_EQ(images[0].bitsPerComponent, c.bitsPerComponent);
        EXPECT_EQ(images[0].color, "gray");
        EXPECT_EQ(images[0].width, 600);
        EXPECT_EQ(images[0].height, 750);
        EXPECT_EQ(images[0].xPpi, 100);
        EXPECT_EQ(images[0].yPpi, 100);
        EXPECT_NE(PdfText(path, 1).find("Page C1, MAG, January 1995"), std::string::npos);

        // Rendered at twice the page's 100 dpi, the 6 x 7.5 in image sits at (1.25 in, 1.75 in)
        // on the letter sheet, each page pixel a 2 x 2 block (its centre read): black where the
        // page is black, the right way up and round.
        const GrayRender r = RenderPdfPage(path, 1, 200, dir.Path());
        ASSERT_EQ(r.width, 1700);
        ASSERT_EQ(r.height, 2200);
        int wrong = 0;
        for (int y = 0; y < kPrintTestPage.height; ++y)
            for (int x = 0; x < kPrintTestPage.width; ++x)
                wrong += r.Dark(250 + 2 * x + 1, 350 + 2 * y + 1) != TestPageIsBlack(kPrintTestPage, x, y);
        EXPECT_LT(wrong, kPrintTestPage.width * kPrintTestPage.height / 200) << wrong << " pixels differ";
        // Nothing dark left of the image or above it.
        EXPECT_GE(r.FirstColumnWith(0), 250);
        EXPECT_GE(r.FirstRowWith(0), 350);
    }
}

// The page's one strip claims `extra` bytes more than the file holds (its StripByteCounts
// entry raised in place; libtiff writes little-endian files with the directory after the data).
void ClaimMoreStripBytes(const std::string &tif, std::uint32_t extra)
{
    std::string bytes = ReadAll(tif);
    ASSERT_EQ(bytes.compare(0, 2, "II"), 0);
    const auto u16 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8;
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const std::size_t directory = u32(4);
    for (std::uint32_t i = 0, n = u16(directory); i < n; ++i) {
        const std::size_t entry = directory + 2 + 12 * std::size_t(i);
        if (u16(entry) == TIFFTAG_STRIPBYTECOUNTS) {
            ASSERT_EQ(u16(entry + 2), 4u); // LONG, one value, in the entry itself
            const std::uint32_t count = u32(entry + 8) + extra;
            for (int b = 0; b < 4; ++b)
                bytes[entry + 8 + std::size_t(b)] = static_cast<char>((count >> (8 * b)) & 0xFFu);
            std::ofstream(tif, std::ios::binary | std::ios::trunc) << bytes;
            return;
        }
    }
    FAIL() << "no StripByteCounts in " << tif;
}

TEST(PdfOutput, GroupFourStripCutShortIsNotCarriedOverButReportedAndLeftBlank)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils not installed";
    const TempDir dir;
    const PrintArchive archive = WritePrintArchive(dir.Path());
    ClaimMoreStripBytes(archive.PagePath(2), 100000);
    const std::string path = dir.File("cut.pdf");
    const OpenedPrintArchive opened(archive);
    ASSERT_NE(opened.issue, nullptr);
    FixedPrintDisc disc(archive.disc);
    RecordingPrintMessages messages;
    APrintout printout(opened.pub, *opened.issue, 1, nullptr, disc, messages);
    {
        PdfOutput pdf(path, PdfPaper::Letter(), printout.Title());
        ASSERT_EQ(RunPrintJob(printout, pdf.Canvas(), { 1, 3 }).sheets, 3);
        pdf.Commit();
    }
    // The page reader's own text, as for any page that cannot be read; its sheet blank.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Read error on strip 0"), std::string::npos) << messages.texts[0];
    const std::vector<PdfImage> images = PdfImages(path);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].page, 1);
    EXPECT_EQ(images[1].page, 3);
    EXPECT_EQ(PdfText(path, 2).find("Page"), std::string::npos);
}

} // namespace
