#pragma once
// Small page images written in code with libtiff and libjpeg, and a temporary directory to put
// them in. Pictures are given as rows of text: 'X' (or '#') is black, anything else white.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// A bilevel picture: one string per row, all of the same length.
using Picture = std::vector<std::string>;

struct TiffFixture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// Bits as stored, 8 pixels a byte, most significant first, rows of (width + 7) / 8 bytes.
    std::vector<std::uint8_t> bits;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t compression = 1;
    std::optional<std::uint16_t> photometric = 0;
    std::optional<std::uint32_t> rowsPerStrip;
    std::optional<float> xResolution;
    std::optional<float> yResolution;
    std::optional<std::uint16_t> resolutionUnit;
};

/// The fixture of a picture stored with the given photometric (0: white is 0, 1: black is 0).
TiffFixture BilevelFixture(const Picture &picture, std::uint16_t photometric = 0);

/// Writes the TIFF; fails the test (ADD_FAILURE) when libtiff refuses.
void WriteTiff(const std::filesystem::path &path, const TiffFixture &desc);
/// Writes a TIFF whose directory claims the given size and compression and whose one strip is
/// `strip` as raw (undecoded) bytes.
void WriteRawTiff(const std::filesystem::path &path, std::uint32_t width, std::uint32_t height,
    std::uint16_t compression, const std::vector<std::uint8_t> &strip, std::uint16_t bitsPerSample = 1);

struct JpegFixture {
    int width = 8;
    int height = 8;
    int components = 1; // 1 gray, 3 colour
    /// Pixel (x, y) of component c; the default is a gradient.
    std::vector<std::uint8_t> pixels;
    bool jfif = true;
    std::uint8_t densityUnit = 1;
    std::uint16_t xDensity = 300;
    std::uint16_t yDensity = 300;
    bool progressive = false;
    /// A progressive script of 128 scans (every coefficient alone, in two bit planes).
    bool manyScans = false;
    int quality = 95;
};

void WriteJpeg(const std::filesystem::path &path, const JpegFixture &desc);
/// The bytes of a file.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path &path);
void WriteBytes(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes);

/// A fresh directory under the system's temporary directory, removed on destruction.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    ~TempDir();
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }
    const std::filesystem::path &Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Number of open file descriptors of this process.
int OpenFileCount();

/// The text of the tiff_except that `f` throws, or "(nothing thrown)".
std::string ThrownText(const std::function<void()> &f);
