// Placement of a page image at its true size, the footer line's position and the footer text,
// each against answers worked out by hand from the inches involved.

#include "print_footer.h"
#include "print_geometry.h"

#include <gtest/gtest.h>

namespace {

// US letter at 600 dpi with a quarter inch unprintable on every side: 8 x 10.5 in printable.
constexpr PrintMetrics kLetter600 { 600, 600, 4800, 6300 };

struct PlacementCase {
    const char *name;
    std::int64_t width, height;
    std::int32_t xDpi, yDpi;
    PrintMetrics device;
    PrintRect expected;
};

TEST(PrintGeometry, PageImagesLandAtTheirTruePhysicalSizeCentred)
{
    const PlacementCase cases[] = {
        // 8.5 x 11 in -> 5100 x 6600 device pixels, 150 over on each side of 4800 x 6300.
        { "300 dpi page on a 600 dpi printer", 2550, 3300, 300, 300, kLetter600, { -150, -150, 5100, 6600 } },
        // 17 x 22 in: twice as large, far beyond the printable area on both sides.
        { "same page stating 150 dpi", 2550, 3300, 150, 150, kLetter600, { -2700, -3450, 10200, 13200 } },
        // 5 x 6 in fits: (4800 - 3000) / 2 = 900, (6300 - 3600) / 2 = 1350.
        { "small page fits and is centred", 1500, 1800, 300, 300, kLetter600, { 900, 1350, 3000, 3600 } },
        // No resolution: 300 dpi is taken, as for a 300-dpi page.
        { "0 dpi falls back to 300", 2550, 3300, 0, 0, kLetter600, { -150, -150, 5100, 6600 } },
        { "one axis without dpi takes the other's", 1200, 1200, 200, 0, kLetter600, { 600, 1350, 3600, 3600 } },
        // Different device resolutions across and down: 2 x 3 in on 300 x 600.
        { "anisotropic device", 600, 900, 300, 300, { 300, 600, 2400, 6300 }, { 900, 2250, 600, 1800 } },
        // trunc, not round: 1 px / 7 dpi x 600 = 85.7 -> 85; (4800 - 85) / 2 = 2357.
        { "device size truncated", 1, 1, 7, 7, kLetter600, { 2357, 3107, 85, 85 } },
        // Odd differences divide toward zero: (4800 - 4801) / 2 = 0, not -1.
        { "odd overhang divides toward zero", 4801, 4801, 600, 600, { 600, 600, 4800, 4800 }, { 0, 0, 4801, 4801 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlacePageImage(c.width, c.height, c.xDpi, c.yDpi, c.device), c.expected) << c.name;
}

TEST(PrintGeometry, FooterGoesHalfALineBelowTheImageOrOntoTheLastLine)
{
    const std::int32_t cy = 67; // 8 points at 600 dpi
    // Half a line below a 5 x 6 in image centred on the area.
    const PrintRect small { 900, 1350, 3000, 3600 };
    EXPECT_EQ(FooterTop(small, cy, kLetter600), 4950 + 33);
    // An image reaching the bottom of the printable area: the footer on the area's last line,
    // over the image.
    const PrintRect full { -150, -150, 5100, 6600 };
    EXPECT_EQ(FooterTop(full, cy, kLetter600), 6300 - cy);
    // The line just fits below (y + cy == VERTRES): still half a line under the image; one
    // pixel lower it goes onto the last line.
    const PrintRect fits { 0, 100, 100, 6100 };
    EXPECT_EQ(FooterTop(fits, cy, kLetter600), 6200 + 33);
    EXPECT_EQ(FooterTop({ 0, 101, 100, 6100 }, cy, kLetter600), 6300 - cy);
    const PrintRect clearOfIt { 0, 0, 100, 6000 };
    EXPECT_EQ(FooterTop(clearOfIt, cy, kLetter600), 6033);
}

TEST(PrintGeometry, FooterFontIsEightPointsRoundedAsMulDiv)
{
    EXPECT_EQ(FooterPixelHeight(72), 8);
    EXPECT_EQ(FooterPixelHeight(600), 67); // 66.67
    EXPECT_EQ(FooterPixelHeight(1200), 133); // 133.33
    EXPECT_EQ(FooterPixelHeight(300), 33); // 33.33
    EXPECT_EQ(FooterPixelHeight(9), 1); // 1.0
    EXPECT_EQ(MulDiv(-8, 600, 72), -67);
    EXPECT_EQ(MulDiv(1, 1, 2), 1); // half rounds away from zero
    EXPECT_EQ(MulDiv(-1, 1, 2), -1);
    EXPECT_EQ(MulDiv(5, 7, 0), 0);
    EXPECT_EQ(MulDiv(2000000000, 2, 4), 1000000000); // the product does not overflow
}

TEST(PrintGeometry, SheetLayoutPutsTheFooterBaselineOnArialsLine)
{
    // Arial at 133 px (8 points at 1200 dpi): ascent 1854 / 2048 em = 120, descent 434 / 2048 = 28.
    EXPECT_EQ(ArialLineMetrics(133).ascent, 120);
    EXPECT_EQ(ArialLineMetrics(133).height, 148);
    EXPECT_EQ(ArialLineMetrics(67).height, 75); // 61 + 14 at 600 dpi

    // The whole letter sheet at 1200 dpi, as a PDF file has it.
    const PrintMetrics pdfLetter { 1200, 1200, 10200, 13200 };
    // A 6 x 7.5 in page: its bottom at 11100, the footer's top 74 below, baseline 120 lower.
    const SheetLayout small = LayOutSheet(600, 750, 100, 100, pdfLetter);
    EXPECT_EQ(small.image, (PrintRect { 1500, 2100, 7200, 9000 }));
    EXPECT_EQ(small.footerPixelHeight, 133);
    EXPECT_EQ(small.footerLeft, 1500);
    EXPECT_EQ(small.footerBaseline, 11100 + 74 + 120);
    // A page filling the sheet: the footer on the sheet's last line, over the image.
    const SheetLayout full = LayOutSheet(2550, 3300, 300, 300, pdfLetter);
    EXPECT_EQ(full.image, (PrintRect { 0, 0, 10200, 13200 }));
    EXPECT_EQ(full.footerBaseline, 13200 - 148 + 120);
    // On the 600-dpi printer's area: 8 points are 67 px; the image reaches past the area's
    // left edge, and so does the footer.
    const SheetLayout printer = LayOutSheet(2550, 3300, 300, 300, kLetter600);
    EXPECT_EQ(printer.footerPixelHeight, 67);
    EXPECT_EQ(printer.footerLeft, -150);
    EXPECT_EQ(printer.footerBaseline, 6300 - 75 + 61);
}

TEST(PrintGeometry, KeepFooterInsideMovesOnlyALineNearTheEdges)
{
    const PrintMetrics pdfLetter { 1200, 1200, 10200, 13200 };
    const SheetLayout full = LayOutSheet(2550, 3300, 300, 300, pdfLetter); // at 0, on the last line
    const SheetLayout small = LayOutSheet(600, 750, 100, 100, pdfLetter);
    const SheetLayout wide = LayOutSheet(3000, 750, 300, 100, pdfLetter); // 10 in wide: past the edges
    struct Case {
        const char *name;
        SheetLayout sheet;
        std::int32_t inset;
        std::int32_t left;
        std::int32_t baseline;
    };
    // Arial at 133 px: 148 high, 120 above the baseline, so 28 below it.
    const Case cases[] = {
        { "a page filling the sheet", full, 300, 300, 13200 - 300 - 28 },
        { "a small page: already inside", small, 300, 1500, small.footerBaseline },
        { "a wide page: in at the left only", wide, 300, 300, wide.footerBaseline },
        { "no inset (a printer)", full, 0, 0, full.footerBaseline },
    };
    for (const Case &c : cases) {
        SheetLayout sheet = c.sheet;
        KeepFooterInside(sheet, c.inset, pdfLetter);
        EXPECT_EQ(sheet.footerLeft, c.left) << c.name;
        EXPECT_EQ(sheet.footerBaseline, c.baseline) << c.name;
        EXPECT_EQ(sheet.image, c.sheet.image) << c.name;
    }
}

TEST(PrintFooter, TextNamesPagePublicationIssueAndPublisher)
{
    EXPECT_EQ(FooterText("A12", "X", 6, 1996, ""),
        "Page A12, X, June 1996, published by The Veldmark Publishing Guild, Inc.");
    EXPECT_EQ(FooterText("C2", "RCM", 1, 1995, "Marlow Publishing Co."),
        "Page C2, RCM, January 1995, published by Marlow Publishing Co.");
    // A month outside 1 to 12 is printed as its number.
    EXPECT_EQ(FooterText("3", "HBT", 13, 1997, "L"), "Page 3, HBT, 13 1997, published by L");
    EXPECT_EQ(FooterText("3", "HBT", 0, 1997, "L"), "Page 3, HBT, 0 1997, published by L");
}

} // namespace
