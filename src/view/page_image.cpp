#include "page_image.h"

#include "page_dib.h"

#include <QList>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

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
    // Each gray byte g becomes the bytes g, g, g, FF (blue, green, red, alpha in memory).
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; x + 16 <= count; x += 16) {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i *>(gray + x));
        const __m128i gg0 = _mm_unpacklo_epi8(g, g);
        const __m128i gg1 = _mm_unpackhi_epi8(g, g);
        const __m128i ga0 = _mm_unpacklo_epi8(g, opaque);
        const __m128i ga1 = _mm_unpackhi_epi8(g, opaque);
        auto *o = reinterpret_cast<__m128i *>(out + x);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(gg0, ga0));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(gg0, ga0));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(gg1, ga1));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(gg1, ga1));
    }
#endif
    for (; x < count; ++x)
        out[x] = 0xFF000000U | (std::uint32_t { gray[x] } * 0x010101U);
}

bool VisibleRgb32(const PageDib &bitmap, ViewRect source, QImage &buffer)
{
    if (bitmap.BitsPerPixel() != 8 || !IsGrayRamp(bitmap.ColorTable()) || source.x < 0 || source.y < 0
        || source.width <= 0 || source.height <= 0
        || std::int64_t { source.x } + source.width > std::int64_t { bitmap.Width() }
        || std::int64_t { source.y } + source.height > std::int64_t { bitmap.Height() })
        return false;
    if (buffer.width() < source.width || buffer.height() < source.height || buffer.format() != QImage::Format_RGB32)
        buffer = QImage(source.width, source.height, QImage::Format_RGB32);
    if (buffer.isNull())
        return false;
    for (std::int32_t y = 0; y < source.height; ++y)
        GrayToRgb32(bitmap.ScanLine(static_cast<std::uint32_t>(source.y + y)) + source.x,
            static_cast<std::size_t>(source.width), reinterpret_cast<std::uint32_t *>(buffer.scanLine(y)));
    return true;
}
