#include "scan_cleanup.h"

#include <algorithm>
#include <cmath>

namespace {

// Above these a page gets the filter (measured on clean and damaged sample pages, see
// docs/page-text.md).
// Noise thresholded into a page both roughens the edges and leaves stray pixels on the paper;
// thin or broken strokes roughen the edges only, and smoothing would wipe them out.
constexpr double kNoisyMedianChanges = 0.18;
constexpr double kNoisySpecksPerMegapixel = 300.0;
constexpr double kSpeckyPerMegapixel = 110.0;
// The median height of body-text letter blobs at 300 dpi on the sample's pages.
constexpr double kTextHeightAt300 = 18.0;
// Isolated means nothing else within this many pixels (at 300 dpi) of the blob's box.
constexpr std::int32_t kSpeckRing = 6;
// Pages under this resolution are read enlarged to kReadAt.
constexpr std::int32_t kSmallestRead = 180;
constexpr double kReadAt = 225.0;
// Once a page is known to be specked, a speck beside a letter goes too (dots of letters and
// periods are larger than a speck).
constexpr std::int32_t kRemovalRing = 2;

} // namespace

std::size_t SpeckAreaAt(std::int32_t dpi)
{
    const double scale = dpi > 0 ? double(dpi) / 300.0 : 1.0;
    return std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(10.0 * scale * scale)));
}

std::int32_t EstimateDpiFromTextHeight(std::int32_t textHeight)
{
    if (textHeight <= 0)
        return 300;
    const double dpi = 300.0 * double(textHeight) / kTextHeightAt300;
    // Rounded to the resolutions scanners use, kept within what recognition makes sense of.
    const std::int32_t rounded = static_cast<std::int32_t>(std::lround(dpi / 50.0) * 50);
    return std::clamp(rounded, 100, 1200);
}

ScanMeasures MeasureScan(const InkPlane &plane, std::int32_t dpi)
{
    ScanMeasures m;
    std::size_t ink = 0;
    for (auto v : plane.ink)
        ink += v;
    if (ink == 0)
        return m;
    m.medianChangesPerInk = double(MedianChanges3x3(plane)) / double(ink);
    const std::size_t speck = SpeckAreaAt(dpi);
    const std::int32_t ring
        = std::max(1, static_cast<std::int32_t>(std::lround(kSpeckRing * (dpi > 0 ? dpi : 300) / 300.0)));
    std::size_t specks = 0;
    std::vector<std::int32_t> heights;
    for (const InkBlob &b : FindBlobs(plane, speck, ring)) {
        specks += b.isolated;
        // Letters: taller than a speck, not rules or pictures.
        if (b.area >= 4 * speck && b.height >= 6 && b.height <= 400 && b.width <= 3 * b.height)
            heights.push_back(b.height);
    }
    m.specksPerMegapixel = double(specks) * 1e6 / double(plane.ink.size());
    if (!heights.empty()) {
        std::nth_element(heights.begin(), heights.begin() + std::ptrdiff_t(heights.size() / 2), heights.end());
        m.textHeight = heights[heights.size() / 2];
    }
    return m;
}

ScanCleanup ChooseCleanup(const ScanMeasures &m, std::int32_t dpi)
{
    ScanCleanup c;
    c.smooth = m.medianChangesPerInk > kNoisyMedianChanges && m.specksPerMegapixel > kNoisySpecksPerMegapixel;
    c.removeSpecks = !c.smooth && m.specksPerMegapixel > kSpeckyPerMegapixel;
    c.speckArea = SpeckAreaAt(dpi);
    return c;
}

double UpscaleFactor(std::int32_t dpi)
{
    return dpi > 0 && dpi < kSmallestRead ? kReadAt / double(dpi) : 1.0;
}

std::size_t ApplyCleanup(InkPlane &plane, const ScanCleanup &c)
{
    return c.removeSpecks ? RemoveSpecks(plane, c.speckArea, kRemovalRing) : 0;
}
