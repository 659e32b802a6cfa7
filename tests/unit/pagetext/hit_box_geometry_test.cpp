// Hit boxes land where the display bitmap shows their words: for every rotation and fit mode
// the box computed for a word covers exactly the black pixels page::Resample makes of it.

#include "hit_box_geometry.h"
#include "page.h"
#include "page_fixtures.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 400;
const WordBox kWord { 60, 200, 60, 40 };

/// The bounding box of the black pixels of a top-down 8-bit buffer; empty when none.
WordBox BlackBounds(const std::vector<std::uint8_t> &pixels, int width, int height)
{
    int l = width, t = height, r = -1, b = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[static_cast<std::size_t>(y * width + x)] < 128) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    if (r < 0)
        return {};
    return { l, t, r - l + 1, b - t + 1 };
}

void ExpectWithinOnePixel(const WordBox &inner, const WordBox &outer)
{
    EXPECT_LE(outer.x - 1, inner.x);
    EXPECT_LE(outer.y - 1, inner.y);
    EXPECT_GE(outer.x + outer.width + 1, inner.x + inner.width);
    EXPECT_GE(outer.y + outer.height + 1, inner.y + inner.height);
}

} // namespace

TEST(HitBoxGeometry, BoxCoversTheWordAtEveryFitModeAndRotation)
{
    Picture picture(kHeight, std::string(kWidth, '.'));
    for (int y = kWord.y; y < kWord.y + kWord.height; ++y)
        for (int x = kWord.x; x < kWord.x + kWord.width; ++x)
            picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'X';
    TempDir dir;
    WriteTiff(dir.File("page.TIF"), BilevelFixture(picture));
    page p(dir.File("page.TIF"));
    p.ZoomWidth = 450;

    struct Fit {
        const char *name;
        std::int32_t mode;
        std::int32_t clientW;
        std::int32_t clientH;
    };
    const Fit fits[] = {
        { "window, taller client", FitWindow, 200, 500 },
        { "window, wider client", FitWindow, 500, 200 },
        { "width", FitWidth, 123, 100 },
        { "height", FitHeight, 100, 517 },
        { "actual size", ActualSize, 10, 10 },
        { "zoom in", Zoom, 10, 10 },
    };
    for (const Fit &fit : fits)
        for (std::int32_t rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE(std::string(fit.name) + ", rotation " + std::to_string(rotation));
            std::int32_t w = 0, h = 0;
            p.ComputeDisplaySize(fit.clientW, fit.clientH, fit.mode, &w, &h);
            if (rotation % 2)
                std::swap(w, h);
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            p.Resample(w, h, static_cast<std::size_t>(w), pixels, rotation);
            const WordBox shown = BlackBounds(pixels, w, h);
            ASSERT_GT(shown.width, 0);
            const WordBox box = HitBoxOnBitmap(kWord, kWidth, kHeight, w, h, rotation);
            ExpectWithinOnePixel(shown, box);
            ExpectWithinOnePixel(box, shown);
        }
}

TEST(HitBoxGeometry, QuarterTurnsPutThePageTopWhereTheRotationSays)
{
    // The page's top-left quarter, on a bitmap of the same scale.
    const WordBox corner { 0, 0, 150, 200 };
    EXPECT_EQ(HitBoxOnBitmap(corner, 300, 400, 300, 400, 0), (WordBox { 0, 0, 150, 200 }));
    // Counter-clockwise: the top edge goes to the left, its left end to the bottom.
    EXPECT_EQ(HitBoxOnBitmap(corner, 300, 400, 400, 300, 1), (WordBox { 0, 150, 200, 150 }));
    EXPECT_EQ(HitBoxOnBitmap(corner, 300, 400, 300, 400, 2), (WordBox { 150, 200, 150, 200 }));
    EXPECT_EQ(HitBoxOnBitmap(corner, 300, 400, 400, 300, 3), (WordBox { 200, 0, 200, 150 }));
    // Cut to the bitmap, and an empty image gives an empty box.
    EXPECT_EQ(HitBoxOnBitmap({ 250, 350, 100, 100 }, 300, 400, 300, 400, 0), (WordBox { 250, 350, 50, 50 }));
    EXPECT_EQ(HitBoxOnBitmap(corner, 0, 0, 300, 400, 0).width, 0);
}

TEST(HitBoxGeometry, ABitmapRectangleGoesBackToTheImageBoxItCameFrom)
{
    constexpr std::int32_t kW = 2550, kH = 3300;
    const WordBox word { 400, 1200, 310, 52 };
    for (std::int32_t rotation = 0; rotation < 4; ++rotation) {
        for (const double scale : { 0.19, 0.5, 1.0 }) {
            const bool turned = rotation % 2 == 1;
            const auto bw = static_cast<std::int32_t>((turned ? kH : kW) * scale);
            const auto bh = static_cast<std::int32_t>((turned ? kW : kH) * scale);
            const WordBox onBitmap = HitBoxOnBitmap(word, kW, kH, bw, bh, rotation);
            const WordBox back = BitmapBoxOnImage(onBitmap, kW, kH, bw, bh, rotation);
            // Back within the pixels one bitmap pixel covers, on every side.
            const double slack = 1 / scale + 1;
            SCOPED_TRACE(testing::Message() << "rotation " << rotation << ", scale " << scale);
            EXPECT_NEAR(back.x, word.x, slack);
            EXPECT_NEAR(back.y, word.y, slack);
            EXPECT_NEAR(back.x + back.width, word.x + word.width, slack);
            EXPECT_NEAR(back.y + back.height, word.y + word.height, slack);
        }
    }
}
