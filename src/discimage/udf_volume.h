#pragma once
// UdfVolume: the UDF file system of a disc image (a UDF-only disc, or the UDF side of a UDF/ISO
// 9660 bridge disc), opened and read sector by sector with libudf of libcdio. The file system's
// structures are walked here rather than by libudf's own directory reader, which trusts the
// image's lengths (a zero-length directory extent makes it read the rest of the image into a
// zero-byte buffer): every descriptor is checked (tag and checksum) and every place and length
// taken from the image is checked against the image and its partition before it is used.

#include "disc_image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UdfVolume {
public:
    /// Longest run of volume descriptors read (a disc's has 16 sectors).
    static constexpr std::uint32_t kMaxDescriptorSectors = 256;

    /// None when the image holds no UDF volume (no anchor at sector 256, where every UDF disc
    /// has one). Throws DiscImageError naming `path` when it holds one that cannot be read.
    static std::unique_ptr<UdfVolume> Open(const std::string &path, std::uint64_t imageBytes);
    ~UdfVolume();
    UdfVolume(const UdfVolume &) = delete;
    UdfVolume &operator=(const UdfVolume &) = delete;

    /// The logical volume identifier, what blkid and udev report as the label: UTF-8, trailing
    /// blanks cut.
    const std::string &Label() const { return m_label; }

    /// As DiscImage's: names compared without regard to letter case; hidden and deleted entries
    /// are left out (as a mounted UDF disc shows them), and so are names that could step out of
    /// their directory.
    std::optional<std::vector<DiscImage::Entry>> List(const std::string &dir) const;
    bool Has(const std::string &path) const;
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string &path, std::size_t maxBytes) const;

private:
    struct File;
    struct Child;
    struct Handle;
    UdfVolume(std::string path, std::uint64_t imageBytes);
    void ReadVolumeDescriptors();
    void ReadBlocks(std::uint64_t sector, std::uint64_t count, std::uint8_t *out, const std::string &what) const;
    void ReadPartitionBlocks(
        std::uint64_t block, std::uint64_t count, std::uint8_t *out, const std::string &what) const;
    File ReadFileEntry(std::uint32_t block, const std::string &what) const;
    std::vector<std::uint8_t> ReadContents(const File &file, std::uint64_t maxBytes, const std::string &what) const;
    std::vector<Child> ReadDirectory(const File &dir, const std::string &what) const;
    std::optional<File> Find(const std::string &path) const;
    [[noreturn]] void Fail(const std::string &what) const;

    std::unique_ptr<Handle> m_udf;
    std::string m_path;
    std::uint64_t m_imageSectors = 0;
    std::uint64_t m_partitionStart = 0;
    std::uint64_t m_partitionBlocks = 0;
    std::uint32_t m_rootBlock = 0;
    std::string m_label;
};
