/*
 * Writes TIFF and JPEG files to disk from short descriptions, so that tests can choose the tags,
 * strips and scans they need. A picture drawn in text becomes a TIFF description, which is then
 * encoded through libtiff; strip bytes that are already encoded can be stored as they stand
 * instead. JPEG files go through libjpeg with given or generated pixels. A file that cannot be
 * opened, or a TIFF strip that cannot be written, ends in a std::runtime_error.
 */
#include "page_fixtures.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

namespace fs = std::filesystem;

namespace {

// TIFFClose also writes out the pending directory, so a TIFF is complete only once its TiffFile
// has gone out of scope.
struct TiffCloser {
    void operator()(TIFF *tif) const { TIFFClose(tif); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

TiffFile OpenForWriting(const fs::path &path)
{
    TiffFile tif(TIFFOpen(path.c_str(), "w"));
    if (!tif)
        throw std::runtime_error("cannot write " + path.string());
    return tif;
}

} // namespace

// The first row sets the width, so later rows must be at least as long. "X.#" gives set, clear,
// set; a picture without rows gives 0 by 0.
TiffFixture BilevelFixture(const Picture &picture, std::uint16_t photometric)
{
    const auto height = static_cast<std::uint32_t>(picture.size());
    const auto width = picture.empty() ? 0u : static_cast<std::uint32_t>(picture[0].size());
    return BilevelFixture(
        width, height, [&](std::uint32_t x, std::uint32_t y) { return picture[y][x] == 'X' || picture[y][x] == '#'; },
        photometric);
}

void WriteTiff(const fs::path &path, const TiffFixture &desc)
{
    TiffFile file = OpenForWriting(path);
    TIFF *tif = file.get();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, desc.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, desc.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, desc.bitsPerSample);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, desc.compression);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (desc.photometric)
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, *desc.photometric);
    // Without a given strip height the whole image is one strip.
    const std::uint32_t rowsPerStrip = desc.rowsPerStrip.value_or(desc.height);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    if (desc.xResolution)
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, *desc.xResolution);
    if (desc.yResolution)
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, *desc.yResolution);
    if (desc.resolutionUnit)
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, *desc.resolutionUnit);
    if (desc.fillOrder)
        TIFFSetField(tif, TIFFTAG_FILLORDER, *desc.fillOrder);
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(desc.width) * desc.bitsPerSample + 7) / 8;
    std::vector<std::uint8_t> bits = desc.bits;
    // Missing bytes become zero and surplus ones are cut, so the strips below stay inside the
    // buffer.
    bits.resize(rowBytes * desc.height, 0);
    // The step is at least 1, or a strip height of 0 would loop forever. Height 10 with 4 rows per
    // strip gives strips of 4, 4 and 2 rows.
    for (std::uint32_t y = 0, strip = 0; y < desc.height; y += std::max<std::uint32_t>(rowsPerStrip, 1), ++strip) {
        const std::uint32_t rows = std::min(rowsPerStrip, desc.height - y);
        if (TIFFWriteEncodedStrip(tif, strip, bits.data() + y * rowBytes, static_cast<tmsize_t>(rows * rowBytes)) < 0)
            throw std::runtime_error("cannot encode strip " + std::to_string(strip) + " of " + path.string());
    }
}

// Stores the bytes unencoded as the only strip, so they need not match the compression or size the
// tags declare.
void WriteRawTiff(const fs::path &path, std::uint32_t width, std::uint32_t height, std::uint16_t compression,
    const std::vector<std::uint8_t> &strip, std::uint16_t bitsPerSample)
{
    TiffFile file = OpenForWriting(path);
    TIFF *tif = file.get();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bitsPerSample);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    std::vector<std::uint8_t> data = strip;
    if (TIFFWriteRawStrip(tif, 0, data.data(), static_cast<tmsize_t>(data.size())) < 0)
        throw std::runtime_error("cannot write the strip of " + path.string());
}

void WriteJpeg(const fs::path &path, const JpegFixture &desc)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr err {};
    // The error handler must be in place before jpeg_create_compress, which already reports
    // through it. The standard handler ends the process on a fatal error instead of throwing.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = static_cast<JDIMENSION>(desc.width);
    cinfo.image_height = static_cast<JDIMENSION>(desc.height);
    cinfo.input_components = desc.components;
    cinfo.in_color_space = desc.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the input colour space set first, and resets the JFIF, density and scan fields, so
    // those are set after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, desc.quality, TRUE);
    cinfo.write_JFIF_header = desc.jfif ? TRUE : FALSE;
    cinfo.density_unit = desc.densityUnit;
    cinfo.X_density = desc.xDensity;
    cinfo.Y_density = desc.yDensity;
    std::vector<jpeg_scan_info> script;
    if (desc.manyScans) {
        // Sends the DC value in two steps, then each of the 63 AC coefficients alone, first
        // without its lowest bit and then with it: 2 + 63 + 63 = 128 scans. Only component 0 is
        // named, so the description must have one component.
        script.push_back({ 1, { 0 }, 0, 0, 0, 1 });
        script.push_back({ 1, { 0 }, 0, 0, 1, 0 });
        for (int k = 1; k < 64; ++k)
            script.push_back({ 1, { 0 }, k, k, 0, 1 });
        for (int k = 1; k < 64; ++k)
            script.push_back({ 1, { 0 }, k, k, 1, 0 });
        // libjpeg keeps this pointer, so the script must neither grow nor go away before
        // compression is finished.
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    } else if (desc.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(desc.width) * static_cast<std::size_t>(desc.components);
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < desc.height; ++y) {
        // Without given pixels a repeating pattern is used: byte 40 of row 3 is (280 + 15) & 0xFF
        // = 39. Given pixels must cover rowBytes times height.
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i] = desc.pixels.empty() ? static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(y) * 5) & 0xFF)
                                         : desc.pixels[static_cast<std::size_t>(y) * rowBytes + i];
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    // Must follow the last row, and the file must still be open, as the remaining data is written
    // here.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}
