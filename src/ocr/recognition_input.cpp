#include "recognition_input.h"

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
    ApplyCleanup(plane, in.cleanup);
    if (WantsUpscale(in.dpi)) {
        in.scale = 2;
        in.width *= 2;
        in.height *= 2;
        in.dpi *= 2;
        in.stride = (std::size_t(in.width) + 3) & ~std::size_t(3);
        in.pixels = GrayDoubled(plane, in.stride);
        in.bitsPerPixel = 8;
        return in;
    }
    in.pixels = InkToBits(plane, in.stride, false);
    in.bitsPerPixel = 1;
    return in;
}
