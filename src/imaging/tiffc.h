#pragma once
// tiffc: a thin reader over libtiff for bilevel page images. It opens one file, decodes the
// whole image into memory at once and hands out scan lines and tag values. Every failure is
// thrown as tiff_except.
//
// Only the codecs page images use are decoded: none, PackBits, CCITT modified Huffman (RLE,
// RLE/W), CCITT Group 3 and Group 4, ThunderScan and NeXT. A file using any other compression
// opens, and fails in ReadImage with libtiff's "not configured" text.

#include "tiff_except.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct tiff TIFF;

/// The text of the last error libtiff reported on this thread: "(module) message", or empty.
const std::string &TiffErrorText();

/// Dots per inch from a resolution tag's value and its unit (3: centimetre): trunc(value), and
/// trunc(trunc(value) x 2.54) for centimetres. A value no sane scan has (negative, not a
/// number, beyond a million) counts as "none": 0.
std::int32_t TiffDpi(float value, std::uint16_t unit);

class tiffc {
public:
    /// A closed reader. Installs the error handler that fills TiffErrorText.
    tiffc();
    tiffc(const tiffc &) = delete;
    tiffc &operator=(const tiffc &) = delete;
    ~tiffc();

    /// Closes any open file, then opens `name` and caches its tags. An empty name leaves the
    /// reader closed without error.
    void Open(const std::string &name);

    bool IsOpen() const { return m_tif != nullptr; }

    std::uint16_t GetBitsPerSample() const;
    std::uint16_t GetSamplesPerPixel() const;
    std::uint32_t GetImageWidth() const;
    std::uint32_t GetImageLength() const;
    std::uint32_t GetRowsPerStrip() const;
    std::uint16_t GetCompression() const;
    /// Read from the file at each call; 2 (inch) when absent.
    std::uint16_t GetResolutionUnit() const;
    /// Read from the file at each call; 0 when absent.
    float GetXResolution() const;
    float GetYResolution() const;
    /// Read from the file at each call; 0 (WhiteIsZero) when absent.
    std::uint16_t GetPhotometric() const;

    /// Decodes the whole image into one contiguous top-down raster of ScanlineSize() bytes a row.
    void ReadImage();
    /// Bytes per decoded row, as libtiff computes them.
    std::uint32_t ScanlineSize() const;
    /// Row `row` of the decoded image; 0 <= row < GetImageLength() (not checked).
    const std::uint8_t *GetScanLine(std::uint32_t row) const;

    /// The image's compressed data exactly as a PDF reader's CCITT decoder takes it, without
    /// decoding it: when the image is one strip of Group 4 (no uncompressed mode) whose bytes
    /// are all in the file, with their bits put in the usual order (most significant first)
    /// when the file stores them the other way round. None for anything else.
    std::optional<std::vector<std::uint8_t>> ReadG4Strip();

private:
    struct TiffCloser {
        void operator()(TIFF *tif) const;
    };
    struct RasterFree {
        void operator()(std::uint8_t *raster) const;
    };

    void RequireOpen(const char *methodName) const;
    void Close();
    void CacheTags();

    // Declared first, so destroyed after the TIFF that reads from it.
    std::optional<std::vector<std::uint8_t>> m_imageBytes; // a page file read from a disc image
    std::unique_ptr<TIFF, TiffCloser> m_tif;
    std::uint16_t m_bitsPerSample = 1;
    std::uint16_t m_samplesPerPixel = 1;
    std::uint32_t m_imageLength = 0;
    std::uint32_t m_imageWidth = 0;
    std::uint32_t m_rowsPerStrip = 0;
    std::uint16_t m_planarConfig = 1;
    std::uint16_t m_compression = 1;
    std::unique_ptr<std::uint8_t, RasterFree> m_image; // _TIFFmalloc'ed raster
    std::uint32_t m_scanlineSize = 0;
};
