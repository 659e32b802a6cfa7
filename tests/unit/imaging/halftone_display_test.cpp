// Halftone pictures shown reduced: no moiré at the sizes pages are shown at, and text beside
// them as sharp as the area filter alone makes it.

#include "area_reduce.h"
#include "halftone_map.h"
#include "halftone_screen.h"
#include "image_fixtures.h"
#include "page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::uint32_t kSide = 1200;

// A smooth picture: a ramp from nearly white to nearly black across, a slower swell down.
double Darkness(std::uint32_t x, std::uint32_t y)
{
    return 0.03 + 0.9 * x / kSide + 0.04 * std::sin(y * 0.006);
}

struct Page {
    std::uint32_t width = kSide, height = kSide;
    std::vector<std::uint8_t> white; // 255 white, 0 black, one byte a pixel
};

Page ScreenedPicture(const HalftoneScreen &screen)
{
    Page p;
    p.white.resize(std::size_t { p.width } * p.height);
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = 0; x < p.width; ++x)
            p.white[std::size_t { y } * p.width + x] = screen.IsBlack(x, y, Darkness(x, y)) ? 0 : 255;
    return p;
}

// The local average the display is judged against: the page's own pixels under a Gaussian of
// one screen period, which leaves the tone and nothing of the dots.
std::vector<double> LocalAverage(const Page &p, double sigma)
{
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> taps(static_cast<std::size_t>(2 * radius + 1));
    double total = 0;
    for (int k = -radius; k <= radius; ++k)
        total += taps[static_cast<std::size_t>(k + radius)] = std::exp(-0.5 * k * k / (sigma * sigma));
    for (double &t : taps)
        t /= total;
    const auto at = [](std::int64_t v, std::uint32_t n) {
        return static_cast<std::size_t>(std::clamp<std::int64_t>(v, 0, n - 1));
    };
    std::vector<double> across(p.white.size()), result(p.white.size());
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = 0; x < p.width; ++x) {
            double s = 0;
            for (int k = -radius; k <= radius; ++k)
                s += taps[static_cast<std::size_t>(k + radius)]
                    * p.white[std::size_t { y } * p.width + at(std::int64_t { x } + k, p.width)];
            across[std::size_t { y } * p.width + x] = s;
        }
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = 0; x < p.width; ++x) {
            double s = 0;
            for (int k = -radius; k <= radius; ++k)
                s += taps[static_cast<std::size_t>(k + radius)]
                    * across[at(std::int64_t { y } + k, p.height) * p.width + x];
            result[std::size_t { y } * p.width + x] = s;
        }
    return result;
}

struct Deviation {
    double mean = 0;
    double worst = 0;
};

// The display against the local average over each output pixel: the page under the Gaussian,
// averaged over the pixels the output pixel covers, away from the page's edges.
Deviation Measure(const PageDib &dib, const std::vector<double> &average, std::uint32_t margin)
{
    Deviation d;
    std::size_t n = 0;
    const double sx = double(kSide) / dib.Width(), sy = double(kSide) / dib.Height();
    for (std::uint32_t oy = 0; oy < dib.Height(); ++oy)
        for (std::uint32_t ox = 0; ox < dib.Width(); ++ox) {
            const auto x0 = static_cast<std::uint32_t>(std::lround(ox * sx)),
                       x1 = static_cast<std::uint32_t>(std::lround((ox + 1) * sx));
            const auto y0 = static_cast<std::uint32_t>(std::lround(oy * sy)),
                       y1 = static_cast<std::uint32_t>(std::lround((oy + 1) * sy));
            if (x0 < margin || y0 < margin || x1 > kSide - margin || y1 > kSide - margin)
                continue;
            double want = 0;
            for (std::uint32_t y = y0; y < y1; ++y)
                for (std::uint32_t x = x0; x < x1; ++x)
                    want += average[std::size_t { y } * kSide + x];
            want /= double(x1 - x0) * (y1 - y0);
            const double off = std::abs(dib.ScanLine(oy)[ox] - want);
            d.mean += off;
            d.worst = std::max(d.worst, off);
            ++n;
        }
    d.mean /= double(n);
    return d;
}

// Reductions a page is shown at: fit width on clients from 2560 down to 640 pixels for a
// page 2550 wide, and fit window on clients from 2160 down to 480 pixels tall for one 3300
// tall (the ratios, applied to the smaller test page).
const double kRatios[]
    = { 1.0, 1.13, 1.33, 1.5, 1.72, 1.99, 2.13, 2.55, 3.06, 3.19, 3.56, 3.98, 4.58, 5.26, 6.1, 6.88 };

} // namespace

struct ScreenCase {
    double lpi, degrees;
};

