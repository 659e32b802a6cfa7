#include "sample_image_writer.h"

#include "atomic_file.h"
#include "xmsg.h"

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>
#include <tiffio.h>

namespace {

constexpr int kDpi = 300;

// A descriptor of the file's own for a library that closes what it is given.
int OwnDescriptor(const AtomicFile &file)
{
    const int fd = ::dup(file.Descriptor());
    if (fd < 0)
        throw xmsg(file.Path() + ": cannot be created: " + std::strerror(errno));
    return fd;
}

void CheckGray(const QImage &gray, const std::string &path)
{
    if (gray.format() != QImage::Format_Grayscale8 || gray.isNull())
        throw xmsg(path + ": page image is not an 8-bit gray image");
}

// Eight gray pixels to one byte, the first pixel in the top bit, set where the pixel is darker
// than half intensity (its top bit clear). Branch-free, as this runs for every pixel of every page.
unsigned char PackDarkBits(const uchar *pixels)
{
    std::uint64_t v;
    std::memcpy(&v, pixels, sizeof v);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v); // first pixel in the top byte
    const std::uint64_t dark = (~v >> 7) & 0x0101010101010101ULL;
    return static_cast<unsigned char>((dark * 0x0102040810204080ULL) >> 56);
}

struct TiffCloser {
    void operator()(TIFF *t) const { TIFFClose(t); }
};

// What went wrong in libtiff while one file was written: its first message and the system's
// error at that moment (a full disk: "No space left on device"). Kept off stderr, where
// libtiff's own handler would print it.
struct TiffWriteError {
    std::string message;
    int error = 0;
};

int OnTiffError(TIFF *, void *data, const char *module, const char *format, va_list args)
{
    auto *seen = static_cast<TiffWriteError *>(data);
    if (seen->message.empty()) {
        seen->error = errno;
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        seen->message = std::string(module ? module : "libtiff") + ": " + text;
    }
    return 1; // handled: libtiff's own handler stays quiet
}

struct OptionsFree {
    void operator()(TIFFOpenOptions *o) const { TIFFOpenOptionsFree(o); }
};

// "PATH: cannot be written: CAUSE", the cause the system's when there is one.
std::string CannotBeWritten(const std::string &path, int error, const std::string &otherwise)
{
    std::string text = path + ": cannot be written";
    if (error != 0)
        return text + ": " + std::strerror(error);
    return otherwise.empty() ? text : text + ": " + otherwise;
}

// libjpeg reports fatal errors through a hook that must not return; this one jumps back to
// WriteJpegFile, which cleans up and reports the library's message.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int error; // the system's, when libjpeg's write failed
};

void OnJpegError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegError *>(cinfo->err);
    err->error = cinfo->err->msg_code == JERR_FILE_WRITE ? errno : 0;
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Kept free of objects with destructors, so that the longjmp skips nothing that needs one.
bool WriteJpegFile(std::FILE *file, const unsigned char *pixels, int width, int height, qsizetype pitch, int quality,
    char *message, int *error)
{
    jpeg_compress_struct cinfo;
    JpegError err;
    err.error = 0;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::memcpy(message, err.message, sizeof err.message);
        *error = err.error;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = kDpi;
    cinfo.Y_density = kDpi;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<qsizetype>(cinfo.next_scanline) * pitch);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

void WriteBilevelTiff(const QImage &gray, const std::string &path, int dpi)
{
    CheckGray(gray, path);
    const int width = gray.width();
    const int height = gray.height();
    AtomicFile file(path);
    TiffWriteError failure;
    {
        const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
        if (!options)
            throw xmsg(path + ": cannot be created: out of memory");
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnTiffError, &failure);
        const int fd = OwnDescriptor(file);
        std::unique_ptr<TIFF, TiffCloser> tif(TIFFFdOpenExt(fd, path.c_str(), "w", options.get()));
        if (!tif) {
            // libtiff writes the header at once: a full disk may stop it here already.
            ::close(fd);
            throw xmsg(CannotBeWritten(path, failure.error, failure.message));
        }
        TIFF *t = tif.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(height));
        TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
        TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // WhiteIsZero: a set bit is a black pixel.
        const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
        std::vector<unsigned char> bits(rowBytes * static_cast<std::size_t>(height), 0);
        for (int y = 0; y < height; ++y) {
            const uchar *src = gray.constScanLine(y);
            unsigned char *dst = bits.data() + rowBytes * static_cast<std::size_t>(y);
            int x = 0;
            for (; x + 8 <= width; x += 8)
                dst[x >> 3] = PackDarkBits(src + x);
            for (; x < width; ++x)
                if (src[x] < 128)
                    dst[x >> 3] = static_cast<unsigned char>(dst[x >> 3] | (0x80u >> (x & 7)));
        }
        errno = 0;
        if (TIFFWriteEncodedStrip(t, 0, bits.data(), static_cast<tmsize_t>(bits.size())) < 0 || !TIFFWriteDirectory(t))
            throw xmsg(CannotBeWritten(path, failure.message.empty() ? errno : failure.error, failure.message));
        // The directory may still be in libtiff's buffer: closing writes it.
        tif.reset();
        if (!failure.message.empty())
            throw xmsg(CannotBeWritten(path, failure.error, failure.message));
    }
    file.Commit();
}

void WriteGrayJpeg(const QImage &gray, const std::string &path, int quality)
{
    CheckGray(gray, path);
    AtomicFile file(path);
    const int fd = OwnDescriptor(file);
    std::FILE *stream = ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        throw xmsg(path + ": cannot be created: " + std::strerror(errno));
    }
    char message[JMSG_LENGTH_MAX] = {};
    int error = 0;
    const bool ok = WriteJpegFile(
        stream, gray.constBits(), gray.width(), gray.height(), gray.bytesPerLine(), quality, message, &error);
    errno = 0;
    const bool closed = std::fclose(stream) == 0;
    if (!ok)
        throw xmsg(CannotBeWritten(path, error, message));
    if (!closed)
        throw xmsg(CannotBeWritten(path, errno, std::string()));
    file.Commit();
}
