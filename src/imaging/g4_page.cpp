/*
 * Passes on a TIFF page's Group 4 data undecoded when its header describes a one-bit, one-sample
 * image of acceptable size. The header is tested first, then the strip is requested, and the page
 * is filled last, so a caller gets a complete page or none.
 */
#include "g4_page.h"

#include "image_limits.h"
#include "tiffc.h"

std::optional<G4Page> ReadG4Page(const std::string &name)
{
    try {
        tiffc tiff;
        tiff.Open(name);
        constexpr std::uint16_t kWhiteIsZero = 0;
        constexpr std::uint16_t kBlackIsZero = 1;
        const std::uint16_t photometric = tiff.GetPhotometric();
        const std::uint64_t width = tiff.GetImageWidth();
        const std::uint64_t height = tiff.GetImageLength();
        // Zero sides are refused here, and the pixel count is compared only once both sides are
        // within kMaxDimension.
        if (tiff.GetBitsPerSample() != 1 || tiff.GetSamplesPerPixel() != 1
            || (photometric != kWhiteIsZero && photometric != kBlackIsZero) || width == 0 || height == 0
            || width > kMaxDimension || height > kMaxDimension || width * height > kMaxPixels)
            return std::nullopt;
        std::optional<std::vector<std::uint8_t>> data = tiff.ReadG4Strip();
        if (!data)
            return std::nullopt;
        G4Page page;
        page.width = static_cast<std::uint32_t>(width);
        page.height = static_cast<std::uint32_t>(height);
        const std::uint16_t unit = tiff.GetResolutionUnit();
        // The resolution unit applies to both axes, so it is read once and used for each
        // conversion.
        page.xDpi = TiffDpi(tiff.GetXResolution(), unit);
        page.yDpi = TiffDpi(tiff.GetYResolution(), unit);
        page.blackIsZero = photometric == kBlackIsZero;
        page.data = std::move(*data);
        return page;
    } catch (const tiff_except &) {
        return std::nullopt;
    }
}
