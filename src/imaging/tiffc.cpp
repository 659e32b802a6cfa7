#include "tiffc.h"

#include "page_file_source.h"

#include "image_limits.h"
#include "regular_file.h"
#include "tiff_codecs.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// One text per thread: libtiff reports an error on the thread that met it, so a reader on
// another thread never sees a stranger's message.
thread_local std::string tiffErrorText;

// Formats in two passes, first to measure and then to write. The measuring pass uses up its
// va_list, so it works on a copy. An empty result or a formatting error gives an empty string.
std::string FormatV(const char *format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    // One byte more than the text for the terminator vsnprintf writes: "strip 7" measures 7 and
    // needs 8. The return leaves the terminator out.
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    return std::string(text.data(), static_cast<std::size_t>(n));
}

// Each report replaces the one before, so after several errors in one call the last one is what
// gets thrown.
void TiffErrorHandler(const char *module, const char *format, va_list args)
{
    std::string text = "(";
    text += module ? module : "";
    text += ") ";
    text += FormatV(format, args);
    tiffErrorText = std::move(text);
}

// libtiff's own allocations for one file (strip buffers, tag arrays) may not exceed this. The
// largest honest one is a compressed strip of the largest image we accept.
constexpr tmsize_t kMaxLibtiffAlloc = 64 * 1024 * 1024;
// The decoded raster of the largest accepted image, at up to 8 bits a pixel.
constexpr std::uint64_t kMaxRasterBytes = kMaxPixels;

// Frees the options on each way out of Open, including the throws. They are needed only while the
// file is being opened.
struct OptionsDeleter {
    void operator()(TIFFOpenOptions *o) const { TIFFOpenOptionsFree(o); }
};

// libtiff's own text, or `otherwise` where libtiff gave up without a word (a header that points
// at no directory): the error always says what is wrong.
[[noreturn]] void ThrowLibraryError(const std::string &otherwise)
{
    throw tiff_except(tiffErrorText.empty() ? otherwise : tiffErrorText);
}

std::string NoDirectoryText(const std::string &name)
{
    return "(TIFFOpen) " + name + ": no image directory could be read (a damaged file?)";
}

} // namespace

// The reference is to the calling thread's own string, whose content changes with that thread's
// next libtiff error or Open.
const std::string &TiffErrorText()
{
    return tiffErrorText;
}

std::int32_t TiffDpi(float value, std::uint16_t unit)
{
    constexpr std::uint16_t kResolutionCentimetre = 3;
    // Written as a negated range test so that NaN is refused too. The upper bound keeps the cast
    // and the multiplication below within 32 bits.
    if (!(value >= 0.0f && value < 1.0e6f))
        return 0;
    // The fraction is dropped before the unit conversion and again after it: 118.11 per centimetre
    // becomes 118, then 299.72, then 299.
    auto dpi = static_cast<std::int32_t>(value);
    if (unit == kResolutionCentimetre)
        dpi = static_cast<std::int32_t>(dpi * 2.54);
    return dpi;
}

tiffc::tiffc()
{
    RestrictTiffCodecs();
    TIFFSetErrorHandler(TiffErrorHandler);
}

tiffc::~tiffc() = default;

// TIFFClose ends with the client's close hook, which closes the descriptor handed over in Open or
// deletes the in-memory read state.
void tiffc::TiffCloser::operator()(TIFF *tif) const
{
    TIFFClose(tif);
}

// The raster comes from _TIFFmalloc and has to go back through the matching function.
void tiffc::RasterFree::operator()(std::uint8_t *raster) const
{
    _TIFFfree(raster);
}

// The cached tags keep their old values, but RequireOpen bars the getters from them once m_tif is
// null.
void tiffc::Close()
{
    m_image.reset();
    m_tif.reset();
    m_imageBytes.reset(); // after the TIFF that reads from it
    m_scanlineSize = 0;
}

