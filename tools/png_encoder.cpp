#include "png_encoder.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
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

bool OnlyBlackAndWhite(const PageDib &dib)
{
    for (std::uint32_t y = 0; y < dib.Height(); ++y) {
        const std::uint8_t *row = dib.ScanLine(y);
        if (!std::all_of(row, row + dib.Width(), [](std::uint8_t v) { return v == 0 || v == 255; }))
            return false;
    }
    return true;
}

// One 8-bit row of 0 and 255 as a 1-bit gray row (1 = white), first pixel in the top bit.
void PackBlackAndWhite(const std::uint8_t *row, std::uint32_t width, std::vector<std::uint8_t> &out)
{
    std::fill(out.begin(), out.end(), std::uint8_t { 0 });
    for (std::uint32_t x = 0; x < width; ++x)
        out[x / 8] |= static_cast<std::uint8_t>((row[x] >> 7) << (7 - x % 8));
}

} // namespace

std::string EncodePng(const PageDib &dib)
{
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        throw std::runtime_error("PNG encoder: out of memory");
    spng_ctx *c = ctx.get();
    Check(spng_set_option(c, SPNG_ENCODE_TO_BUFFER, 1), "buffer");

    const bool gray = dib.BitsPerPixel() == 8 && IsGrayRamp(dib);
    const bool packed = gray && OnlyBlackAndWhite(dib);
    const int bitDepth = packed ? 1 : dib.BitsPerPixel();
    // Measured on page bitmaps (docs/performance.md). 8 bits: the reduced page's grays repeat
    // along the row, not in the differences a row filter makes, so unfiltered rows with lazy
    // matching (level 5) come within a few percent of level 9 at a fraction of its time. 1 bit:
    // a row of text mostly repeats the one above, so up where it pays and run-length deflate.
    const bool bilevel = bitDepth == 1;
    Check(spng_set_option(c, SPNG_IMG_COMPRESSION_LEVEL, bilevel ? 1 : 5), "compression level");
    Check(spng_set_option(c, SPNG_IMG_COMPRESSION_STRATEGY, bilevel ? Z_RLE : Z_DEFAULT_STRATEGY),
        "compression strategy");
    Check(spng_set_option(c, SPNG_FILTER_CHOICE,
              bilevel ? SPNG_FILTER_CHOICE_NONE | SPNG_FILTER_CHOICE_UP : SPNG_FILTER_CHOICE_NONE),
        "filter choice");

    spng_ihdr ihdr {};
    ihdr.width = dib.Width();
    ihdr.height = dib.Height();
    ihdr.bit_depth = static_cast<std::uint8_t>(bitDepth);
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
    const std::size_t rowBytes = (static_cast<std::size_t>(dib.Width()) * bitDepth + 7) / 8;
    std::vector<std::uint8_t> packedRow(packed ? rowBytes : 0);
    for (std::uint32_t y = 0; y < dib.Height(); ++y) {
        const std::uint8_t *row = dib.ScanLine(y);
        if (packed) {
            PackBlackAndWhite(row, dib.Width(), packedRow);
            row = packedRow.data();
        }
        const int error = spng_encode_row(c, row, rowBytes);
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
