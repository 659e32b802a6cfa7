// The page's display geometry: the picture size for each fit mode, and resampling of the gray
// image in four orientations (reduced by area below 1:1, sampled nearest-neighbour above).

#include "page.h"

#include "area_reduce.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// trunc toward zero, kept inside the 32-bit range so that no size can overflow the cast.
std::int32_t TruncToInt32(double v)
{
    if (!(v == v))
        return 0;
    v = std::clamp(
        v, double(std::numeric_limits<std::int32_t>::min()), double(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(v);
}

// Running-sum sampling positions: entry j is trunc(j x step) formed by adding step j times,
// clamped to limit - 1, times `scale`.
void SamplePositions(
    std::int64_t count, double step, std::int64_t limit, std::size_t scale, std::vector<std::size_t> &out)
{
    out.resize(static_cast<std::size_t>(count));
    double s = 0.0;
    std::int64_t k = 0;
    for (std::int64_t j = 0; j < count; ++j) {
        out[static_cast<std::size_t>(j)] = static_cast<std::size_t>(k) * scale;
        s += step;
        k = s < double(limit) ? static_cast<std::int64_t>(s) : limit - 1;
    }
}

} // namespace

void page::ComputeDisplaySize(
    std::int32_t clientW, std::int32_t clientH, std::int32_t mode, std::int32_t *outW, std::int32_t *outH) const
{
    const double w = GetWidth();
    const double h = GetHeight();
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (w > 0 && h > 0) {
        if (mode == FitWindow) {
            // clientW / clientH > W / H, without dividing by a zero client height.
            const bool wider = clientH != 0 ? double(clientW) / clientH > w / h : clientW > 0;
            mode = wider ? FitHeight : FitWidth;
        }
        switch (mode) {
        case FitHeight:
            height = clientH;
            width = TruncToInt32(double(clientH) * w / h);
            break;
        case ActualSize:
            width = static_cast<std::int32_t>(w);
            height = static_cast<std::int32_t>(h);
            break;
        case Zoom:
            width = ZoomWidth;
            height = TruncToInt32(h * ZoomWidth / w);
            break;
        case FitWidth:
        default: // 3 and values above 5 are not fit modes; the window's default stands in
            width = clientW;
            height = TruncToInt32(double(clientW) * h / w);
            break;
        }
    }
    if (outW)
        *outW = width;
    if (outH)
        *outH = height;
}

std::uint8_t *page::Resample(
    std::int32_t outW, std::int32_t outH, std::size_t stride, std::span<std::uint8_t> buffer, Rotation rotation)
{
    rotation = ((rotation % 4) + 4) % 4;
    const std::int64_t n = std::llabs(std::int64_t { outH });
    if (outW < 0)
        throw tiff_except("Resample: negative width");
    if (stride < static_cast<std::size_t>(outW)
        || buffer.size() / (stride ? stride : 1) < static_cast<std::uint64_t>(n))
        throw tiff_except("Resample: buffer too small for the bitmap asked");
    if (n == 0 || outW == 0) {
        BuildGrayImage(); // what a bitmap of this page needs, and its errors, as for any other size
        // No column to sample: the rows asked for are all padding, white as the rest.
        if (n != 0)
            std::memset(buffer.data(), 255, static_cast<std::size_t>(n) * stride);
        return buffer.data();
    }

    std::int64_t W = GetWidth();
    std::int64_t H = GetHeight();
    const bool sideways = rotation == 1 || rotation == 3;
    // Shown smaller than the image: reduced by area first (upright), so that every image pixel
    // counts; the sampling below then takes each reduced pixel once. At 1:1 and larger the
    // image is sampled as it is.
    std::vector<std::uint8_t> reduced;
    const std::int64_t uprightW = sideways ? n : outW;
    const std::int64_t uprightH = sideways ? outW : n;
    const std::size_t width = static_cast<std::size_t>(outW);
    // Where output row i goes: d is its index in picture order (top first); rotations 1 and 2
    // fill from the end.
    auto rowAt = [&](std::int64_t i) {
        const std::int64_t d = (rotation == 1 || rotation == 2) ? n - 1 - i : i;
        const std::int64_t stored = outH > 0 ? d : n - 1 - d;
        return buffer.data() + static_cast<std::size_t>(stored) * stride;
    };
    const auto padRows = [&] {
        if (stride > width)
            for (std::int64_t i = 0; i < n; ++i)
                std::memset(rowAt(i) + width, 255, stride - width);
    };
    const bool reduce = uprightW < W && uprightH < H;
    const std::uint8_t *pixels = nullptr;
    std::size_t pitch = 0;
    if (reduce) {
        // A bilevel page shown with scale to gray at half size or less is reduced from its
        // halved bits, without the full-size gray image.
        const bool halve = m_tiff && Gray && uprightW * 2 <= W && uprightH * 2 <= H;
        const ReductionSource source = halve ? HalvedPage() : GrayForReduction();
        const std::span<const std::uint8_t> from(source.pixels, source.pitch * (source.height - 1) + source.width);
        if (rotation == 0) {
            // Upright, the reduced image is the picture: made straight into the buffer's rows.
            const auto rowStride = static_cast<std::ptrdiff_t>(stride);
            ReduceByArea(from, source.width, source.height, source.pitch, width, static_cast<std::size_t>(n), rowAt(0),
                outH > 0 ? rowStride : -rowStride);
            padRows();
            return buffer.data();
        }
        reduced = ReduceByArea(from, source.width, source.height, source.pitch, static_cast<std::size_t>(uprightW),
            static_cast<std::size_t>(uprightH));
        W = uprightW;
        H = uprightH;
        pitch = static_cast<std::size_t>(uprightW);
        pixels = reduced.data();
    } else {
        BuildGrayImage();
        pixels = m_grayImage->Bits();
        pitch = m_grayImage->RowPitch();
    }

    // Output columns walk along image columns (upright, half turn) or image rows (quarter turns).
    std::vector<std::size_t> columns;
    if (!sideways)
        SamplePositions(outW, double(W) / outW, W, 1, columns);
    else
        SamplePositions(outW, double(H) / outW, H, pitch, columns);
    if (rotation == 2 || rotation == 3)
        std::reverse(columns.begin(), columns.end());

    // Output rows walk along image rows (upright, half turn) or image columns (quarter turns).
    std::vector<std::size_t> rows;
    if (!sideways)
        SamplePositions(n, double(H) / n, H, pitch, rows);
    else
        SamplePositions(n, double(W) / n, W, 1, rows);

    if (!sideways) {
        for (std::int64_t i = 0; i < n; ++i) {
            std::uint8_t *out = rowAt(i);
            const std::uint8_t *base = pixels + rows[static_cast<std::size_t>(i)];
            for (std::size_t j = 0; j < width; ++j)
                out[j] = base[columns[j]];
        }
    } else {
        // Each output row runs down an image column: read directly, every pixel would come
        // from a new cache line (and page). Blocks of 32 output columns are done instead: the
        // 32 image rows they sample stay in the cache (and their pages in the TLB; 64 rows
        // measured slower, 16 no faster) while the output rows advance along them, and each
        // output row gets a run of 32 bytes.
        constexpr std::size_t kBlock = 32;
        std::array<const std::uint8_t *, kBlock> imageRows {};
        for (std::size_t j0 = 0; j0 < width; j0 += kBlock) {
            const std::size_t len = std::min(kBlock, width - j0);
            for (std::size_t jj = 0; jj < len; ++jj)
                imageRows[jj] = pixels + columns[j0 + jj];
            std::int64_t i = 0;
            // Four output rows at a time: each image row pointer serves four pixels.
            for (; i + 4 <= n; i += 4) {
                std::uint8_t *o0 = rowAt(i) + j0, *o1 = rowAt(i + 1) + j0;
                std::uint8_t *o2 = rowAt(i + 2) + j0, *o3 = rowAt(i + 3) + j0;
                const std::size_t *c = rows.data() + i;
                const std::size_t c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3];
                for (std::size_t jj = 0; jj < len; ++jj) {
                    const std::uint8_t *row = imageRows[jj];
                    o0[jj] = row[c0];
                    o1[jj] = row[c1];
                    o2[jj] = row[c2];
                    o3[jj] = row[c3];
                }
            }
            for (; i < n; ++i) {
                std::uint8_t *out = rowAt(i) + j0;
                const std::size_t column = rows[static_cast<std::size_t>(i)];
                for (std::size_t jj = 0; jj < len; ++jj)
                    out[jj] = imageRows[jj][column];
            }
        }
    }
    padRows();
    return buffer.data();
}

std::unique_ptr<PageDib> page::MakeDisplayBitmap(std::int32_t width, std::int32_t height, Rotation rotation)
{
    if (!HasImage())
        return nullptr;
    if (width < 0)
        throw tiff_except("Display bitmap width is negative");
    const std::int64_t n = std::llabs(std::int64_t { height });
    if (n > kMaxDimension)
        throw tiff_except("Bitmap of " + std::to_string(width) + " x " + std::to_string(n)
            + " pixels is beyond the limit of " + std::to_string(kMaxPixels) + " pixels");
    auto dib = std::make_unique<PageDib>(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(n), 256);
    dib->SetGrayPalette();
    TakeResolution(*dib);
    // The bitmap's rows are top-down in memory, where a bottom-up bitmap's are reversed: the
    // sign is turned so that a negative height still gives the upright picture.
    const auto storedHeight = static_cast<std::int32_t>(height < 0 ? n : -n);
    Resample(width, storedHeight, dib->RowPitch(), std::span<std::uint8_t>(dib->Bits(), dib->SizeBytes()), rotation);
    return dib;
}
