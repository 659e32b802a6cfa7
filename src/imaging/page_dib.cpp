/*
 * Allocates, copies and colours the bitmap's storage. Size and colour count are checked before any
 * pixel memory is requested, because the pitch, the table length and the allocation follow from
 * them. Pixels start uninitialised, so the code that makes a bitmap has to fill it, row padding
 * included.
 */
#include "page_dib.h"

#include "tiff_except.h"

#include <algorithm>
#include <cstring>
#include <string>

std::size_t PageDib::PitchFor(std::uint32_t width, int bitsPerPixel)
{
    // Rounds the row's bits up to whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 = 2
    // words, 8 bytes.
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

PageDib::PageDib(std::uint32_t width, std::uint32_t height, int colours)
{
    if (colours != 2 && colours != 256)
        throw tiff_except("PageDib: " + std::to_string(colours) + " colours is neither 2 nor 256");
    if (width > kMaxDimension || height > kMaxDimension || static_cast<std::uint64_t>(width) * height > kMaxPixels)
        throw tiff_except("Bitmap of " + std::to_string(width) + " x " + std::to_string(height)
            + " pixels is beyond the limit of " + std::to_string(kMaxPixels) + " pixels");
    m_width = width;
    m_height = height;
    m_bitsPerPixel = colours == 2 ? 1 : 8;
    m_pitch = PitchFor(width, m_bitsPerPixel);
    m_colours.assign(static_cast<std::size_t>(colours), 0xFF000000u);
    // SizeBytes multiplies m_pitch by m_height, so both must be set by now.
    m_bits = std::make_unique_for_overwrite<std::uint8_t[]>(SizeBytes());
}

PageDib::PageDib(const PageDib &other)
    : XDpi(other.XDpi)
    , YDpi(other.YDpi)
    , m_width(other.m_width)
    , m_height(other.m_height)
    , m_bitsPerPixel(other.m_bitsPerPixel)
    , m_pitch(other.m_pitch)
    , m_colours(other.m_colours)
    , m_bits(std::make_unique_for_overwrite<std::uint8_t[]>(other.SizeBytes()))
{
    if (SizeBytes() != 0)
        std::memcpy(m_bits.get(), other.m_bits.get(), SizeBytes());
}

PageDib::~PageDib() = default;

// An index outside the table is ignored. Red 255, green 128, blue 0 is stored as 0xFFFF8000.
void PageDib::SetColor(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_colours.size())
        return;
    m_colours[static_cast<std::size_t>(index)]
        = 0xFF000000u | (std::uint32_t { red } << 16) | (std::uint32_t { green } << 8) | std::uint32_t { blue };
}

void PageDib::SetGrayPalette()
{
    // Entry 128 becomes 0xFF808080; a 2-colour table would get levels 0 and 1, both practically
    // black.
    for (std::size_t i = 0; i < m_colours.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(i);
        m_colours[i] = 0xFF000000u | (v << 16) | (v << 8) | v;
    }
}
