#include "jpegc.h"

#include "page_file_source.h"

#include "image_limits.h"
#include "regular_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>

// Everything libjpeg touches lives in this one plain struct: the jump in ErrorExit skips no
// C++ object with a destructor.
struct jpegc::Decoder {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_progress_mgr progress;
    std::jmp_buf jumpTarget;
    bool tooManyScans;
    int scans;
    bool tooMuchWork;
    std::uint64_t maxWork;
};

namespace {

using Decoder = jpegc::Decoder;

Decoder *DecoderOf(j_common_ptr cinfo)
{
    return static_cast<Decoder *>(cinfo->client_data);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    std::longjmp(DecoderOf(cinfo)->jumpTarget, 1);
}

void IgnoreMessage(j_common_ptr)
{
}

// Warnings are dropped, the end of the file arriving early among them: libjpeg shows what it
// could decode of a cut page and pads the rest with gray.
void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        ++cinfo->err->num_warnings;
}

// The 8x8 blocks of all components of the image: what one scan over everything decodes.
std::uint64_t ImageBlocks(const jpeg_decompress_struct &cinfo)
{
    std::uint64_t blocks = 0;
    if (!cinfo.comp_info) // a header that failed before its frame was read
        return 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += std::uint64_t(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    return blocks;
}

void CountScans(j_common_ptr cinfo)
{
    Decoder *d = DecoderOf(cinfo);
    const int scan = d->cinfo.input_scan_number;
    if (scan > jpegc::kMaxScans) {
        d->scans = scan;
        d->tooManyScans = true;
        std::longjmp(d->jumpTarget, 1);
    }
    // Each scan may touch every block (a refinement scan does even when it carries no data),
    // so the work grows with scans x blocks, far beyond what the file's size suggests.
    if (scan > 0 && std::uint64_t(scan) * ImageBlocks(d->cinfo) > d->maxWork) {
        d->scans = scan;
        d->tooMuchWork = true;
        std::longjmp(d->jumpTarget, 1);
    }
}

// Runs one step of libjpeg calls inside the saved context. The locals here and in the steps
// are plain values; nothing is thrown while libjpeg's frames are on the stack.
bool Guarded(Decoder *d, void (*step)(Decoder *, void *), void *arg) noexcept
{
    if (setjmp(d->jumpTarget) != 0)
        return false;
    step(d, arg);
    return true;
}

void CreateStep(Decoder *d, void *)
{
    jpeg_create_decompress(&d->cinfo);
    d->cinfo.mem->max_memory_to_use = jpegc::kMaxMemory;
    d->progress.progress_monitor = CountScans;
    d->cinfo.progress = &d->progress;
}

void HeaderStep(Decoder *d, void *file)
{
    jpeg_stdio_src(&d->cinfo, static_cast<std::FILE *>(file));
    jpeg_read_header(&d->cinfo, TRUE);
    jpeg_calc_output_dimensions(&d->cinfo);
}

struct Target {
    std::uint8_t *buffer;
    std::size_t stride;
};

void DecodeStep(Decoder *d, void *arg)
{
    const auto *t = static_cast<const Target *>(arg);
    jpeg_start_decompress(&d->cinfo);
    while (d->cinfo.output_scanline < d->cinfo.output_height) {
        JSAMPROW row = t->buffer + static_cast<std::size_t>(d->cinfo.output_scanline) * t->stride;
        if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1)
            break; // suspension cannot happen with a stdio source; stop rather than spin
    }
    jpeg_finish_decompress(&d->cinfo);
}

std::int32_t DpiFromDensity(unsigned density, bool centimetres)
{
    return centimetres ? static_cast<std::int32_t>(density * 2.54) : static_cast<std::int32_t>(density);
}

} // namespace

jpegc::jpegc() = default;

jpegc::jpegc(const std::string &name)
{
    Open(name);
}

jpegc::~jpegc()
{
    Close();
}

void jpegc::Close()
{
    // Safe on a zeroed or half-created object: it frees only the pools that exist.
    if (m_cinfo)
        jpeg_destroy_decompress(&m_cinfo->cinfo);
    m_cinfo.reset();
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_imageBytes.reset();
}

