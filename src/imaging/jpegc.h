#pragma once
// jpegc: a small reader over libjpeg (6b interface) for grayscale page images. It opens one
// file, reports its size and resolution, and decodes it once, at full size, into a caller's
// 8-bit buffer. Every failure is thrown as tiff_except, like the TIFF reader's.
//
// libjpeg reports fatal errors through a hook that must not return. The hook jumps back to a
// context saved in this object; only plain C data lives in the frames it jumps over, and the
// exception is thrown after the jump, outside libjpeg.

#include "tiff_except.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class jpegc {
public:
    /// A closed reader.
    jpegc();
    /// A closed reader, then Open(name).
    explicit jpegc(const std::string &name);
    jpegc(const jpegc &) = delete;
    jpegc &operator=(const jpegc &) = delete;
    ~jpegc();

    /// Opens the file and reads its header: size, components and the JFIF resolution.
    void Open(const std::string &name);
    /// Image size from the header; 0 when nothing was opened.
    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }
    /// Decodes every row, row i to buffer + i x stride. Runs once per Open; afterwards the
    /// decoder and the file are released. The buffer must hold (height - 1) x stride + width
    /// bytes, and stride >= width.
    void ReadImage(std::span<std::uint8_t> buffer, std::size_t stride);

    /// After Open: a baseline (sequential, 8-bit, Huffman-coded) grayscale file, which a PDF
    /// reader's DCT filter decodes as it is.
    bool IsBaselineGray() const;

    /// Resolution in dots per inch, valid after Open: the JFIF densities, 300 without them.
    std::int32_t XDpi = 0;
    std::int32_t YDpi = 0;

    /// The decoder's memory limit, and the number of scans after which a progressive file is
    /// refused (as djpeg -maxscans does).
    static constexpr long kMaxMemory = 320L * 1024 * 1024;
    static constexpr int kMaxScans = 100;
    /// The decoding work allowed for one image, counted as scans x 8x8 blocks of the image: a
    /// progressive file may repeat costly scans within the scan limit. 24 Mi block scans take
    /// about 1.5 s here; the largest image allowed may still have 15 scans, a letter page at
    /// 300 dpi all 100.
    static constexpr std::uint64_t kMaxWork = 24ULL * 1024 * 1024;
    /// Lowers the work limit of this reader (tests); kMaxWork until then.
    void SetMaxWork(std::uint64_t blockScans) { m_maxWork = blockScans; }

    /// The libjpeg state (plain C data); public only so the C callbacks can name it.
    struct Decoder;

private:
    void Close();
    [[noreturn]] void Fail();

    std::unique_ptr<Decoder> m_cinfo;
    std::FILE *m_file = nullptr;
    std::optional<std::vector<std::uint8_t>> m_imageBytes; // a page file read from a disc image
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::uint64_t m_maxWork = kMaxWork;
};
