#include "image_fixtures.h"

#include "tiff_except.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <fstream>
#include <random>

#include <jpeglib.h>

namespace fs = std::filesystem;

TiffFixture BilevelFixture(const Picture &picture, std::uint16_t photometric)
{
    TiffFixture desc;
    desc.height = static_cast<std::uint32_t>(picture.size());
    desc.width = picture.empty() ? 0 : static_cast<std::uint32_t>(picture[0].size());
    desc.photometric = photometric;
    const std::size_t rowBytes = (desc.width + 7) / 8;
    desc.bits.assign(rowBytes * desc.height, 0);
    for (std::uint32_t y = 0; y < desc.height; ++y)
        for (std::uint32_t x = 0; x < desc.width; ++x) {
            const bool black = picture[y][x] == 'X' || picture[y][x] == '#';
            const bool bit = photometric == 0 ? black : !black;
            if (bit)
                desc.bits[y * rowBytes + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    return desc;
}

void WriteTiff(const fs::path &path, const TiffFixture &desc)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr) << path;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, desc.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, desc.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, desc.bitsPerSample);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, desc.compression);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (desc.photometric)
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, *desc.photometric);
    const std::uint32_t rowsPerStrip = desc.rowsPerStrip.value_or(desc.height);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    if (desc.xResolution)
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, *desc.xResolution);
    if (desc.yResolution)
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, *desc.yResolution);
    if (desc.resolutionUnit)
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, *desc.resolutionUnit);
    const std::size_t rowBytes = (static_cast<std::size_t>(desc.width) * desc.bitsPerSample + 7) / 8;
    std::vector<std::uint8_t> bits = desc.bits;
    bits.resize(rowBytes * desc.height, 0);
    for (std::uint32_t y = 0, strip = 0; y < desc.height; y += rowsPerStrip, ++strip) {
        const std::uint32_t rows = std::min(rowsPerStrip, desc.height - y);
        const tmsize_t written
            = TIFFWriteEncodedStrip(tif, strip, bits.data() + y * rowBytes, static_cast<tmsize_t>(rows * rowBytes));
        EXPECT_GE(written, 0) << "strip " << strip << " of " << path;
    }
    TIFFClose(tif);
}

void WriteRawTiff(const fs::path &path, std::uint32_t width, std::uint32_t height, std::uint16_t compression,
    const std::vector<std::uint8_t> &strip, std::uint16_t bitsPerSample)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr) << path;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bitsPerSample);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    std::vector<std::uint8_t> data = strip;
    EXPECT_GE(TIFFWriteRawStrip(tif, 0, data.data(), static_cast<tmsize_t>(data.size())), 0) << path;
    TIFFClose(tif);
}

void WriteJpeg(const fs::path &path, const JpegFixture &desc)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr err {};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(desc.width);
    cinfo.image_height = static_cast<JDIMENSION>(desc.height);
    cinfo.input_components = desc.components;
    cinfo.in_color_space = desc.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, desc.quality, TRUE);
    cinfo.write_JFIF_header = desc.jfif ? TRUE : FALSE;
    cinfo.density_unit = desc.densityUnit;
    cinfo.X_density = desc.xDensity;
    cinfo.Y_density = desc.yDensity;
    std::vector<jpeg_scan_info> script;
    if (desc.manyScans) {
        script.push_back({ 1, { 0 }, 0, 0, 0, 1 });
        script.push_back({ 1, { 0 }, 0, 0, 1, 0 });
        for (int k = 1; k < 64; ++k)
            script.push_back({ 1, { 0 }, k, k, 0, 1 });
        for (int k = 1; k < 64; ++k)
            script.push_back({ 1, { 0 }, k, k, 1, 0 });
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    } else if (desc.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(desc.width) * static_cast<std::size_t>(desc.components);
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < desc.height; ++y) {
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i] = desc.pixels.empty() ? static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(y) * 5) & 0xFF)
                                         : desc.pixels[static_cast<std::size_t>(y) * rowBytes + i];
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

std::vector<std::uint8_t> ReadBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteBytes(const fs::path &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TempDir::TempDir()
{
    std::random_device rd;
    for (;;) {
        m_path = fs::temp_directory_path() / ("scrib-imaging-" + std::to_string(rd()));
        if (fs::create_directory(m_path))
            break;
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

int OpenFileCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

std::string ThrownText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const tiff_except &e) {
        return e.what();
    }
    return "(nothing thrown)";
}
