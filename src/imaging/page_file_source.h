#pragma once
// Page files that lie inside a disc image (an .iso file among the drives, read in place): their
// bytes are read from the image into memory, bounded, and the readers decode them from there
// (libtiff through its client I/O hooks, libjpeg through a memory stream). Page files on a
// file system are read as before.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct tiff TIFF;
typedef struct TIFFOpenOptions TIFFOpenOptions;

/// The largest page file read from a disc image.
inline constexpr std::size_t kMaxPageFileInImage = 256u << 20;

/// A page file looked for inside a disc image.
struct PageFileInImage {
    std::optional<std::vector<std::uint8_t>> bytes; ///< none: `reason` says why
    std::string reason; ///< "No such file or directory", or the image's error
};
/// Page file `name` when it lies inside a disc image ("/d/MAG_1995.iso/MAG/1.TIF"); none when
/// it does not lie inside one.
std::optional<PageFileInImage> ReadPageFileInDiscImage(const std::string &name);

/// Whether page file `name` exists when it lies inside a disc image (an image that cannot be
/// read has nothing); none when it does not lie inside one.
std::optional<bool> PageFileInDiscImageExists(const std::string &name);

/// A read-only TIFF over `bytes` (which must outlive it), opened with `options`; null on failure
/// (the library's error handler has the text).
TIFF *OpenTiffInMemory(const std::string &name, const std::vector<std::uint8_t> &bytes, TIFFOpenOptions *options);
