#pragma once
// PageDib: imaging's own bitmap, standing in for a device-independent bitmap. Width, height,
// 1 or 8 bits per pixel, rows padded to a multiple of 4 bytes, a colour table and the
// resolution in dots per inch.
//
// Rows are always kept top-down in memory (ScanLine(0) is the top row of the picture as it is
// meant to be seen), so a widget can wrap Bits() in a QImage (Format_Mono or Format_Indexed8,
// bytesPerLine = RowPitch(), colour table = ColorTable()) without copying. The colour entries
// are 0xAARRGGBB values, the layout of QRgb.

#include "image_limits.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class PageDib {
public:
    /// A bitmap of width x height pixels. colours 2 gives 1 bit per pixel, 256 gives 8 bits
    /// per pixel; the colour table starts all black and the pixels are not initialised.
    /// Throws tiff_except for another colour count or a size beyond kMaxPixels.
    PageDib(std::uint32_t width, std::uint32_t height, int colours);
    PageDib(const PageDib &other);
    PageDib &operator=(const PageDib &) = delete;
    ~PageDib();

    /// Row pitch for a width and bit depth: ((width x bits + 31) / 32) x 4.
    static std::size_t PitchFor(std::uint32_t width, int bitsPerPixel);

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    /// Bytes from one row to the next (a multiple of 4).
    std::size_t RowPitch() const { return m_pitch; }
    /// Bytes of pixel data: RowPitch() x Height().
    std::size_t SizeBytes() const { return m_pitch * m_height; }

    std::uint8_t *Bits() { return m_bits.get(); }
    const std::uint8_t *Bits() const { return m_bits.get(); }
    /// Row y counted from the top; y < Height().
    std::uint8_t *ScanLine(std::uint32_t y) { return m_bits.get() + y * m_pitch; }
    const std::uint8_t *ScanLine(std::uint32_t y) const { return m_bits.get() + y * m_pitch; }

    /// 2 or 256.
    int NumColors() const { return static_cast<int>(m_colours.size()); }
    /// Colour entries as 0xAARRGGBB (alpha always 0xFF).
    std::span<const std::uint32_t> ColorTable() const { return m_colours; }
    void SetColor(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    /// Entry i becomes red = green = blue = i (256-colour bitmaps only).
    void SetGrayPalette();

    /// Resolution in dots per inch; 0 when the file gives none.
    std::int32_t XDpi = 0;
    std::int32_t YDpi = 0;

private:
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    int m_bitsPerPixel = 8;
    std::size_t m_pitch = 0;
    std::vector<std::uint32_t> m_colours;
    std::unique_ptr<std::uint8_t[]> m_bits;
};
