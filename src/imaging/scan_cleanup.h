#pragma once
// The clean-up of a scanned bilevel page before recognition, chosen per page from measures of
// the page itself: a page with noise thresholded into the print (ragged edges, stray pixels)
// goes to the engine as the 3x3 mean in gray, scattered specks are removed, and a clean page is
// left as it is (either would cost it something). The resolution, when the file has none, is estimated
// from the height of the text. The rules and their figures are in docs/page-text.md.

#include "ink_plane.h"

#include <cstdint>

struct ScanMeasures {
    double medianChangesPerInk = 0; ///< pixels the 3x3 median would change / ink pixels
    double specksPerMegapixel = 0; ///< isolated blobs under the speck size, per million pixels
    std::int32_t textHeight = 0; ///< median height of letter-sized blobs, 0 when none
};

struct ScanCleanup {
    bool smooth = false; ///< give the engine GrayMean3x3 of the page

    bool removeSpecks = false;
    std::size_t speckArea = 0; ///< blobs of fewer pixels are specks
};

/// The speck size at `dpi`: 10 pixels at 300 dpi, scaled with the area of a dot (at least 2).
std::size_t SpeckAreaAt(std::int32_t dpi);

/// The resolution a page without one is taken to have, from the median height of its letter
/// blobs (the median letter of the sample's body text is 18 pixels high at 300 dpi); 300 when nothing
/// on the page looks like text.
std::int32_t EstimateDpiFromTextHeight(std::int32_t textHeight);

ScanMeasures MeasureScan(const InkPlane &plane, std::int32_t dpi);

/// What to do to a page measured so.
ScanCleanup ChooseCleanup(const ScanMeasures &measures, std::int32_t dpi);

/// How much larger a page of `dpi` is read (ScaledInk): the recogniser's
/// letters are trained larger than those of a page under 180 dpi; 1 for others.
double UpscaleFactor(std::int32_t dpi);

/// Applies the speck removal of `cleanup` (smoothing is the caller's: it makes a gray image);
/// returns the number of pixels changed.
std::size_t ApplyCleanup(InkPlane &plane, const ScanCleanup &cleanup);
