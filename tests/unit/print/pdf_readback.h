#pragma once
// Reading a PDF back from outside, as a person checking it would: poppler's pdfinfo,
// pdfimages -list, pdftotext and pdftoppm. Tests skip when the tools are missing.

#include <cstdint>
#include <string>
#include <vector>

/// The poppler tools can be run.
bool HavePdfTools();

/// "Pages:" of pdfinfo; -1 when the file cannot be read.
int PdfPageCount(const std::string &pdf);
/// "Page size:" of pdfinfo for page 1, e.g. "612 x 792 pts (letter)".
std::string PdfPageSize(const std::string &pdf);

struct PdfImage {
    int page = 0;
    int width = 0;
    int height = 0;
    std::string color; ///< gray, rgb, ...
    int bitsPerComponent = 0;
    std::string encoding; ///< image (Flate), jpeg, ccitt, ...
    int xPpi = 0; ///< pixels per inch as placed on the page
    int yPpi = 0;
};
/// Every image of the file, from pdfimages -list.
std::vector<PdfImage> PdfImages(const std::string &pdf);

/// A field of pdfinfo ("Title", "Author", "Subject"); "" when it is not there.
std::string PdfInfo(const std::string &pdf, const std::string &field);

/// A rectangle on a page in points from its top-left corner.
struct PdfBox {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};
/// The box around every word of one page (pdftotext -bbox); all 0 when it has none.
PdfBox PdfWordsBox(const std::string &pdf, int page);

/// The text of one page (pdftotext), lines joined by '\n'.
std::string PdfText(const std::string &pdf, int page);

/// One page rendered in gray (pdftoppm -gray), one byte a pixel, 0 black.
struct GrayRender {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool Dark(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] < 128; }
    /// First and last column (row) where more than `minDark` pixels are dark; -1 when none.
    int FirstColumnWith(int minDark) const { return LineWith(true, false, minDark); }
    int LastColumnWith(int minDark) const { return LineWith(true, true, minDark); }
    int FirstRowWith(int minDark) const { return LineWith(false, false, minDark); }
    int LastRowWith(int minDark) const { return LineWith(false, true, minDark); }

private:
    int LineWith(bool columns, bool fromEnd, int minDark) const;
};
GrayRender RenderPdfPage(const std::string &pdf, int page, int dpi, const std::string &scratchDir);
