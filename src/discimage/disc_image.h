#pragma once
// DiscImage: a disc image file read in place, without mounting: its volume label and the files on
// it. A UDF disc (UDF only, or a UDF/ISO 9660 bridge, which blkid and a mount take as UDF) is read
// through its UDF file system, any other as ISO 9660 (with Joliet and Rock Ridge names where
// present). Every size and place read from
// the image is checked against the image before it is used, so a damaged or hostile image gives
// a DiscImageError, never a read outside it, an unbounded allocation or a loop.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class UdfVolume;

class DiscImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DiscImage {
public:
    /// Largest directory read from an image (a CD's directories are a few sectors).
    static constexpr std::uint32_t kMaxDirectoryBytes = 4u << 20;
    /// Deepest path looked up.
    static constexpr std::size_t kMaxDepth = 32;

    /// Opens the image at `path`. Throws DiscImageError naming the file when it is not a regular
    /// file or neither a UDF nor an ISO 9660 image.
    static std::unique_ptr<DiscImage> Open(const std::string &path);
    ~DiscImage();
    DiscImage(const DiscImage &) = delete;
    DiscImage &operator=(const DiscImage &) = delete;

    const std::string &Path() const { return m_path; }
    /// The label a mounted disc would have (UTF-8, trailing blanks cut): of a UDF disc its logical
    /// volume identifier, of an ISO 9660 disc its volume identifier.
    const std::string &Label() const { return m_label; }

    struct Entry {
        std::string name; ///< as shown: UDF, Rock Ridge or Joliet name, else the ISO name without ";1"
        bool directory = false;
        std::uint64_t size = 0;
    };
    /// The entries of directory `dir` ("" or "/" for the root), names compared without regard to
    /// letter case. None when there is no such directory. Entries whose names could step out of
    /// their directory ("..", names holding "/") are left out.
    std::optional<std::vector<Entry>> List(const std::string &dir) const;

    /// True when `path` names a file or a directory of the image.
    bool Has(const std::string &path) const;

    /// The bytes of file `path` inside the image (case-insensitive, "/"-separated; "." and ".."
    /// components are refused). None when there is no such file. Throws DiscImageError when the
    /// file is larger than `maxBytes` or lies outside the image, or the read fails.
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string &path, std::size_t maxBytes) const;

private:
    struct Node;
    explicit DiscImage(std::string path);
    std::optional<Node> Find(const std::string &path) const;
    std::vector<Node> ReadDirectory(const Node &dir) const;
    void CheckExtent(std::int32_t lsn, std::uint32_t size, const char *what) const;

    struct Handle;
    std::unique_ptr<Handle> m_iso;
    std::unique_ptr<UdfVolume> m_udf; // set for a UDF disc, which is then read only through it
    std::string m_path;
    std::string m_label;
    std::uint64_t m_imageBytes = 0;
};

/// The label of the UDF file system on `device` (a block device or a file), read as an image's
/// is: its logical volume identifier, UTF-8. None when it holds no UDF file system (or "" when
/// it holds one without a label).
std::optional<std::string> ReadUdfLabel(const std::string &device);

/// True when `name` ends in ".iso" (any letter case).
bool HasDiscImageSuffix(const std::string &name);

/// A path into a disc image: the image file and the path inside it.
struct DiscImagePath {
    std::string image;
    std::string inner;
};
/// Splits `path` at the first component that ends in ".iso" and is a regular file
/// ("/discs/MAG_1995.iso/MAG/95/0001.TIF" -> image "/discs/MAG_1995.iso", inner "MAG/95/0001.TIF").
/// None when no such component exists.
std::optional<DiscImagePath> SplitDiscImagePath(const std::string &path);
