#pragma once
// What the engine is given for a page: a bilevel page's own bits after the clean-up its
// measures call for (docs/page-text.md) or, for a noisy one, its 3x3 mean in gray; any other
// page's 8-bit gray image; and the resolution (the file's, else estimated from the height of
// its text), a page under 180 dpi enlarged.

#include "page_dib.h"
#include "scan_cleanup.h"

#include <cstdint>
#include <vector>

struct RecognitionInput {
    std::vector<std::uint8_t> pixels; ///< 1 bit a pixel 1 white, or 8 bits 0 black
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t stride = 0;
    int bitsPerPixel = 8;
    std::int32_t dpi = 300;
    bool dpiEstimated = false;
    double scale = 1; ///< the image given is this many times the page's size
    ScanCleanup cleanup; ///< what was done to a bilevel page
};

RecognitionInput PrepareForRecognition(const PageDib &bitmap);
