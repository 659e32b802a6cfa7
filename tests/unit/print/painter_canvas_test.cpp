// Sheets drawn with a painter (the printer path) land where the PDF file's writer puts them:
// both follow the printout's one layout. Read back from Qt's own PDF output.

#include "a_printout.h"
#include "painter_canvas.h"
#include "pdf_output.h"
#include "pdf_readback.h"
#include "print_fixture.h"
#include "print_job.h"
#include "temp_dir.h"

#include <QGuiApplication>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// The first row at or below `from` with a dark pixel in columns [left, right).
int FirstDarkRow(const GrayRender &r, int from, int left, int right)
{
    for (int y = from; y < r.height; ++y)
        for (int x = left; x < right; ++x)
            if (r.Dark(x, y))
                return y;
    return -1;
}

TEST(PainterCanvas, SheetMatchesThePdfWritersPlacementAndFooter)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils not installed";
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "print_painter_tests";
    char *argv[] = { name, nullptr };
    const QGuiApplication app(argc, argv); // drawing text needs the GUI layer

    const TempDir dir;
    const PrintArchive archive = WritePrintArchive(dir.Path());
    const OpenedPrintArchive opened(archive);
    ASSERT_NE(opened.issue, nullptr);
    FixedPrintDisc disc(archive.disc);
    RecordingPrintMessages messages;
    APrintout printout(opened.pub, *opened.issue, 3, nullptr, disc, messages);

    const std::string written = dir.File("written.pdf");
    {
        PdfOutput pdf(written, PdfPaper::Letter(), printout.Title());
        ASSERT_EQ(RunPrintJob(printout, pdf.Canvas(), { 3, 3 }).sheets, 1);
        pdf.Commit();
    }
    const std::string painted = dir.File("painted.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdfPrinter(printer, QString::fromStdString(painted), QPageSize(QPageSize::Letter),
            QString::fromLatin1(printout.Title().c_str()));
        PainterCanvas canvas(printer);
        ASSERT_EQ(RunPrintJob(printout, canvas, { 3, 3 }).sheets, 1);
    }
    EXPECT_TRUE(messages.texts.empty());

    // Qt keeps the page a 1-bit image at the file's 100 dpi.
    const std::vector<PdfImage> images = PdfImages(painted);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].bitsPerComponent, 1);
    EXPECT_EQ(images[0].xPpi, 100);
    EXPECT_EQ(images[0].yPpi, 100);
    EXPECT_NE(PdfText(painted, 1).find("Page 1, MAG, January 1995"), std::string::npos);

    const GrayRender a = RenderPdfPage(written, 1, 40, dir.Path());
    const GrayRender b = RenderPdfPage(painted, 1, 40, dir.Path());
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_NEAR(a.FirstColumnWith(200), b.FirstColumnWith(200), 1);
    EXPECT_NEAR(a.LastColumnWith(200), b.LastColumnWith(200), 1);
    EXPECT_NEAR(a.FirstRowWith(150), b.FirstRowWith(150), 1);
    EXPECT_NEAR(a.LastRowWith(150), b.LastRowWith(150), 1);
    // The footer's first dark row under the image (its bottom at 9.25 in, row 370), at the
    // image's left edge (column 50).
    const int footerA = FirstDarkRow(a, 362, 50, 120);
    ASSERT_GT(footerA, 362);
    EXPECT_NEAR(footerA, FirstDarkRow(b, 362, 50, 120), 1);
}

} // namespace
