#include "png_encoder.h"

#include <spng.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct ContextFree {
    void operator()(spng_ctx *ctx) const { spng_ctx_free(ctx); }
};

void Check(int error, const char *what)
{
    if (error != 0)
        throw std::runtime_error(std::string("PNG ") + what + ": " + spng_strerror(error));
}

bool IsGrayRamp(const PageDib &dib)
{
    const auto table = dib.ColorTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] != (0xFF000000u | static_cast<std::uint32_t>(i * 0x010101u)))
            return false;
    return true;
}

} // namespace

std::string EncodePng(const PageDib &dib)
{
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        throw std::runtime_error("PNG encoder: out of memory");
    spng_ctx *c = ctx.get();
    Check(spng_set_option(c, SPNG_ENCODE_TO_BUFFER, 1), "buffer");
    // Page bitmaps are runs of white and of a few grays: run-length deflate of the unfiltered
    // rows is the fastest setting measured and smaller than any other fast one (level 1-3,
    // every filter choice); levels 6-9 save a fifth more for twice the time or worse
    // (docs/performance.md).
    Check(spng_set_option(c, SPNG_IMG_COMPRESSION_LEVEL, 1), "compression level");
    Check(spng_set_option(c, SPNG_IMG_COMPRESSION_STRATEGY, Z_RLE), "compression strategy");
    Check(spng_set_option(c, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE), "filter choice");

    const bool gray = dib.BitsPerPixel() == 8 && IsGrayRamp(dib);
    spng_ihdr ihdr {};
    ihdr.width = dib.Width();
    ihdr.height = dib.Height();
    ihdr.bit_depth = static_cast<std::uint8_t>(dib.BitsPerPixel());
    ihdr.color_type = gray ? SPNG_COLOR_TYPE_GRAYSCALE : SPNG_COLOR_TYPE_INDEXED;
    Check(spng_set_ihdr(c, &ihdr), "header");
    if (!gray) {
        spng_plte plte {};
        const auto table = dib.ColorTable();
        plte.n_entries = static_cast<std::uint32_t>(table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            plte.entries[i].red = static_cast<std::uint8_t>(table[i] >> 16);
            plte.entries[i].green = static_cast<std::uint8_t>(table[i] >> 8);
            plte.entries[i].blue = static_cast<std::uint8_t>(table[i]);
        }
        Check(spng_set_plte(c, &plte), "palette");
    }

    // Row by row: the bitmap's rows are padded to four bytes, a PNG's are not.
    Check(spng_encode_image(c, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE), "encoder");
    const std::size_t rowBytes = (static_cast<std::size_t>(dib.Width()) * dib.BitsPerPixel() + 7) / 8;
    for (std::uint32_t y = 0; y < dib.Height(); ++y) {
        const int error = spng_encode_row(c, dib.ScanLine(y), rowBytes);
        if (error != 0 && !(error == SPNG_EOI && y + 1 == dib.Height()))
            Check(error, "row");
    }
    std::size_t size = 0;
    int error = 0;
    std::unique_ptr<void, decltype(&std::free)> png(spng_get_png_buffer(c, &size, &error), &std::free);
    Check(error, "output");
    if (!png)
        throw std::runtime_error("PNG output: empty");
    return std::string(static_cast<const char *>(png.get()), size);
}
