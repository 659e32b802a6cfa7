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
        // Smoothed by the interpolation, then bilevel again: the engine need not threshold it.
        const std::size_t grayStride = (std::size_t(in.width) + 3) & ~std::size_t(3);
        const std::vector<std::uint8_t> gray = GrayDoubled(plane, grayStride);
        InkPlane doubled;
        doubled.width = in.width;
        doubled.height = in.height;
        doubled.ink.resize(std::size_t(in.width) * std::size_t(in.height));
        for (std::int32_t y = 0; y < in.height; ++y)
            for (std::int32_t x = 0; x < in.width; ++x)
                doubled.ink[std::size_t(y) * std::size_t(in.width) + std::size_t(x)]
                    = gray[std::size_t(y) * grayStride + std::size_t(x)] < 128;
        in.stride = PageDib::PitchFor(static_cast<std::uint32_t>(in.width), 1);
        in.pixels = InkToBits(doubled, in.stride, false);
        in.bitsPerPixel = 1;
        return in;
    }
    in.pixels = InkToBits(plane, in.stride, false);
    in.bitsPerPixel = 1;
    return in;
}
