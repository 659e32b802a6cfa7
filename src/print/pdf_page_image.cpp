/*
 * Turns a page file into image data for a PDF by trying three ways in turn: Group 4 data as it is,
 * baseline JPEG data as it is, and last the decoded bitmap compressed with Flate. A reader that
 * returns no value passes the page on to the next way. The result keeps the bytes and their format
 * apart, and Image() joins them for the writer.
 */
#include "pdf_page_image.h"

#include "compressed_page.h"
#include "decoded_page.h"
#include "page_dib.h"

#include <zlib.h>

#include <cstring>

PdfSheetImage::PdfSheetImage(const PdfImageData &format, std::vector<std::uint8_t> data, std::int32_t fileXDpi,
    std::int32_t fileYDpi, bool passedThrough)
    : m_format(format)
    , m_data(std::move(data))
    , m_passedThrough(passedThrough)
{
    width = format.width;
    height = format.height;
    xDpi = fileXDpi;
    yDpi = fileYDpi;
}

PdfImageData PdfSheetImage::Image() const
{
    PdfImageData image = m_format;
    image.data = m_data;
    return image;
}

namespace {

PdfImageData Format(std::uint32_t width, std::uint32_t height, int bitsPerComponent, PdfImageData::Filter filter)
{
    PdfImageData format;
    format.width = width;
    format.height = height;
    format.bitsPerComponent = bitsPerComponent;
    format.filter = filter;
    return format;
}

} // namespace

std::unique_ptr<PdfSheetImage> ReadPdfSheetImage(const std::string &path)
{
    if (std::optional<G4Page> g4 = ReadG4Page(path)) {
        PdfImageData format = Format(g4->width, g4->height, 1, PdfImageData::Filter::CcittG4);
        // The PDF decoder gives the runs coded black as 0 bits (black) unless 1 is black; in a
        // MinIsBlack file those runs are its white.
        format.blackIs1 = g4->blackIsZero;
        return std::make_unique<PdfSheetImage>(format, std::move(g4->data), g4->xDpi, g4->yDpi, true);
    }
    auto loaded = std::make_unique<page>(path); // the page reader's errors, as the printer gets them
    // A JPEG that cannot be carried over is no error: the page loaded above is decoded below.
    if (loaded->IsJpeg())
        if (std::optional<DctPage> dct = ReadDctPage(PageJpegName(path)))
            return std::make_unique<PdfSheetImage>(Format(dct->width, dct->height, 8, PdfImageData::Filter::Dct),
                std::move(dct->data), dct->xDpi, dct->yDpi, true);
    const DecodedSheetImage decoded(std::move(loaded));
    return FlateSheetImage(decoded.Bitmap());
}

std::unique_ptr<PdfSheetImage> FlateSheetImage(const PageDib &bitmap)
{
    const std::uint32_t width = bitmap.Width();
    const std::uint32_t height = bitmap.Height();
    const auto table = bitmap.ColorTable();
    const bool bilevel = bitmap.BitsPerPixel() == 1;
    // A 1-bit row is rounded up to whole bytes, so 10 pixels take (10 + 7) / 8 = 2; an 8-bit row
    // takes one byte a pixel.
    const std::size_t rowBytes = bilevel ? (std::size_t(width) + 7) / 8 : width;
    std::vector<std::uint8_t> rows(rowBytes * height);
    bool inverted = false;
    if (bilevel) {
        // Gray 0 is black; a table of white, black says the bitmap's 0 is white.
        inverted = !table.empty() && (table[0] & 0xFFu) != 0;
        for (std::uint32_t y = 0; y < height; ++y)
            std::memcpy(rows.data() + y * rowBytes, bitmap.ScanLine(y), rowBytes);
    } else {
        // Entries past the end of a short table stay 0, so pixel values without a colour come out
        // black.
        std::uint8_t gray[256] = {};
        for (std::size_t i = 0; i < table.size() && i < 256; ++i)
            gray[i] = static_cast<std::uint8_t>(table[i] & 0xFFu); // gray: blue = green = red
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t *from = bitmap.ScanLine(y);
            std::uint8_t *to = rows.data() + y * rowBytes;
            for (std::uint32_t x = 0; x < width; ++x)
                to[x] = gray[from[x]];
        }
    }
    // compressBound gives the largest size the result can have; compress2 then sets size to the
    // real one, and data is cut to it.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> data(size);
    if (compress2(data.data(), &size, rows.data(), static_cast<uLong>(rows.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw tiff_except("Out of memory");
    data.resize(size);
    PdfImageData format = Format(width, height, bilevel ? 1 : 8, PdfImageData::Filter::Flate);
    // The rows themselves are not changed; the flag makes PdfWriter add a Decode array that swaps
    // black and white.
    format.inverted = inverted;
    return std::make_unique<PdfSheetImage>(format, std::move(data), bitmap.XDpi, bitmap.YDpi, false);
}
