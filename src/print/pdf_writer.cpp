/*
 * Writes a PDF front to back, noting in m_objectOffsets where each object begins so that Finish
 * can build the cross-reference table. Image data goes to the file as soon as it is drawn, while
 * the drawing operators gather in m_content until EndPage writes them with the page object. The
 * first four object numbers are reserved up front, so pages can refer to a page tree that is
 * written last. A write error is remembered, not thrown, and Finish reports it, so a job has to
 * end with Finish.
 */
#include "pdf_writer.h"

#include "xmsg.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The fixed objects; sheets, their drawings and images follow.
constexpr std::int32_t kCatalog = 1;
// Each page names this object as its /Parent long before Finish writes the object itself.
constexpr std::int32_t kPages = 2;
constexpr std::int32_t kFont = 3;
constexpr std::int32_t kInfo = 4;

// A number in points, at most four decimals, without trailing zeros.
std::string Number(double value)
{
    char text[32];
    // Fixed notation matters because PDF numbers may not have an exponent, and to_chars writes a
    // point whatever the locale.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    std::string s(text, result.ptr);
    // Trims 12.5000 to 12.5 and 612.0000 to 612; the test for a point keeps the zeros of a whole
    // number.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    // A tiny negative value such as -0.00001 rounds to -0.0000 and is trimmed to -0.
    return s == "-0" ? "0" : s;
}

double Points(std::int64_t pixels)
{
    // 300 pixels give 300 * 72 / 1200 = 18 points; the conversion to double comes first so that
    // fractions survive.
    return static_cast<double>(pixels) * 72.0 / kPdfDeviceDpi;
}

std::string Ref(std::int32_t object)
{
    return std::to_string(object) + " 0 R";
}

} // namespace

PrintMetrics PdfPaper::Metrics() const
{
    PrintMetrics m;
    m.logPixelsX = m.logPixelsY = kPdfDeviceDpi;
    // Letter is 612 * 1200 / 72 = 10200 pixels wide; A4 comes to 9916.67 and rounds to 9917.
    m.horzRes = static_cast<std::int32_t>(std::lround(widthPt * double(kPdfDeviceDpi) / 72.0));
    m.vertRes = static_cast<std::int32_t>(std::lround(heightPt * double(kPdfDeviceDpi) / 72.0));
    return m;
}

std::string PdfString(std::string_view text)
{
    std::string out = "(";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char octal[5];
            // Always three digits, so that a digit following in the text is not read as part of
            // the escape: byte 0xE9 becomes \351. The buffer holds exactly the backslash, three
            // digits and the terminator.
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
    out += ')';
    return out;
}

