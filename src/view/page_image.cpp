#include "page_image.h"

#include "page_dib.h"

#include <QList>

#include <algorithm>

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
