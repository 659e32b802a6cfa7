#include "pdf_page_image.h"

#include "compressed_page.h"
#include "decoded_page.h"
#include "page_dib.h"

#include <zlib.h>

#include <cstring>

PdfImageData PdfSheetImage::Image() const
{
    PdfImageData image = m_image;
    image.data = m_data;
    return image;
}

std::unique_ptr<PdfSheetImage> ReadPdfSheetImage(const std::string &path)
{
    if (std::optional<G4Page> g4 = ReadG4Page(path)) {
        auto image = std::make_unique<PdfSheetImage>();
        image->width = g4->width;
        image->height = g4->height;
        image->xDpi = g4->xDpi;
        image->yDpi = g4->yDpi;
        image->m_image.width = g4->width;
        image->m_image.height = g4->height;
        image->m_image.bitsPerComponent = 1;
        image->m_image.filter = PdfImageData::Filter::CcittG4;
        // The decoder gives white runs as 1 unless told that 1 is black; a MinIsBlack file's
        // white runs are its black.
        image->m_image.blackIs1 = g4->blackIsZero;
        image->m_data = std::move(g4->data);
        image->m_passedThrough = true;
        return image;
    }
    auto loaded = std::make_unique<page>(path); // the page reader's errors, as the printer gets them
    if (loaded->IsJpeg()) {
        if (std::optional<DctPage> dct = ReadDctPage(PageJpegName(path))) {
            auto image = std::make_unique<PdfSheetImage>();
            image->width = dct->width;
            image->height = dct->height;
            image->xDpi = dct->xDpi;
            image->yDpi = dct->yDpi;
            image->m_image.width = dct->width;
            image->m_image.height = dct->height;
            image->m_image.bitsPerComponent = 8;
            image->m_image.filter = PdfImageData::Filter::Dct;
            image->m_data = std::move(dct->data);
            image->m_passedThrough = true;
            return image;
        }
    }
    const DecodedSheetImage decoded(std::move(loaded));
    return FlateSheetImage(decoded.Bitmap());
}

std::unique_ptr<PdfSheetImage> FlateSheetImage(const PageDib &bitmap)
{
    const std::uint32_t width = bitmap.Width();
    const std::uint32_t height = bitmap.Height();
    const auto table = bitmap.ColorTable();
    const bool bilevel = bitmap.BitsPerPixel() == 1;
    const std::size_t rowBytes = bilevel ? (std::size_t(width) + 7) / 8 : width;
    std::vector<std::uint8_t> rows(rowBytes * height);
    bool inverted = false;
    if (bilevel) {
        // Gray 0 is black; a table of white, black says the bitmap's 0 is white.
        inverted = !table.empty() && (table[0] & 0xFFu) != 0;
        for (std::uint32_t y = 0; y < height; ++y)
            std::memcpy(rows.data() + y * rowBytes, bitmap.ScanLine(y), rowBytes);
    } else {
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
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    auto image = std::make_unique<PdfSheetImage>();
    image->m_data.resize(size);
    if (compress2(image->m_data.data(), &size, rows.data(), static_cast<uLong>(rows.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        throw tiff_except("Out of memory");
    image->m_data.resize(size);
    image->width = width;
    image->height = height;
    image->xDpi = bitmap.XDpi;
    image->yDpi = bitmap.YDpi;
    image->m_image.width = width;
    image->m_image.height = height;
    image->m_image.bitsPerComponent = bilevel ? 1 : 8;
    image->m_image.filter = PdfImageData::Filter::Flate;
    image->m_image.inverted = inverted;
    return image;
}