PdfWriter::PdfWriter(std::FILE *file, const PdfPaper &paper, PdfDocumentInfo info)
    : m_file(file)
    , m_paper(paper)
    , m_info(std::move(info))
{
    // The comment line of bytes above 127 makes transfer programs treat the file as binary.
    Write(std::string_view("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
    // Must run before any other object is begun, because the constants rely on these four getting
    // the numbers 1 to 4.
    for (std::int32_t i = kCatalog; i <= kInfo; ++i)
        ReserveObject();
    BeginObject(kFont);
    Write("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>\nendobj\n");
}

void PdfWriter::Write(std::string_view bytes)
{
    // After the first failure nothing more is written. errno is saved at once, before a later call
    // can change it.
    if (!m_failed && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
        m_failed = true;
        m_error = errno;
    }
    m_offset += bytes.size();
}

void PdfWriter::Write(std::span<const std::uint8_t> bytes)
{
    Write(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

std::int32_t PdfWriter::ReserveObject()
{
    // The 0 holds the place until BeginObject records the real offset. Numbers start at 1, so the
    // new size is the new object's number.
    m_objectOffsets.push_back(0);
    return static_cast<std::int32_t>(m_objectOffsets.size());
}

void PdfWriter::BeginObject(std::int32_t number)
{
    // Must come before the Write below, which moves m_offset past the start of the object.
    m_objectOffsets[static_cast<std::size_t>(number - 1)] = m_offset;
    Write(std::to_string(number) + " 0 obj\n");
}

std::int32_t PdfWriter::BeginObject()
{
    const std::int32_t number = ReserveObject();
    BeginObject(number);
    return number;
}

void PdfWriter::StartPage()
{
    // Does nothing when no sheet is open, as on the first call. A sheet that was started but never
    // drawn on still becomes an empty page.
    EndPage();
    m_pageOpen = true;
}

// PDF draws an image into a unit square, so the matrix scales that square to the size in points
// and moves it to its lower-left corner. On a Letter sheet a rectangle whose bottom is at pixel
// 12000 lies 720 points down, which gives y = 792 - 720 = 72. The q and Q around it keep the
// matrix from affecting later drawing.
void PdfWriter::DrawImage(const PdfImageData &image, const PrintRect &where)
{
    if (!m_pageOpen)
        StartPage();
    const std::string columns = std::to_string(image.width);
    const std::string rows = std::to_string(image.height);
    std::string dict = "<< /Type /XObject /Subtype /Image /Width " + columns + " /Height " + rows
        + " /ColorSpace /DeviceGray /BitsPerComponent " + std::to_string(image.bitsPerComponent);
    switch (image.filter) {
    case PdfImageData::Filter::CcittG4:
        // A negative K selects pure two-dimensional coding, which is Group 4.
        dict += " /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns " + columns + " /Rows " + rows
            + (image.blackIs1 ? " /BlackIs1 true" : "") + " >>";
        break;
    case PdfImageData::Filter::Flate:
        dict += " /Filter /FlateDecode";
        break;
    case PdfImageData::Filter::Dct:
        dict += " /Filter /DCTDecode";
        break;
    }
    if (image.inverted)
        dict += " /Decode [1 0]";
    dict += " /Length " + std::to_string(image.data.size()) + " >>\nstream\n";
    // Can be written in the middle of a sheet because the sheet's own drawing is still only in
    // memory.
    const std::int32_t object = BeginObject();
    Write(dict);
    Write(image.data);
    // The newline before endstream is not counted in /Length, which covers the image data alone.
    Write("\nendstream\nendobj\n");

    // The name is the image's place in this sheet's list; EndPage numbers the resources the same
    // way, and the two must agree.
    const std::string name = "/Im" + std::to_string(m_pageImages.size() + 1);
    m_pageImages.push_back(object);
    // PDF's y axis points up from the sheet's bottom edge.
    m_content += "q " + Number(Points(where.width)) + " 0 0 " + Number(Points(where.height)) + " "
        + Number(Points(where.left)) + " " + Number(m_paper.heightPt - Points(where.Bottom())) + " cm " + name
        + " Do Q\n";
}

void PdfWriter::DrawText(std::int32_t left, std::int32_t baseline, std::int32_t pixelHeight, std::string_view text)
{
    if (!m_pageOpen)
        StartPage();
    // The font size is the em in points, so 133 pixels become 7.98. The baseline is flipped like
    // an image's bottom edge.
    m_content += "BT /F1 " + Number(Points(pixelHeight)) + " Tf " + Number(Points(left)) + " "
        + Number(m_paper.heightPt - Points(baseline)) + " Td " + PdfString(text) + " Tj ET\n";
}

void PdfWriter::EndPage()
{
    if (!m_pageOpen)
        return;
    const std::int32_t contents = BeginObject();
    // The length includes the newline that ends each drawing, so endstream needs none of its own.
    Write("<< /Length " + std::to_string(m_content.size()) + " >>\nstream\n");
    Write(m_content);
    Write("endstream\nendobj\n");

    std::string images;
    for (std::size_t i = 0; i < m_pageImages.size(); ++i)
        images += " /Im" + std::to_string(i + 1) + " " + Ref(m_pageImages[i]);
    const std::int32_t pageObject = BeginObject();
    Write("<< /Type /Page /Parent " + Ref(kPages) + " /MediaBox [0 0 " + std::to_string(m_paper.widthPt) + " "
        + std::to_string(m_paper.heightPt) + "] /Resources << /ProcSet [/PDF /Text /ImageB] /Font << /F1 " + Ref(kFont)
        + " >>" + (images.empty() ? "" : " /XObject <<" + images + " >>") + " >> /Contents " + Ref(contents)
        + " >>\nendobj\n");
    m_pages.push_back(pageObject);
    // Image names start again at /Im1 on the next sheet, and the cleared flag stops a second
    // EndPage from writing the page twice.
    m_content.clear();
    m_pageImages.clear();
    m_pageOpen = false;
}

void PdfWriter::Finish()
{
    // The last page has to be in m_pages before the list of kids is built.
    EndPage();
    std::string kids;
    for (const std::int32_t page : m_pages)
        kids += (kids.empty() ? "" : " ") + Ref(page);
    BeginObject(kPages);
    Write("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pages.size()) + " >>\nendobj\n");
    BeginObject(kCatalog);
    Write("<< /Type /Catalog /Pages " + Ref(kPages) + " >>\nendobj\n");
    BeginObject(kInfo);
    std::string info = "<< /Title " + PdfString(m_info.title);
    if (!m_info.author.empty())
        info += " /Author " + PdfString(m_info.author);
    if (!m_info.subject.empty())
        info += " /Subject " + PdfString(m_info.subject);
    Write(info + " /Creator (Scrib) /Producer (Scrib) >>\nendobj\n");

    // Taken before the table is written, since startxref must point to the table's first byte.
    const std::uint64_t xref = m_offset;
    // The count is one more than the objects because entry 0 heads the list of free objects.
    std::string table = "xref\n0 " + std::to_string(m_objectOffsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::uint64_t offset : m_objectOffsets) {
        char entry[24];
        // Each entry must be exactly 20 bytes, the blank before the newline included, because
        // readers find entries by position.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
        table += entry;
    }
    Write(table);
    Write("trailer\n<< /Size " + std::to_string(m_objectOffsets.size() + 1) + " /Root " + Ref(kCatalog) + " /Info "
        + Ref(kInfo) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    // Buffered bytes may fail to reach the disk only now. The file is flushed but not closed, as
    // it belongs to the caller.
    if (!m_failed && std::fflush(m_file) != 0) {
        m_failed = true;
        m_error = errno;
    }
    if (m_failed)
        throw xmsg(std::string("The PDF file could not be written: ") + std::strerror(m_error));
}