TEST(HalftoneDisplay, ScreensReduceWithoutMoireAtEveryFitRatio)
{
    TempDir dir;
    for (const ScreenCase &sc : { ScreenCase { 85, 45 }, ScreenCase { 85, 0 }, ScreenCase { 100, 15 },
             ScreenCase { 120, 45 }, ScreenCase { 133, 45 }, ScreenCase { 133, 75 } }) {
        const HalftoneScreen screen { sc.lpi, sc.degrees, 300 };
        const Page picture = ScreenedPicture(screen);
        WriteTiff(dir / "p.tif", BilevelFixture(kSide, kSide, [&](std::uint32_t x, std::uint32_t y) {
            return picture.white[std::size_t { y } * kSide + x] == 0;
        }));
        const std::vector<double> average = LocalAverage(picture, screen.Period());
        page pg;
        pg.Gray = true;
        pg.Load((dir / "p.tif").string());
        for (const double ratio : kRatios) {
            const auto w = static_cast<std::int32_t>(kSide / ratio);
            if (w >= static_cast<std::int32_t>(kSide))
                continue;
            const auto dib = pg.MakeDisplayBitmap(w, -w, 0);
            const Deviation d = Measure(*dib, average, 48);
            EXPECT_LE(d.mean, 4.0) << sc.lpi << " lpi at " << sc.degrees << " degrees, ratio " << ratio;
            EXPECT_LE(d.worst, 16.0) << sc.lpi << " lpi at " << sc.degrees << " degrees, ratio " << ratio;
        }
    }
}

// Text beside a picture: the picture's tiles are smoothed, the text's are not. The text shows
// as it does with no picture beside it, and its strokes keep their contrast (the paper's level
// less the darkest tenth of the text's pixels) against the scale-to-gray image reduced by area
// alone, as every page was shown before pictures were smoothed.
TEST(HalftoneDisplay, TextBesideAPictureKeepsItsStrokeContrast)
{
    constexpr std::uint32_t kText = 560, kGap = 40;
    const HalftoneScreen screen { 133, 45, 300 };
    // Lines of glyph-like strokes: stems 3 pixels wide and 22 tall, every third with a bar.
    const auto isText = [](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t line = y % 42, glyph = x % 9, word = x % 60;
        if (line < 8 || line >= 30 || word >= 50)
            return false;
        const bool stem = glyph < 3;
        const bool bar = (x / 9) % 3 == 0 && glyph < 8 && line < 11;
        return stem || bar;
    };
    const auto withPicture = [&](std::uint32_t x, std::uint32_t y) {
        return x < kText ? isText(x, y) : x >= kText + kGap && screen.IsBlack(x, y, Darkness(x, y));
    };
    const auto textOnly = [&](std::uint32_t x, std::uint32_t y) { return x < kText && isText(x, y); };
    TempDir dir;
    WriteTiff(dir / "both.tif", BilevelFixture(kSide, kSide, withPicture));
    WriteTiff(dir / "text.tif", BilevelFixture(kSide, kSide, textOnly));
    page both, text;
    both.Gray = text.Gray = true;
    both.Load((dir / "both.tif").string());
    text.Load((dir / "text.tif").string());
    const auto contrast = [](std::vector<double> levels) {
        std::sort(levels.begin(), levels.end());
        const std::size_t tenth = std::max<std::size_t>(1, levels.size() / 10);
        double dark = 0;
        for (std::size_t i = 0; i < tenth; ++i)
            dark += levels[i];
        return 255 - dark / double(tenth);
    };
    for (const double ratio : kRatios) {
        const auto w = static_cast<std::int32_t>(kSide / ratio);
        if (w >= static_cast<std::int32_t>(kSide))
            continue;
        SCOPED_TRACE("ratio " + std::to_string(ratio));
        const auto shown = both.MakeDisplayBitmap(w, -w, 0);
        const auto alone = text.MakeDisplayBitmap(w, -w, 0);
        text.BuildGrayImage();
        const PageDib &gray = *text.GrayImage();
        const std::vector<std::uint8_t> plain
            = ReduceByArea(std::span<const std::uint8_t>(gray.Bits(), gray.SizeBytes()), kSide, kSide, gray.RowPitch(),
                static_cast<std::size_t>(w), static_cast<std::size_t>(w));
        std::vector<double> shownText, plainText;
        int worst = 0;
        for (std::int32_t oy = 0; oy < w; ++oy)
            for (std::int32_t ox = 0; ox < w; ++ox) {
                if ((ox + 1) * ratio > kText)
                    continue;
                const int level = shown->ScanLine(static_cast<std::uint32_t>(oy))[ox];
                worst = std::max(worst, std::abs(level - alone->ScanLine(static_cast<std::uint32_t>(oy))[ox]));
                shownText.push_back(level);
                plainText.push_back(plain[static_cast<std::size_t>(oy) * w + ox]);
            }
        EXPECT_EQ(worst, 0);
        EXPECT_GE(contrast(shownText), 0.95 * contrast(plainText));
    }
}
