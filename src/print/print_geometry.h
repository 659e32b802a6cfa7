#pragma once
// Where a page image lands on the printed sheet, and where its footer line goes: pure
// arithmetic in device pixels, apart from any printer or painter.

#include <cstdint>

/// The printer's device capabilities the printout works with.
struct PrintMetrics {
    std::int32_t logPixelsX = 0; ///< device pixels per inch across
    std::int32_t logPixelsY = 0; ///< device pixels per inch down
    std::int32_t horzRes = 0; ///< width of the printable area in device pixels
    std::int32_t vertRes = 0; ///< height of the printable area in device pixels
};

/// A rectangle on the printable area, in device pixels from its top-left corner.
struct PrintRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    std::int32_t Bottom() const { return top + height; }
    bool operator==(const PrintRect &) const = default;
};

/// The resolution taken for a page whose file states none (0 dpi): the JPEG reader's default.
/// An axis without a resolution takes the other axis' resolution when that one is known.
inline constexpr std::int32_t kFallbackPrintDpi = 300;

/// The resolutions a page is printed at: the file's, with the fallback above for 0 (or a
/// negative value, which no file should state).
void EffectivePrintDpi(std::int32_t xDpi, std::int32_t yDpi, std::int32_t &outX, std::int32_t &outY);

/// The image of width x height pixels at its true physical size (from xDpi, yDpi) on the
/// device, centred on the printable area: neither fitted nor clipped, so a large image reaches
/// beyond the area (negative left or top).
PrintRect PlacePageImage(
    std::int64_t width, std::int64_t height, std::int32_t xDpi, std::int32_t yDpi, const PrintMetrics &device);

/// Top of the footer line of height textHeight: half a line below the image, or the last line
/// of the printable area when it would not fit there (then over the image).
std::int32_t FooterTop(const PrintRect &image, std::int32_t textHeight, const PrintMetrics &device);

/// The footer font's pixel height: 8 points on the device, rounded as MulDiv rounds.
std::int32_t FooterPixelHeight(std::int32_t logPixelsY);

/// The footer font's line in device pixels: its height (the text extent cy) and the distance
/// from the line's top to the baseline.
struct FooterLineMetrics {
    std::int32_t height = 0;
    std::int32_t ascent = 0;
};

/// Arial's line at `pixelHeight` (the em), from its own ascent and descent (1854 and 434 of
/// 2048 units), rounded as MulDiv rounds: every device lays the footer out alike, whichever
/// metric twin of Arial (or Helvetica) it draws with.
FooterLineMetrics ArialLineMetrics(std::int32_t pixelHeight);

/// Everything placed on one sheet, in device pixels of the printable area.
struct SheetLayout {
    PrintRect image;
    std::int32_t footerPixelHeight = 0; ///< the font's em
    std::int32_t footerLeft = 0;
    std::int32_t footerBaseline = 0;
    bool operator==(const SheetLayout &) const = default;
};

/// The sheet of a page image of width x height pixels at xDpi, yDpi: the image at its true
/// size, centred (PlacePageImage), and the footer line in 8-point Arial at the image's left
/// edge, its top where FooterTop puts it.
SheetLayout LayOutSheet(
    std::int64_t width, std::int64_t height, std::int32_t xDpi, std::int32_t yDpi, const PrintMetrics &device);

/// Moves the footer line of `sheet` at least `inset` inside the left and bottom edges of the
/// printable area (nothing for an inset of 0 or a line already inside).
void KeepFooterInside(SheetLayout &sheet, std::int32_t inset, const PrintMetrics &device);

/// number x numerator / denominator, rounded half away from zero, as MulDiv computes it (the
/// product is taken in 64 bits). 0 for a zero denominator.
std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);
