#pragma once
// Page images as a PDF file takes them. A bilevel TIFF page in one Group 4 strip and a
// baseline grayscale JPEG page are carried over undecoded (the PDF's CCITT and DCT filters
// read the same data); every other page is decoded by the page reader and its bitmap's rows
// compressed with Flate: 1 bit a pixel for a bilevel page, 8-bit gray for a JPEG.

#include "pdf_writer.h"
#include "print_canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PageDib;

class PdfSheetImage final : public SheetImage {
public:
    /// `format` says what `data` is (its own data field is ignored); the resolution is the
    /// file's, as the page reader states it.
    PdfSheetImage(const PdfImageData &format, std::vector<std::uint8_t> data, std::int32_t fileXDpi,
        std::int32_t fileYDpi, bool passedThrough);
    PdfImageData Image() const;
    /// The file's compressed data went in as it is.
    bool PassedThrough() const { return m_passedThrough; }

private:
    PdfImageData m_format;
    std::vector<std::uint8_t> m_data;
    bool m_passedThrough = false;
};

/// The page image file `path` for a PDF. Throws tiff_except when it cannot be read.
std::unique_ptr<PdfSheetImage> ReadPdfSheetImage(const std::string &path);

/// A decoded bitmap as a Flate image: its rows without padding, through its colour table (a
/// 1-bit bitmap whose 0 is white is drawn inverted rather than copied).
std::unique_ptr<PdfSheetImage> FlateSheetImage(const PageDib &bitmap);
