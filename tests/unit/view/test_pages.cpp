#include "test_pages.h"

#include <tiffio.h>

#include <cstdio>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct TiffCloser {
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

TiffFile OpenForWriting(const std::string &path)
{
    TiffFile tiff(TIFFOpen(path.c_str(), "w"));
    if (!tiff)
        throw std::runtime_error("cannot write " + path);
    return tiff;
}

} // namespace

bool TestPageIsBlack(const TestPageSpec &spec, std::int32_t x, std::int32_t y)
{
    const std::int32_t w = spec.width;
    const std::int32_t h = spec.height;
    const std::int32_t margin = w / 20;
    const std::int32_t frame = std::max(w / 200, 1);
    // Frame just inside the margin.
    const bool insideOuter = x >= margin && x < w - margin && y >= margin && y < h - margin;
    const bool insideInner
        = x >= margin + frame && x < w - margin - frame && y >= margin + frame && y < h - margin - frame;
    if (insideOuter && !insideInner)
        return true;
    const std::int32_t left = margin + 3 * frame;
    const std::int32_t right = w - margin - 3 * frame;
    const std::int32_t top = margin + 3 * frame;
    // A solid block in the top-left corner: tells the top from the bottom and left from right.
    const std::int32_t block = w / 6;
    if (x >= left && x < left + block && y >= top && y < top + block)
        return true;
    // Heading bar right of the block.
    const std::int32_t barHeight = block / 3;
    if (x >= left + block + 2 * frame && x < right && y >= top && y < top + barHeight)
        return true;
    // Three columns of text lines below.
    const std::int32_t textTop = top + block + 4 * frame;
    const std::int32_t bottom = h - margin - 3 * frame;
    if (y < textTop || y >= bottom || x < left || x >= right)
        return false;
    const std::int32_t columnWidth = (right - left) / 3;
    const std::int32_t gutter = std::max(columnWidth / 12, 1);
    if ((x - left) % columnWidth >= columnWidth - gutter)
        return false;
    const std::int32_t linePitch = std::max(h / 110, 3);
    const std::int32_t line = (y - textTop) / linePitch;
    if ((y - textTop) % linePitch >= linePitch * 6 / 10)
        return false;
    // Ragged line ends and word gaps, different on every line.
    const std::int32_t inColumn = (x - left) % columnWidth;
    const std::int32_t lineLength = columnWidth - gutter - ((line * 37) % (columnWidth / 4 + 1));
    if (inColumn >= lineLength)
        return false;
    const std::int32_t wordPitch = std::max(linePitch * 4, 8);
    return (inColumn + line * 13) % wordPitch < wordPitch - linePitch / 2;
}

void WriteTestPage(const std::string &path, const TestPageSpec &spec)
{
    TiffFile tiff = OpenForWriting(path);
    TIFF *t = tiff.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(spec.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(spec.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_COMPRESSION, spec.compression);
    TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(spec.height));
    TIFFSetField(t, TIFFTAG_XRESOLUTION, spec.dpi);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, spec.dpi);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    const std::size_t rowBytes = (static_cast<std::size_t>(spec.width) + 7) / 8;
    std::vector<unsigned char> image(rowBytes * static_cast<std::size_t>(spec.height), 0);
    for (std::int32_t y = 0; y < spec.height; ++y) {
        unsigned char *row = image.data() + rowBytes * static_cast<std::size_t>(y);
        for (std::int32_t x = 0; x < spec.width; ++x) {
            if (TestPageIsBlack(spec, x, y)) // MinIsWhite: a set bit is black
                row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80 >> (x % 8)));
        }
    }
    if (TIFFWriteEncodedStrip(t, 0, image.data(), static_cast<tmsize_t>(image.size())) < 0)
        throw std::runtime_error("cannot encode " + path);
}

void WriteEightBitTiff(const std::string &path, std::int32_t width, std::int32_t height)
{
    TiffFile tiff = OpenForWriting(path);
    TIFF *t = tiff.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(height));
    std::vector<unsigned char> image(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 128);
    if (TIFFWriteEncodedStrip(t, 0, image.data(), static_cast<tmsize_t>(image.size())) < 0)
        throw std::runtime_error("cannot encode " + path);
}

void WriteTestJpeg(const std::string &path, const TestPageSpec &spec)
{
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(spec.width);
    info.image_height = static_cast<JDIMENSION>(spec.height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(spec.width));
    for (std::int32_t y = 0; y < spec.height; ++y) {
        for (std::int32_t x = 0; x < spec.width; ++x)
            row[static_cast<std::size_t>(x)] = TestPageIsBlack(spec, x, y) ? 0 : 255;
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

void WriteNotAnImage(const std::string &path)
{
    std::ofstream out(path, std::ios::binary);
    out << "This is a text file, not a page image.\n";
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
