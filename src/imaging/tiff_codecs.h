#pragma once
// Page images use a handful of TIFF codecs. Every other codec libtiff was built with is
// replaced, process-wide, by a stand-in that decodes nothing, so that its tag parsing and
// decoding code cannot be reached from an untrusted file.

#include <cstdint>

/// True for the compressions page images use: none, CCITT RLE, CCITT RLE/W, Group 3, Group 4,
/// PackBits, ThunderScan, NeXT.
bool IsPageCodec(std::uint16_t compression);

/// Installs the stand-ins once (later calls do nothing). tiffc calls it on construction.
void RestrictTiffCodecs();
