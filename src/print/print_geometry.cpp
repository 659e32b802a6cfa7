/*
 * Computes a sheet's layout in integer device pixels. LayOutSheet places the image first and
 * derives the footer from it; KeepFooterInside can then adjust that finished layout for a device
 * with an inset.
 */
#include "print_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

void EffectivePrintDpi(std::int32_t xDpi, std::int32_t yDpi, std::int32_t &outX, std::int32_t &outY)
{
    const bool hasX = xDpi > 0;
    const bool hasY = yDpi > 0;
    outX = hasX ? xDpi : hasY ? yDpi : kFallbackPrintDpi;
    outY = hasY ? yDpi : hasX ? xDpi : kFallbackPrintDpi;
}

namespace {

// trunc(pixelsPerInch x inches), kept within the 32-bit range a painter takes.
std::int32_t DeviceLength(std::int64_t pixels, std::int32_t dpi, std::int32_t devicePixelsPerInch)
{
    const double inches = static_cast<double>(pixels) / dpi;
    // 2550 pixels at 300 dpi are 8.5 inches, or 10200 device pixels at 1200 per inch.
    const double length = std::trunc(static_cast<double>(devicePixelsPerInch) * inches);
    // A quarter of the 32-bit range leaves room for the sums made later, such as Bottom plus the
    // footer's height.
    constexpr double kMax = std::numeric_limits<std::int32_t>::max() / 4;
    return static_cast<std::int32_t>(length > kMax ? kMax : length);
}

} // namespace

PrintRect PlacePageImage(
    std::int64_t width, std::int64_t height, std::int32_t xDpi, std::int32_t yDpi, const PrintMetrics &device)
{
    std::int32_t dpiX = 0, dpiY = 0;
    EffectivePrintDpi(xDpi, yDpi, dpiX, dpiY);
    PrintRect r;
    r.width = DeviceLength(width, dpiX, device.logPixelsX);
    r.height = DeviceLength(height, dpiY, device.logPixelsY);
    // Integer division toward zero, as C++ divides.
    r.left = (device.horzRes - r.width) / 2;
    // An image 600 pixels taller than the area gets a top of -300, so it overhangs equally at both
    // ends.
    r.top = (device.vertRes - r.height) / 2;
    return r;
}

std::int32_t FooterTop(const PrintRect &image, std::int32_t textHeight, const PrintMetrics &device)
{
    const std::int32_t y = image.Bottom() + textHeight / 2;
    // With an area 13200 high, an image ending at 13100 and a line of 148, y is 13174 and the line
    // would end at 13322, so it moves up to 13052.
    if (device.vertRes < y + textHeight)
        return device.vertRes - textHeight;
    return y;
}

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator)
{
    if (denominator == 0)
        return 0;
    const std::int64_t product = std::int64_t(number) * numerator;
    const std::int64_t half = std::llabs(denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    // Adding half before dividing magnitudes rounds ties away from zero: -5 * 1 / 2 gives (5 + 1)
    // / 2 = 3, then -3.
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t FooterPixelHeight(std::int32_t logPixelsY)
{
    return MulDiv(8, logPixelsY, 72);
}

FooterLineMetrics ArialLineMetrics(std::int32_t pixelHeight)
{
    constexpr std::int32_t kUnitsPerEm = 2048;
    constexpr std::int32_t kAscent = 1854;
    constexpr std::int32_t kDescent = 434;
    FooterLineMetrics line;
    line.ascent = MulDiv(pixelHeight, kAscent, kUnitsPerEm);
    // Ascent and descent are rounded separately, so height minus ascent is exactly the descent,
    // which KeepFooterInside relies on. An em of 133 gives 120 + 28 = 148.
    line.height = line.ascent + MulDiv(pixelHeight, kDescent, kUnitsPerEm);
    return line;
}

SheetLayout LayOutSheet(
    std::int64_t width, std::int64_t height, std::int32_t xDpi, std::int32_t yDpi, const PrintMetrics &device)
{
    SheetLayout sheet;
    sheet.image = PlacePageImage(width, height, xDpi, yDpi, device);
    // At a very low resolution the height rounds to 0; the font needs at least one pixel.
    sheet.footerPixelHeight = std::max(1, FooterPixelHeight(device.logPixelsY));
    const FooterLineMetrics line = ArialLineMetrics(sheet.footerPixelHeight);
    sheet.footerLeft = sheet.image.left;
    sheet.footerBaseline = FooterTop(sheet.image, line.height, device) + line.ascent;
    return sheet;
}

void KeepFooterInside(SheetLayout &sheet, std::int32_t inset, const PrintMetrics &device)
{
    if (inset <= 0)
        return;
    const FooterLineMetrics line = ArialLineMetrics(sheet.footerPixelHeight);
    sheet.footerLeft = std::max(sheet.footerLeft, inset);
    // The descent must clear the inset too: 13200 - 300 - 28 puts the lowest baseline at 12872.
    const std::int32_t lowestBaseline = device.vertRes - inset - (line.height - line.ascent);
    sheet.footerBaseline = std::min(sheet.footerBaseline, lowestBaseline);
}