void tiffc::Open(const std::string &name)
{
    Close();
    if (name.empty())
        return;
    tiffErrorText.clear();
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options)
        throw tiff_except("Out of memory");
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxLibtiffAlloc);
    if (auto inImage = ReadPageFileInDiscImage(name)) {
        if (!inImage->bytes) {
            tiffErrorText = "(TIFFOpen) " + name + ": " + inImage->reason; // as libtiff words it
            ThrowLibraryError(tiffErrorText);
        }
        m_imageBytes = std::move(inImage->bytes);
        m_tif.reset(OpenTiffInMemory(name, *m_imageBytes, options.get()));
        if (!m_tif)
            ThrowLibraryError(NoDirectoryText(name));
        CacheTags();
        return;
    }
    // Opened here, not by libtiff, so that a FIFO or device is refused instead of waited on.
    std::string reason;
    const int fd = OpenRegularFile(name, reason);
    if (fd < 0) {
        tiffErrorText = "(TIFFOpen) " + name + ": " + reason; // as libtiff words it
        ThrowLibraryError(tiffErrorText);
    }
    m_tif.reset(TIFFFdOpenExt(fd, name.c_str(), "r", options.get()));
    if (!m_tif) {
        ::close(fd);
        ThrowLibraryError(NoDirectoryText(name));
    }
    CacheTags();
}

void tiffc::CacheTags()
{
    // Every output starts at the format's default, so an absent tag (or a failed read) leaves it.
    std::uint16_t bits = 1;
    if (TIFFGetField(m_tif.get(), TIFFTAG_BITSPERSAMPLE, &bits) != 1)
        bits = 1;
    m_bitsPerSample = bits;
    std::uint16_t samples = 1;
    if (TIFFGetField(m_tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples) != 1)
        samples = 1;
    m_samplesPerPixel = samples;
    std::uint32_t length = 0;
    if (TIFFGetField(m_tif.get(), TIFFTAG_IMAGELENGTH, &length) != 1)
        length = 0;
    m_imageLength = length;
    std::uint32_t rows = 0;
    // A zero would make ReadImage compute row 0 for every strip.
    if (TIFFGetField(m_tif.get(), TIFFTAG_ROWSPERSTRIP, &rows) != 1 || rows == 0)
        rows = length; // all rows in one strip
    m_rowsPerStrip = rows;
    std::uint32_t width = 0;
    if (TIFFGetField(m_tif.get(), TIFFTAG_IMAGEWIDTH, &width) != 1)
        width = 0;
    m_imageWidth = width;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    if (TIFFGetField(m_tif.get(), TIFFTAG_PLANARCONFIG, &planar) != 1)
        planar = PLANARCONFIG_CONTIG;
    m_planarConfig = planar;
    std::uint16_t compression = COMPRESSION_NONE;
    if (TIFFGetField(m_tif.get(), TIFFTAG_COMPRESSION, &compression) != 1)
        compression = COMPRESSION_NONE;
    m_compression = compression;
}

void tiffc::RequireOpen(const char *methodName) const
{
    if (!m_tif)
        throw tiff_except(std::string("No TIF file opened in ") + methodName);
}

std::uint16_t tiffc::GetBitsPerSample() const
{
    RequireOpen("GetBitsPerSample");
    return m_bitsPerSample;
}

std::uint16_t tiffc::GetSamplesPerPixel() const
{
    RequireOpen("GetSamplesPerPixel");
    return m_samplesPerPixel;
}

std::uint32_t tiffc::GetImageWidth() const
{
    RequireOpen("GetImageWidth");
    return m_imageWidth;
}

std::uint32_t tiffc::GetImageLength() const
{
    RequireOpen("GetImageLength");
    return m_imageLength;
}

std::uint32_t tiffc::GetRowsPerStrip() const
{
    RequireOpen("GetRowsPerStrip");
    return m_rowsPerStrip;
}

std::uint16_t tiffc::GetCompression() const
{
    RequireOpen("GetCompression");
    return m_compression;
}

