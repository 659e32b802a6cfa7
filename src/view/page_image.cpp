/*
 * Hands 8-bit gray and palette bitmaps to Qt in three ways: as a QImage over the same pixels, as a
 * 32-bit copy of one part, or as pixels written straight into the image a painter works on. The
 * last two share their checks (gray ramp palette, source rectangle inside the bitmap) and the same
 * row conversion, GrayToRgb32. Both refuse with false before touching a pixel, so a caller can try
 * the direct write first and fall back to another way of drawing. No state is kept between calls.
 */
#include "page_image.h"

#include "page_dib.h"

#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The top byte of each entry is masked off, so palettes with or without an alpha value pass alike.
// Entry 200, for example, must be 0xC8C8C8 in its low 24 bits. Only with this exact ramp is a
// pixel's byte also its gray level, which lets the conversions skip the palette.
bool IsGrayRamp(std::span<const std::uint32_t> colours)
{
    if (colours.size() != 256)
        return false;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if ((colours[i] & 0xFFFFFFU) != i * 0x010101U)
            return false;
    }
    return true;
}

bool IsGrayBitmap(const PageDib &bitmap)
{
    return bitmap.BitsPerPixel() == 8 && IsGrayRamp(bitmap.ColorTable());
}

// The sums are made in 64 bits: x = 2147483647 with width 10 would overflow 32 bits and could pass
// as inside. An empty rectangle counts as outside, so the row loops that follow have at least one
// pixel to handle.
bool InsideBitmap(const PageDib &bitmap, ViewRect source)
{
    return source.x >= 0 && source.y >= 0 && source.width > 0 && source.height > 0
        && std::int64_t { source.x } + source.width <= std::int64_t { bitmap.Width() }
    && std::int64_t { source.y } + source.height <= std::int64_t { bitmap.Height() };
}

#if defined(__SSE2__)
// Sixteen gray bytes as four registers of 0xFFgggggg pixels.
struct SixteenPixels {
    __m128i p0, p1, p2, p3;
};
inline SixteenPixels Widen(const std::uint8_t *gray)
{
    // Each gray byte g becomes the bytes g, g, g, FF (blue, green, red, alpha in memory).
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i *>(gray));
    const __m128i gg0 = _mm_unpacklo_epi8(g, g);
    const __m128i gg1 = _mm_unpackhi_epi8(g, g);
    const __m128i ga0 = _mm_unpacklo_epi8(g, opaque);
    const __m128i ga1 = _mm_unpackhi_epi8(g, opaque);
    // Interleaving 16-bit units puts a pair (g, g) before its pair (g, FF), which makes one whole
    // pixel. The low halves come before the high ones, so p0 to p3 hold pixels 0-3, 4-7, 8-11 and
    // 12-15 in order.
    return { _mm_unpacklo_epi16(gg0, ga0), _mm_unpackhi_epi16(gg0, ga0), _mm_unpacklo_epi16(gg1, ga1),
        _mm_unpackhi_epi16(gg1, ga1) };
}
#endif

std::uint32_t Opaque(std::uint8_t g)
{
    // The product repeats the byte in three places without carries: 0x80 gives 0x808080, and with
    // the alpha 0xFF808080.
    return 0xFF000000U | (std::uint32_t { g } * 0x010101U);
}

} // namespace

