// Writes the seed corpus of the page fuzz targets: small page images made with libtiff
// (TIFF target) or libjpeg (JPEG target), one per codec and layout the readers handle.
//
//   page_tiff_seeds CORPUS_DIR    /    page_jpeg_seeds CORPUS_DIR

#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#ifndef SCRIB_FUZZ_JPEG
#define SCRIB_FUZZ_JPEG 0
#endif

namespace {

// A little page: a frame, a diagonal and a few bars, 1 = black.
std::vector<std::uint8_t> Picture(std::uint32_t w, std::uint32_t h)
{
    std::vector<std::uint8_t> px(std::size_t { w } * h, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            px[std::size_t { y } * w + x]
                = x == 0 || y == 0 || x == w - 1 || y == h - 1 || x == y || (y % 7 < 2 && x % 11 < 6);
    return px;
}

bool WriteTiff(const std::string &path, std::uint32_t w, std::uint32_t h, std::uint16_t compression,
    std::uint16_t photometric, std::uint32_t rowsPerStrip, std::uint16_t bits = 1)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 118.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, compression == COMPRESSION_PACKBITS ? RESUNIT_CENTIMETER : RESUNIT_INCH);
    const auto px = Picture(w, h);
    const std::size_t rowBytes = (std::size_t { w } * bits + 7) / 8;
    std::vector<std::uint8_t> row(rowBytes);
    bool ok = true;
    for (std::uint32_t y = 0; y < h && ok; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (std::uint32_t x = 0; x < w; ++x) {
            const bool black = px[std::size_t { y } * w + x] != 0;
            if (bits == 8)
                row[x] = black ? 0 : 255;
            else if (black == (photometric == PHOTOMETRIC_MINISWHITE))
                row[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
        ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

bool WriteJpeg(const std::string &path, int w, int h, int components, bool progressive, bool jfif, int unit)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr err {};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 60, TRUE);
    cinfo.write_JFIF_header = jfif ? TRUE : FALSE;
    cinfo.density_unit = static_cast<UINT8>(unit);
    cinfo.X_density = cinfo.Y_density = 118;
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const auto px = Picture(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * static_cast<std::size_t>(components));
    for (int y = 0; y < h; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = px[static_cast<std::size_t>(y * w) + i / static_cast<std::size_t>(components)] ? 20 : 235;
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    bool ok = true;
    if (SCRIB_FUZZ_JPEG) {
        ok &= WriteJpeg((dir / "gray.jpg").string(), 40, 30, 1, false, true, 1);
        ok &= WriteJpeg((dir / "gray-progressive.jpg").string(), 33, 17, 1, true, true, 2);
        ok &= WriteJpeg((dir / "gray-no-jfif.jpg").string(), 16, 16, 1, false, false, 0);
        ok &= WriteJpeg((dir / "colour.jpg").string(), 24, 8, 3, false, true, 1);
    } else {
        struct Seed {
            const char *name;
            std::uint16_t compression, photometric;
            std::uint32_t rowsPerStrip;
            std::uint16_t bits;
        };
        const Seed seeds[] = {
            { "none-wiz.tif", COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE, 8, 1 },
            { "none-biz.tif", COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, 64, 1 },
            { "packbits.tif", COMPRESSION_PACKBITS, PHOTOMETRIC_MINISWHITE, 5, 1 },
            { "rle.tif", COMPRESSION_CCITTRLE, PHOTOMETRIC_MINISWHITE, 64, 1 },
            { "g3.tif", COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, 16, 1 },
            { "g4.tif", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 64, 1 },
            { "g4-strips.tif", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISBLACK, 7, 1 },
            { "gray8.tif", COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, 64, 8 },
        };
        for (const auto &s : seeds)
            ok &= WriteTiff((dir / s.name).string(), 45, 23, s.compression, s.photometric, s.rowsPerStrip, s.bits);
    }
    if (!ok)
        std::fprintf(stderr, "%s: a seed could not be written\n", argv[0]);
    return ok ? 0 : 1;
}