void jpegc::Fail()
{
    char text[JMSG_LENGTH_MAX] = {};
    const bool tooManyScans = m_cinfo->tooManyScans;
    const bool tooMuchWork = m_cinfo->tooMuchWork;
    const int scans = m_cinfo->scans;
    const std::uint64_t blocks = tooMuchWork ? ImageBlocks(m_cinfo->cinfo) : 0;
    // The message lives in the error manager, which outlives the decompressor's memory.
    jpeg_error_mgr err = m_cinfo->err;
    jpeg_destroy_decompress(&m_cinfo->cinfo);
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    std::string message;
    if (tooManyScans) {
        message = "Scan number " + std::to_string(scans) + " exceeds maximum scans (" + std::to_string(kMaxScans) + ")";
    } else if (tooMuchWork) {
        message = "Scan number " + std::to_string(scans) + " of " + std::to_string(blocks)
            + " blocks exceeds the decoding work limit (" + std::to_string(m_maxWork) + " block scans)";
    } else {
        jpeg_decompress_struct shell {};
        shell.err = &err;
        err.format_message(reinterpret_cast<j_common_ptr>(&shell), text);
        message = text;
    }
    m_cinfo.reset();
    throw tiff_except(message);
}

bool jpegc::IsBaselineGray() const
{
    if (!m_cinfo || m_width == 0)
        return false;
    const jpeg_decompress_struct &c = m_cinfo->cinfo;
    return c.num_components == 1 && c.jpeg_color_space == JCS_GRAYSCALE && !c.progressive_mode && !c.arith_code
        && c.data_precision == 8;
}

void jpegc::Open(const std::string &name)
{
    Close();
    m_width = m_height = 0;
    XDpi = YDpi = 0;

    m_cinfo = std::make_unique<Decoder>();
    std::memset(static_cast<void *>(m_cinfo.get()), 0, sizeof(Decoder));
    Decoder *d = m_cinfo.get();
    d->cinfo.err = jpeg_std_error(&d->err);
    d->err.error_exit = ErrorExit;
    d->err.output_message = IgnoreMessage; // warnings are not shown
    d->err.emit_message = EmitMessage;
    d->cinfo.client_data = d;
    if (!Guarded(d, CreateStep, nullptr))
        Fail();

    std::string reason;
    int fd = -1;
    if (auto inImage = ReadPageFileInDiscImage(name)) {
        m_imageBytes = std::move(inImage->bytes);
        reason = inImage->reason;
        if (m_imageBytes && m_imageBytes->empty())
            m_imageBytes->push_back(0); // fmemopen refuses nothing; one byte fails as "not a JPEG" would
        m_file = m_imageBytes ? fmemopen(m_imageBytes->data(), m_imageBytes->size(), "rb") : nullptr;
        if (m_imageBytes && !m_file)
            reason = std::strerror(errno);
    } else {
        fd = OpenRegularFile(name, reason);
        m_file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    }
    if (!m_file) {
        if (fd >= 0) {
            reason = std::strerror(errno);
            ::close(fd);
        }
        Close();
        throw tiff_except(name + ": " + reason + "\n");
    }
    if (!Guarded(d, HeaderStep, m_file))
        Fail();

    const std::uint64_t width = d->cinfo.image_width;
    const std::uint64_t height = d->cinfo.image_height;
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension || width * height > kMaxPixels) {
        Close();
        throw tiff_except("Image of " + std::to_string(width) + " x " + std::to_string(height)
            + " pixels is beyond the limit of " + std::to_string(kMaxPixels) + " pixels");
    }
    m_width = static_cast<std::int32_t>(width);
    m_height = static_cast<std::int32_t>(height);

    if (!d->cinfo.saw_JFIF_marker || (d->cinfo.density_unit != 1 && d->cinfo.density_unit != 2)) {
        XDpi = YDpi = 300;
    } else {
        const bool cm = d->cinfo.density_unit == 2;
        XDpi = DpiFromDensity(d->cinfo.X_density, cm);
        YDpi = DpiFromDensity(d->cinfo.Y_density, cm);
    }
}

void jpegc::ReadImage(std::span<std::uint8_t> buffer, std::size_t stride)
{
    if (!m_cinfo)
        throw tiff_except("jpegc::ReadImage called with no open file");
    Decoder *d = m_cinfo.get();
    // Checked before anything is decoded: a colour file is refused without being decompressed.
    if (d->cinfo.output_components != 1 || d->cinfo.out_color_space != JCS_GRAYSCALE)
        throw tiff_except("Input JPEG file is not a grayscale image");
    const auto width = static_cast<std::size_t>(d->cinfo.output_width);
    const auto height = static_cast<std::size_t>(d->cinfo.output_height);
    if (stride < width || buffer.size() < (height - 1) * stride + width)
        throw tiff_except("jpegc::ReadImage: buffer too small for the image");

    d->maxWork = m_maxWork;
    Target target { buffer.data(), stride };
    if (!Guarded(d, DecodeStep, &target))
        Fail();
    // Decoded once: the decoder's memory and the file (on a disc the user may want to eject)
    // are given back now.
    Close();
}
