/*
 * Encodes a block of 8-bit gray pixels as a complete JPEG or PNG file held in a string. Each call
 * sets up its own library context, feeds the rows one at a time, copies the library's output
 * buffer into the result and frees that buffer. libjpeg reports fatal errors through a handler
 * that must not return, so the JPEG side jumps back and throws from there, while the PNG side
 * tests return codes.
 */
#include "gray_encoders.h"

#include <jpeglib.h>
#include <spng.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// mgr has to stay the first member: libjpeg holds just its address, and OnJpegError casts that
// address back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr {};
    std::jmp_buf jump {};
    char text[JMSG_LENGTH_MAX] {};
};

// Takes the place of libjpeg's default handler, which would end the process. The text is formatted
// before the jump, while cinfo still describes the failure.
void OnJpegError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegError *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->text);
    std::longjmp(err->jump, 1);
}

} // namespace

std::string EncodeGrayJpeg(
    const std::uint8_t *rows, std::size_t width, std::size_t height, std::size_t stride, int quality)
{
    if (width == 0 || height == 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        throw std::runtime_error("JPEG: image size out of range");
    jpeg_compress_struct cinfo {};
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Nothing with a destructor lives between setjmp and the calls that may jump.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw std::runtime_error(std::string("JPEG: ") + err.text);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are found through stride, which may exceed width: with a stride of 1000, row 3
        // starts at byte 3000.
        JSAMPROW row = const_cast<JSAMPROW>(rows + std::size_t { cinfo.next_scanline } * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<const char *>(buffer), size);
    std::free(buffer);
    return out;
}

std::string EncodeGrayPng(const std::uint8_t *rows, std::size_t width, std::size_t height, std::size_t stride)
{
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx)
        throw std::runtime_error("PNG: out of memory");
    auto check = [](int rc) {
        if (rc != 0)
            throw std::runtime_error(std::string("PNG: ") + spng_strerror(rc));
    };
    check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1));
    // Measured on the sample's bilevel pages (docs/publishing.md): choosing a filter per row
    // costs four times the time for 20% fewer bytes; level 1 without filters is the fast end.
    check(spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1));
    check(spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE));
    spng_ihdr ihdr {};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
    check(spng_set_ihdr(ctx.get(), &ihdr));
    // No pixels are passed yet: progressive mode prepares for row-by-row input, and finalize has
    // the last row complete the file.
    check(spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE));
    for (std::size_t y = 0; y < height; ++y) {
        // The last row answers SPNG_EOI, which marks the end of the image and is no failure.
        const int rc = spng_encode_row(ctx.get(), rows + y * stride, width);
        if (rc != 0 && rc != SPNG_EOI)
            check(rc);
    }
    std::size_t size = 0;
    int error = 0;
    // Ownership of the buffer passes to this function, so it is released with free and not with
    // the context.
    void *png = spng_get_png_buffer(ctx.get(), &size, &error);
    check(error);
    std::string out(static_cast<const char *>(png), size);
    std::free(png);
    return out;
}
