#pragma once
// A page's compressed data taken from its file as it is, for output that can carry CCITT and
// JPEG data itself (a PDF file): no decoding, so printing such a page costs reading it. A
// bilevel TIFF's Group 4 strip, or a grayscale baseline JPEG.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct G4Page {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// As the page object states them (0 when the file gives none).
    std::int32_t xDpi = 0;
    std::int32_t yDpi = 0;
    /// The file stores black as 0 (MinIsBlack): its "white" runs show black.
    bool blackIsZero = false;
    /// One Group 4 stream, most significant bit first.
    std::vector<std::uint8_t> data;
};

/// The page of TIFF file `name` when it can be passed on undecoded: a bilevel image within the
/// size limits, WhiteIsZero or MinIsBlack, one Group 4 strip (see tiffc::ReadG4Strip). None for
/// every other file, also one that cannot be opened: the page reader's own path then decodes
/// it, or reports why it cannot. Never throws.
std::optional<G4Page> ReadG4Page(const std::string &name);

struct DctPage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// As the JPEG reader states them (300 without JFIF densities).
    std::int32_t xDpi = 0;
    std::int32_t yDpi = 0;
    /// The whole JPEG file.
    std::vector<std::uint8_t> data;
};

/// JPEG file `name` when a PDF reader can take it as it is: a baseline grayscale JPEG whose
/// header the JPEG reader accepts (size limits included), no larger than its pixels would be
/// uncompressed plus 1 MiB. None for every other file.
std::optional<DctPage> ReadDctPage(const std::string &name);