// The resolution and photometric getters ask libtiff on each call instead of using the cache. A
// missing unit counts as inches.
std::uint16_t tiffc::GetResolutionUnit() const
{
    RequireOpen("GetResolutionUnit");
    std::uint16_t unit = RESUNIT_INCH;
    if (TIFFGetField(m_tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit) != 1)
        unit = RESUNIT_INCH;
    return unit;
}

float tiffc::GetXResolution() const
{
    RequireOpen("GetXResolution");
    float value = 0;
    if (TIFFGetField(m_tif.get(), TIFFTAG_XRESOLUTION, &value) != 1)
        value = 0;
    return value;
}

float tiffc::GetYResolution() const
{
    RequireOpen("GetYResolution");
    float value = 0;
    if (TIFFGetField(m_tif.get(), TIFFTAG_YRESOLUTION, &value) != 1)
        value = 0;
    return value;
}

// A missing tag reads as 0, the photometric in which zero is white.
std::uint16_t tiffc::GetPhotometric() const
{
    RequireOpen("GetPhotometric");
    std::uint16_t value = 0;
    if (TIFFGetField(m_tif.get(), TIFFTAG_PHOTOMETRIC, &value) != 1)
        value = 0;
    return value;
}

// Once an image is read this is the row stride of the raster. Before that libtiff is asked, and a
// failure or a size beyond 32 bits gives 0.
std::uint32_t tiffc::ScanlineSize() const
{
    RequireOpen("ScanlineSize");
    if (m_image)
        return m_scanlineSize;
    const tmsize_t size = TIFFScanlineSize(m_tif.get());
    return size > 0 && static_cast<std::uint64_t>(size) <= std::numeric_limits<std::uint32_t>::max()
        ? static_cast<std::uint32_t>(size)
        : 0;
}

// `row` must be below GetImageLength(). The pointer holds until the next ReadImage, Open or Close.
// With 216-byte rows, row 10 starts at byte 2160.
const std::uint8_t *tiffc::GetScanLine(std::uint32_t row) const
{
    RequireOpen("GetScanLine");
    if (!m_image)
        throw tiff_except("Image data not read yet");
    return m_image.get() + static_cast<std::size_t>(row) * m_scanlineSize;
}

