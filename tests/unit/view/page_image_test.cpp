/*
 * Checks the copying of a rectangle of a gray bitmap into a QImage of opaque 32-bit pixels. The
 * tests share a maker of random bitmaps and work out each expected pixel from the bitmap's own
 * scan lines. Between them they cover the pixel values, the reuse of a buffer that is large
 * enough, and the refusal of bitmaps or rectangles that do not qualify.
 */
#include "page_image.h"

#include "page_dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// A gray bitmap of random levels whose rows are padded (53 pixels in rows of 56 bytes).
PageDib RandomGrayBitmap(std::uint32_t width, std::uint32_t height)
{
    PageDib dib(width, height, 256);
    dib.SetGrayPalette();
    // A fixed seed gives the same levels on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Drawn as int because the standard does not allow std::uint8_t as the type of this
    // distribution.
    std::uniform_int_distribution<int> level(0, 255);
    // Fills the padding too, so that code stepping by 53 instead of 56 bytes reads wrong levels.
    for (std::size_t i = 0; i < dib.SizeBytes(); ++i)
        dib.Bits()[i] = static_cast<std::uint8_t>(level(rng));
    return dib;
}

TEST(PageImage, VisiblePartIsTheGrayLevelsOfThatPartAsOpaquePixels)
{
    const PageDib dib = RandomGrayBitmap(53, 21);
    // Widths around the 16-pixel steps of the vector loop, at odd offsets, and the whole bitmap.
    const std::vector<ViewRect> parts { { 0, 0, 53, 21 }, { 0, 0, 1, 1 }, { 52, 20, 1, 1 }, { 1, 2, 15, 5 },
        { 3, 0, 16, 21 }, { 5, 7, 17, 3 }, { 2, 1, 33, 19 }, { 20, 4, 33, 17 } };
    for (const ViewRect &part : parts) {
        // Empty for each part, so the function has to create the image in the right size and
        // format itself.
        QImage buffer;
        ASSERT_TRUE(VisibleRgb32(dib, part, buffer)) << part.x << "," << part.y << " " << part.width;
        ASSERT_EQ(buffer.format(), QImage::Format_RGB32);
        ASSERT_EQ(buffer.size(), QSize(part.width, part.height));
        for (std::int32_t y = 0; y < part.height; ++y)
            for (std::int32_t x = 0; x < part.width; ++x) {
                const std::uint32_t g = dib.ScanLine(static_cast<std::uint32_t>(part.y + y))[part.x + x];
                // The level is repeated in red, green and blue below a full alpha byte: level 0x80
                // becomes 0xFF808080.
                ASSERT_EQ(buffer.pixel(x, y), 0xFF000000U | g << 16 | g << 8 | g)
                    << "part " << part.x << "," << part.y << " " << part.width << " x " << part.height << " at " << x
                    << "," << y;
            }
    }
}

TEST(PageImage, VisiblePartGoesToTheTopRowsOfALargerBufferKeptAsItIs)
{
    const PageDib dib = RandomGrayBitmap(53, 21);
    QImage buffer(60, 30, QImage::Format_RGB32);
    buffer.fill(Qt::red);
    // constBits does not detach the image, so the same address afterwards proves that the memory
    // was reused.
    const uchar *memory = buffer.constBits();
    ASSERT_TRUE(VisibleRgb32(dib, { 4, 9, 37, 12 }, buffer));
    EXPECT_EQ(buffer.constBits(), memory);
    EXPECT_EQ(buffer.size(), QSize(60, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            // The limits 20 and 52 only keep the lookup inside the bitmap for pixels beyond the
            // part, where red is expected and g is not used.
            const std::uint32_t g = dib.ScanLine(static_cast<std::uint32_t>(std::min(y + 9, 20)))[std::min(x + 4, 52)];
            const QRgb want = x < 37 && y < 12 ? 0xFF000000U | g << 16 | g << 8 | g : QColor(Qt::red).rgb();
            ASSERT_EQ(buffer.pixel(x, y), want) << x << "," << y;
        }
    // A buffer narrower than the part gets one of the part's size.
    QImage small(8, 40, QImage::Format_RGB32);
    // The 40 rows would do, but 8 columns are too few for 53, so the buffer is replaced.
    ASSERT_TRUE(VisibleRgb32(dib, { 0, 0, 53, 21 }, small));
    EXPECT_EQ(small.size(), QSize(53, 21));
}

TEST(PageImage, VisiblePartRefusesAnotherBitmapOrAPartOutsideIt)
{
    const PageDib gray = RandomGrayBitmap(53, 21);
    PageDib mono(53, 21, 2);
    PageDib palette(53, 21, 256); // all black entries: not a gray ramp
    QImage buffer(4, 4, QImage::Format_RGB32);
    buffer.fill(Qt::red);
    const QImage before = buffer;
    EXPECT_FALSE(VisibleRgb32(mono, { 0, 0, 8, 8 }, buffer));
    EXPECT_FALSE(VisibleRgb32(palette, { 0, 0, 8, 8 }, buffer));
    // Past the right edge (50 + 4 > 53), past the bottom (20 + 2 > 21), negative starts, and empty
    // width or height.
    for (const ViewRect &outside : std::vector<ViewRect> {
             { 50, 0, 4, 1 }, { 0, 20, 1, 2 }, { -1, 0, 2, 2 }, { 0, -1, 2, 2 }, { 0, 0, 0, 3 }, { 0, 0, 3, 0 } })
        EXPECT_FALSE(VisibleRgb32(gray, outside, buffer)) << outside.x << "," << outside.y;
    EXPECT_EQ(buffer, before);
}

} // namespace
