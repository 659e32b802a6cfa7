#include "recognition_input.h"

#include <cmath>

RecognitionInput PrepareForRecognition(const PageDib &bitmap)
{
    RecognitionInput in;
    in.width = static_cast<std::int32_t>(bitmap.Width());
    in.height = static_cast<std::int32_t>(bitmap.Height());
    in.stride = bitmap.RowPitch();
    in.dpi = bitmap.XDpi;
    if (bitmap.BitsPerPixel() != 1) {
        in.pixels.assign(bitmap.Bits(), bitmap.Bits() + bitmap.SizeBytes());
        in.bitsPerPixel = 8;
        if (in.dpi <= 0)
            in.dpi = 300;
        return in;
    }
    // The colour table says what the file's bits mean; the engine takes 1 for white.
    const auto colours = bitmap.ColorTable();
    const bool oneIsInk = !(colours.size() == 2 && (colours[1] & 0xffu) > (colours[0] & 0xffu));
    InkPlane plane = InkFromBits(bitmap.Bits(), in.width, in.height, in.stride, oneIsInk);
    const ScanMeasures measures = MeasureScan(plane, in.dpi);
    if (in.dpi <= 0) {
        in.dpi = EstimateDpiFromTextHeight(measures.textHeight);
        in.dpiEstimated = true;
    }
    in.cleanup = ChooseCleanup(measures, in.dpi);
    if (in.cleanup.smooth) {
        // Gray, at the page's own size: the engine thresholds it again.
        in.stride = (std::size_t(in.width) + 3) & ~std::size_t(3);
        in.pixels = GrayMean3x3(plane, in.stride);
        in.bitsPerPixel = 8;
        return in;
    }
    ApplyCleanup(plane, in.cleanup);
    if (const double factor = UpscaleFactor(in.dpi); factor > 1) {
        // Smooth edges, still bilevel: the engine need not threshold it.
        plane = ScaledInk(plane, factor);
        in.scale = double(plane.width) / double(in.width);
        in.width = plane.width;
        in.height = plane.height;
        in.dpi = static_cast<std::int32_t>(std::lround(in.dpi * in.scale));
        in.stride = PageDib::PitchFor(static_cast<std::uint32_t>(in.width), 1);
    }
    in.pixels = InkToBits(plane, in.stride, false);
    in.bitsPerPixel = 1;
    return in;
}
