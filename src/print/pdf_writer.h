#pragma once
// PdfWriter: a PDF file of printed sheets, written front to back as the job goes: each image
// goes into the file when it is drawn and each sheet's drawing when the next sheet starts, so
// the writer holds nothing of a finished sheet. Image data comes already compressed (CCITT
// Group 4, Flate or JPEG) and is copied as it is. Positions are given in device pixels of a
// 1200-dpi sheet, as a printer's would be; the footer font is the standard Helvetica, which
// needs no embedding.

#include "print_geometry.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Resolution of the sheet's device pixels.
inline constexpr std::int32_t kPdfDeviceDpi = 1200;

/// A sheet size in points (1/72 in).
struct PdfPaper {
    std::int32_t widthPt = 612;
    std::int32_t heightPt = 792;

    static PdfPaper Letter() { return { 612, 792 }; }
    static PdfPaper A4() { return { 595, 842 }; }
    /// The whole sheet as the printable area, in device pixels (rounded, as Qt's printer does).
    PrintMetrics Metrics() const;
};

/// An image as it goes into the file.
struct PdfImageData {
    enum class Filter { CcittG4, Flate, Dct };
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitsPerComponent = 1; ///< 1 or 8, gray
    Filter filter = Filter::Flate;
    bool blackIs1 = false; ///< CCITT: 1 bits are black
    bool inverted = false; ///< 0 is white (drawn with the decode array [1 0])
    std::span<const std::uint8_t> data;
};

/// The document information of the file (Latin-1 texts; an empty one is left out).
struct PdfDocumentInfo {
    PdfDocumentInfo() = default;
    /// A document that is known only by its title.
    PdfDocumentInfo(std::string documentTitle)
        : title(std::move(documentTitle))
    {
    }
    PdfDocumentInfo(const char *documentTitle)
        : title(documentTitle)
    {
    }
    std::string title;
    std::string author;
    std::string subject;
};

class PdfWriter {
public:
    /// Writes the file's header to `file`, which stays the caller's and must stay open until
    /// Finish. `info` becomes the document's information.
    PdfWriter(std::FILE *file, const PdfPaper &paper, PdfDocumentInfo info);
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    const PdfPaper &Paper() const { return m_paper; }
    /// Starts a new sheet (ending the one before).
    void StartPage();
    /// Draws `image` stretched onto `where` of the current sheet.
    void DrawImage(const PdfImageData &image, const PrintRect &where);
    /// Draws one line of Latin-1 text in Helvetica of `pixelHeight` (the em) with its baseline
    /// at `baseline`.
    void DrawText(std::int32_t left, std::int32_t baseline, std::int32_t pixelHeight, std::string_view text);
    /// Ends the last sheet and writes the page tree, the catalogue, the document information
    /// and the cross-reference table. Throws xmsg when the file could not be written.
    void Finish();
    /// Sheets started.
    std::int32_t PageCount() const { return static_cast<std::int32_t>(m_pages.size()) + (m_pageOpen ? 1 : 0); }

private:
    std::int32_t BeginObject();
    std::int32_t ReserveObject();
    void BeginObject(std::int32_t number);
    void EndPage();
    void Write(std::string_view bytes);
    void Write(std::span<const std::uint8_t> bytes);

    std::FILE *m_file;
    PdfPaper m_paper;
    PdfDocumentInfo m_info;
    std::uint64_t m_offset = 0;
    bool m_failed = false;
    int m_error = 0;
    std::vector<std::uint64_t> m_objectOffsets; // by object number - 1
    std::vector<std::int32_t> m_pages; // page object numbers
    bool m_pageOpen = false;
    std::string m_content; // drawing of the current sheet
    std::vector<std::int32_t> m_pageImages; // image objects the current sheet uses
};

/// `text` as a PDF literal string, parentheses included: the delimiters and backslash
/// escaped, bytes outside printable ASCII as octal escapes.
std::string PdfString(std::string_view text);