void tiffc::ReadImage()
{
    RequireOpen("ReadImage");
    m_image.reset();
    m_scanlineSize = 0;

    const std::uint64_t width = m_imageWidth;
    const std::uint64_t length = m_imageLength;
    if (width == 0 || length == 0)
        throw tiff_except("Image has no pixels");
    if (width > kMaxDimension || length > kMaxDimension || width * length > kMaxPixels)
        throw tiff_except("Image of " + std::to_string(width) + " x " + std::to_string(length)
            + " pixels is beyond the limit of " + std::to_string(kMaxPixels) + " pixels");
    if (!IsPageCodec(m_compression)) {
        // Same text libtiff gives for a codec it was built without.
        const TIFFCodec *codec = TIFFFindCODEC(m_compression);
        const std::string name = codec ? codec->name : std::to_string(m_compression);
        TIFFErrorExtR(m_tif.get(), TIFFFileName(m_tif.get()), "%s compression support is not configured", name.c_str());
        ThrowLibraryError(name + " compression support is not configured");
    }
    if (TIFFIsTiled(m_tif.get()))
        throw tiff_except("Tiled TIFFs are not supported");

    tiffErrorText.clear();
    const tmsize_t scanline = TIFFScanlineSize(m_tif.get());
    const tmsize_t stripSize = TIFFStripSize(m_tif.get());
    const std::uint32_t strips = TIFFNumberOfStrips(m_tif.get());
    if (scanline <= 0 || stripSize <= 0 || strips == 0) {
        ThrowLibraryError("Image has no strips");
    }
    const auto scanBytes = static_cast<std::uint64_t>(scanline);
    const auto stripBytes = static_cast<std::uint64_t>(stripSize);
    // All three stay far below 2^64: strips < 2^32, strip and row sizes below the byte limit.
    if (scanBytes > kMaxRasterBytes || stripBytes > kMaxRasterBytes || strips > kMaxRasterBytes
        || stripBytes * strips > kMaxRasterBytes || scanBytes * length > kMaxRasterBytes)
        throw tiff_except("Image of " + std::to_string(width) + " x " + std::to_string(length)
            + " pixels is beyond the limit of " + std::to_string(kMaxRasterBytes) + " bytes");
    const std::uint64_t total = stripBytes * strips;
    // GetScanLine addresses rows as one contiguous raster.
    if (total < scanBytes * length)
        throw tiff_except("Strips do not hold the whole image");
    if (m_bitsPerSample == 0 || scanBytes * 8 < width)
        throw tiff_except("Image rows are shorter than the image width");

    // Zeroed, so rows a damaged strip leaves undecoded read the same every time.
    std::unique_ptr<std::uint8_t, RasterFree> image(
        static_cast<std::uint8_t *>(_TIFFmalloc(static_cast<tmsize_t>(total))));
    if (!image)
        throw tiff_except("Out of memory");
    std::memset(image.get(), 0, total);
    for (std::uint32_t i = 0; i < strips; ++i) {
        const std::uint64_t row = static_cast<std::uint64_t>(i) * m_rowsPerStrip;
        const tstrip_t strip = row <= std::numeric_limits<std::uint32_t>::max()
            ? TIFFComputeStrip(m_tif.get(), static_cast<std::uint32_t>(row), 0)
            : i;
        if (TIFFReadEncodedStrip(m_tif.get(), strip, image.get() + static_cast<std::size_t>(i) * stripBytes, stripSize)
            < 0) {
            // A half-read image is never handed out.
            // Some decoders give up with only a warning.
            ThrowLibraryError(
                "(" + std::string(TIFFFileName(m_tif.get())) + ") Read error on strip " + std::to_string(strip));
        }
    }
    m_image = std::move(image);
    m_scanlineSize = static_cast<std::uint32_t>(scanBytes);
}

// Returns the page's single Group 4 strip still compressed, most significant bit first. It needs
// no ReadImage. An empty result means the strip cannot be handed out this way.
std::optional<std::vector<std::uint8_t>> tiffc::ReadG4Strip()
{
    RequireOpen("ReadG4Strip");
    TIFF *tif = m_tif.get();
    // Group 4 coding starts afresh in each strip, so several strips would not form one continuous
    // stream.
    if (m_compression != COMPRESSION_CCITTFAX4 || TIFFIsTiled(tif) || TIFFNumberOfStrips(tif) != 1)
        return std::nullopt;
    std::uint32_t options = 0;
    if (TIFFGetField(tif, TIFFTAG_GROUP4OPTIONS, &options) == 1 && (options & GROUP4OPT_UNCOMPRESSED) != 0)
        return std::nullopt;
    // The count comes from the file, so it is bounded before it sizes a buffer.
    const std::uint64_t size = TIFFGetStrileByteCount(tif, 0);
    if (size == 0 || size > static_cast<std::uint64_t>(kMaxLibtiffAlloc))
        return std::nullopt;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    // A strip that reaches past the end of the file reads short: not the whole page.
    if (TIFFReadRawStrip(tif, 0, data.data(), static_cast<tmsize_t>(size)) != static_cast<tmsize_t>(size))
        return std::nullopt;
    std::uint16_t fillOrder = FILLORDER_MSB2LSB;
    // Raw reads return bytes in the file's own bit order. Reversing turns 0x01 into 0x80, so
    // callers see one order only.
    if (TIFFGetField(tif, TIFFTAG_FILLORDER, &fillOrder) == 1 && fillOrder == FILLORDER_LSB2MSB)
        TIFFReverseBits(data.data(), static_cast<tmsize_t>(size));
    return data;
}