QImage PageImage(const PageDib &bitmap)
{
    const auto width = static_cast<int>(bitmap.Width());
    const auto height = static_cast<int>(bitmap.Height());
    const auto pitch = static_cast<qsizetype>(bitmap.RowPitch());
    const std::span<const std::uint32_t> colours = bitmap.ColorTable();
    if (bitmap.BitsPerPixel() == 8 && IsGrayRamp(colours))
        return QImage(bitmap.Bits(), width, height, pitch, QImage::Format_Grayscale8);
    QImage image(bitmap.Bits(), width, height, pitch,
        bitmap.BitsPerPixel() == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    return image;
}

void GrayToRgb32(const std::uint8_t *gray, std::size_t count, std::uint32_t *out)
{
    std::size_t x = 0;
#if defined(__SSE2__)
    // Whole blocks of sixteen only, so nothing is read or written past `count`; the loop below
    // does the rest. A row of 20 pixels takes one block and four single steps. Loads and stores
    // are the unaligned kind because a part may begin at any column.
    for (; x + 16 <= count; x += 16) {
        const SixteenPixels p = Widen(gray + x);
        auto *o = reinterpret_cast<__m128i *>(out + x);
        _mm_storeu_si128(o, p.p0);
        _mm_storeu_si128(o + 1, p.p1);
        _mm_storeu_si128(o + 2, p.p2);
        _mm_storeu_si128(o + 3, p.p3);
    }
#endif
    for (; x < count; ++x)
        out[x] = Opaque(gray[x]);
}

bool VisibleRgb32(const PageDib &bitmap, ViewRect source, QImage &buffer)
{
    if (!IsGrayBitmap(bitmap) || !InsideBitmap(bitmap, source))
        return false;
    // A buffer that is large enough is kept, so after a smaller part its right columns and lower
    // rows still hold older pixels. The caller must draw only source.width x source.height from
    // it.
    if (buffer.width() < source.width || buffer.height() < source.height || buffer.format() != QImage::Format_RGB32)
        buffer = QImage(source.width, source.height, QImage::Format_RGB32);
    // QImage reports a failed allocation as a null image, whose rows must not be written.
    if (buffer.isNull())
        return false;
    for (std::int32_t y = 0; y < source.height; ++y)
        GrayToRgb32(bitmap.ScanLine(static_cast<std::uint32_t>(source.y + y)) + source.x,
            static_cast<std::size_t>(source.width), reinterpret_cast<std::uint32_t *>(buffer.scanLine(y)));
    return true;
}

bool WriteGrayInPlace(QPainter &painter, const PageDib &bitmap, ViewRect source, QPointF at, const QRegion &clip)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    // Writing directly bypasses the painter, so anything it would blend has to be ruled out:
    // opacity must be full and the mode plain source-over, where opaque pixels simply replace what
    // is there.
    if (!device || device->devType() != QInternal::Image || !IsGrayBitmap(bitmap) || !InsideBitmap(bitmap, source)
        || painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    auto *image = static_cast<QImage *>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // A translation and a whole ratio map logical pixels onto whole device pixels.
    const QTransform t = painter.deviceTransform();
    const double ratio = t.m11();
    // Rotation, shear, mirroring and unequal scales are refused, as is a ratio such as 1.5. The
    // ratio only places the corner and the clip; the bitmap's pixels go one to one onto device
    // pixels and are not enlarged.
    if (t.type() > QTransform::TxScale || t.m22() != ratio || ratio < 1 || ratio != std::floor(ratio)
        || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    // At ratio 2 a corner at x = 10.5 lands on device pixel 21 and is accepted; at ratio 1 it
    // would fall between two pixels and is refused.
    const QPointF corner = t.map(at);
    if (corner.x() != std::floor(corner.x()) || corner.y() != std::floor(corner.y()))
        return false;
    const QPoint origin(static_cast<int>(corner.x()), static_cast<int>(corner.y()));
    // All in device pixels. The intersection with the image's rectangle keeps the writes below
    // inside its memory when the page reaches past an edge, and the one with the target rectangle
    // keeps the reads inside `source`.
    QRegion region = t.map(clip) & QRect(origin, QSize(source.width, source.height)) & image->rect();
    if (!engine->systemClip().isEmpty())
        region &= engine->systemClip();
    // The painter writes into the same memory (it took the pointer when it began).
    auto *bits = const_cast<std::uint8_t *>(image->constBits());
    const auto pitch = static_cast<std::size_t>(image->bytesPerLine());
    for (const QRect &rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            // Device positions are taken back to bitmap positions through the origin: with
            // origin.y 100 and source.y 40, device row 105 reads bitmap row 45.
            const std::uint8_t *from = bitmap.ScanLine(static_cast<std::uint32_t>(source.y + y - origin.y()))
                + (source.x + rect.left() - origin.x());
            auto *to = reinterpret_cast<std::uint32_t *>(bits + static_cast<std::size_t>(y) * pitch) + rect.left();
            GrayToRgb32(from, static_cast<std::size_t>(rect.width()), to);
        }
    }
    return true;
}
