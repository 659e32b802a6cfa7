/*
 * Draws synthetic pages and writes them as TIFF or JPEG files, along with two kinds of file that
 * cannot be shown. The picture is a pure function of the spec and a pixel position, so both
 * formats get the same page and a test can ask for any pixel without reading a file. The writers
 * only fill in a fixture description and pass it on.
 */
#include "test_pages.h"

#include "page_fixtures.h"

#include <tiffio.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

// Shapes are tested from the outside in, and the first match decides. All measures scale with the
// page: at 2550 x 3300 the margin is 127, the frame 12, the block 425 and the line pitch 30.
bool TestPageIsBlack(const TestPageSpec &spec, std::int32_t x, std::int32_t y)
{
    const std::int32_t w = spec.width;
    const std::int32_t h = spec.height;
    const std::int32_t margin = w / 20;
    // At least 1, since pages under 200 wide would otherwise lose the frame.
    const std::int32_t frame = std::max(w / 200, 1);
    // Frame just inside the margin.
    const bool insideOuter = x >= margin && x < w - margin && y >= margin && y < h - margin;
    const bool insideInner
        = x >= margin + frame && x < w - margin - frame && y >= margin + frame && y < h - margin - frame;
    if (insideOuter && !insideInner)
        return true;
    const std::int32_t left = margin + 3 * frame;
    const std::int32_t right = w - margin - 3 * frame;
    const std::int32_t top = margin + 3 * frame;
    // A solid block in the top-left corner: tells the top from the bottom and left from right.
    const std::int32_t block = w / 6;
    if (x >= left && x < left + block && y >= top && y < top + block)
        return true;
    // Heading bar right of the block.
    const std::int32_t barHeight = block / 3;
    if (x >= left + block + 2 * frame && x < right && y >= top && y < top + barHeight)
        return true;
    // Three columns of text lines below.
    const std::int32_t textTop = top + block + 4 * frame;
    const std::int32_t bottom = h - margin - 3 * frame;
    // Must follow the block and the bar, which lie above textTop and would be cut off by this
    // test.
    if (y < textTop || y >= bottom || x < left || x >= right)
        return false;
    const std::int32_t columnWidth = (right - left) / 3;
    const std::int32_t gutter = std::max(columnWidth / 12, 1);
    if ((x - left) % columnWidth >= columnWidth - gutter)
        return false;
    const std::int32_t linePitch = std::max(h / 110, 3);
    const std::int32_t line = (y - textTop) / linePitch;
    // Ink fills the upper six tenths of each line, 18 of 30 rows.
    if ((y - textTop) % linePitch >= linePitch * 6 / 10)
        return false;
    // Ragged line ends and word gaps, different on every line.
    const std::int32_t inColumn = (x - left) % columnWidth;
    const std::int32_t lineLength = columnWidth - gutter - ((line * 37) % (columnWidth / 4 + 1));
    if (inColumn >= lineLength)
        return false;
    const std::int32_t wordPitch = std::max(linePitch * 4, 8);
    // Words repeat every 120 pixels with a gap of 15, and each line shifts the pattern by 13 so
    // that the gaps do not line up.
    return (inColumn + line * 13) % wordPitch < wordPitch - linePitch / 2;
}

void WriteTestPage(const std::string &path, const TestPageSpec &spec)
{
    TiffFixture desc = BilevelFixture(
        static_cast<std::uint32_t>(spec.width), static_cast<std::uint32_t>(spec.height),
        [&](std::uint32_t x, std::uint32_t y) {
            return TestPageIsBlack(spec, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        },
        PHOTOMETRIC_MINISWHITE);
    desc.compression = spec.compression;
    desc.xResolution = desc.yResolution = spec.dpi;
    desc.resolutionUnit = RESUNIT_INCH;
    WriteTiff(path, desc);
}

void WriteEightBitTiff(const std::string &path, std::int32_t width, std::int32_t height)
{
    TiffFixture desc;
    desc.width = static_cast<std::uint32_t>(width);
    desc.height = static_cast<std::uint32_t>(height);
    desc.bitsPerSample = 8;
    desc.photometric = PHOTOMETRIC_MINISBLACK;
    // One byte per pixel, all mid gray. The file is a readable TIFF, so it fails only where
    // bilevel data is required.
    desc.bits.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 128);
    WriteTiff(path, desc);
}

void WriteTestJpeg(const std::string &path, const TestPageSpec &spec)
{
    JpegFixture desc;
    desc.width = spec.width;
    desc.height = spec.height;
    desc.quality = 90;
    // libjpeg's defaults: an aspect ratio, no resolution.
    desc.densityUnit = 0;
    desc.xDensity = desc.yDensity = 1;
    desc.pixels.resize(static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.height));
    for (std::int32_t y = 0; y < spec.height; ++y)
        for (std::int32_t x = 0; x < spec.width; ++x)
            desc.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(spec.width)
                + static_cast<std::size_t>(x)]
                = TestPageIsBlack(spec, x, y) ? 0 : 255;
    WriteJpeg(path, desc);
}

void WriteNotAnImage(const std::string &path)
{
    // Binary mode keeps the newline as written on Windows too.
    std::ofstream out(path, std::ios::binary);
    out << "This is a text file, not a page image.\n";
    // Streams do not throw by default; without this check a file that could not be opened would
    // pass for a missing one in the tests.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
