#include "udf_volume.h"

#include "disc_image_paths.h"
#include "udf_fields.h"

#include <cdio/udf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>

using disc_image_paths::Components;
using disc_image_paths::SafeName;
using disc_image_paths::SameName;
using namespace udf;

struct UdfVolume::Handle {
    udf_t *udf = nullptr;
    ~Handle()
    {
        if (udf)
            udf_close(udf);
    }
};

// What a File Entry says of a file: its kind, its length and where its bytes are.
struct UdfVolume::File {
    struct Extent {
        std::uint32_t block = 0; // in the partition
        std::uint32_t bytes = 0;
        bool recorded = true; // an extent allocated but not recorded reads as zeros
    };
    bool directory = false;
    bool regular = false;
    std::uint64_t size = 0;
    bool embedded = false; // the bytes lie in the entry itself
    std::vector<std::uint8_t> inEntry;
    std::vector<Extent> extents;
};

// A directory entry (File Identifier Descriptor): the shown name and where its File Entry is.
struct UdfVolume::Child {
    std::string name;
    std::uint32_t entryBlock = 0;
};

namespace {
constexpr std::uint64_t kBlock = UDF_BLOCKSIZE;
constexpr std::uint64_t kAnchorSector = 256;

// A descriptor tag: its identifier, and the checksum of its 16 bytes (one of them the checksum).
bool TagIs(const Fields &d, std::uint16_t id)
{
    if (d.Size() < tag::kSize || d.U16(tag::kIdentifier) != id)
        return false;
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < tag::kSize; ++i) {
        if (i != tag::kChecksum)
            sum = static_cast<std::uint8_t>(sum + d.U8(i));
    }
    return sum == d.U8(tag::kChecksum);
}

void AppendUtf8(std::string &out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// An OSTA compressed Unicode string: a first byte 8 (Latin-1 follows) or 16 (UCS-2, big-endian)
// and the characters. Anything else gives "" (and so a name that is never taken).
std::string DecodeCs0(std::span<const std::uint8_t> p)
{
    std::string out;
    const std::size_t n = p.size();
    if (n == 0)
        return out;
    if (p[0] == 8) {
        for (std::size_t i = 1; i < n; ++i)
            AppendUtf8(out, p[i]);
    } else if (p[0] == 16) {
        for (std::size_t i = 1; i + 1 < n; i += 2) {
            std::uint32_t c = static_cast<std::uint32_t>(p[i] << 8 | p[i + 1]);
            if (c >= 0xD800 && c < 0xDC00 && i + 3 < n) {
                const std::uint32_t low = static_cast<std::uint32_t>(p[i + 2] << 8 | p[i + 3]);
                if (low >= 0xDC00 && low < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            AppendUtf8(out, c >= 0xD800 && c < 0xE000 ? 0xFFFD : c);
        }
    }
    return out;
}

// A fixed-size field holding a compressed string whose used length is in the field's last byte.
std::string DecodeDString(std::span<const std::uint8_t> field)
{
    const std::size_t used = std::min<std::size_t>(field.back(), field.size() - 1);
    std::string text = DecodeCs0(field.first(used));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// What the start and the end of an image say before libudf is given it.
enum class Anchor { None, Damaged, Found };

// The sequence of volume descriptors an anchor points to: its length in sectors.
std::uint64_t SequenceSectors(const Fields &anchorDescriptor)
{
    return (static_cast<std::uint64_t>(anchorDescriptor.U32(anchor::kSequenceLength)) + kBlock - 1) / kBlock;
}

// An anchor at sector 256, looked at first because libudf reads as many sectors as the anchor
// says in search of the primary volume descriptor. An image ending in a Nero footer counts as
// none: libcdio would open it as a Nero image first and parse that.
Anchor PeekAnchor(const std::string &path, std::uint64_t bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Anchor::None;
    std::array<std::uint8_t, kBlock> anchor {};
    std::array<char, 12> tail {};
    const bool read = ::pread(fd, anchor.data(), anchor.size(), static_cast<off_t>(kAnchorSector * kBlock))
            == static_cast<ssize_t>(anchor.size())
        && ::pread(fd, tail.data(), tail.size(), static_cast<off_t>(bytes - tail.size()))
            == static_cast<ssize_t>(tail.size());
    ::close(fd);
    const Fields fields(anchor, path);
    if (!read || std::memcmp(tail.data(), "NER5", 4) == 0 || std::memcmp(tail.data() + 4, "NERO", 4) == 0
        || !TagIs(fields, TAGID_ANCHOR))
        return Anchor::None;
    const std::uint64_t sectors = SequenceSectors(fields);
    return sectors == 0 || sectors > UdfVolume::kMaxDescriptorSectors ? Anchor::Damaged : Anchor::Found;
}

// Where the entries of an ICB begin, and the fields a File Entry and an Extended File Entry
// keep at different places.
struct EntryLayout {
    std::size_t lengthOfExtendedAttributes;
    std::size_t lengthOfAllocationDescriptors;
    std::size_t extendedAttributes;
};
constexpr EntryLayout kFileEntry { 168, 172, 176 };
constexpr EntryLayout kExtendedFileEntry { 208, 212, 216 };

// Why the partition map that the file set names cannot be read here; none when it can.
std::optional<std::string> UnsupportedPartition(const Fields &lvd, std::uint16_t reference)
{
    // The partition maps follow the descriptor's fixed part, as many as it says within the
    // table's length, each a type and a length byte first.
    using namespace logical_volume;
    const std::size_t tableEnd = kMaps + std::min<std::size_t>(lvd.U32(kMapTableLength), kBlock - kMaps);
    const std::uint32_t maps = lvd.U32(kMapCount);
    std::size_t at = kMaps;
    for (std::uint32_t i = 0; i < maps && at + 2 <= tableEnd && lvd.U8(at + partition_map::kLength) >= 2; ++i) {
        const std::uint8_t type = lvd.U8(at + partition_map::kType);
        if (i == reference) {
            // A physical partition (type 1) is read as it lies, and so is a sparable one (its
            // spared blocks are a drive's affair, an image has them in place); the blocks of a
            // virtual (written-once) or a metadata partition are mapped through a table of the
            // file system's own, which is not read here.
            if (type == 1)
                return std::nullopt;
            // A type 2 map names its kind in an entity identifier.
            const auto named = [&](const char *name) {
                const std::size_t length = std::strlen(name);
                const std::size_t nameAt = at + partition_map::kEntityName;
                return type == 2 && nameAt + length <= tableEnd
                    && std::memcmp(lvd.Bytes(nameAt, length).data(), name, length) == 0;
            };
            if (named("*UDF Sparable Partition"))
                return std::nullopt;
            const char *kind = named("*UDF Virtual Partition") ? "virtual (written-once)"
                : named("*UDF Metadata Partition")             ? "metadata"
                                                               : "unknown";
            return std::string("UDF ") + kind + " partitions are not supported";
        }
        at += lvd.U8(at + partition_map::kLength);
    }
    // No map named: the file set lies in the one partition there is.
    return std::nullopt;
}
} // namespace

UdfVolume::UdfVolume(std::string path, std::uint64_t imageBytes)
    : m_udf(std::make_unique<Handle>())
    , m_path(std::move(path))
    , m_imageSectors(imageBytes / kBlock)
{
}

UdfVolume::~UdfVolume() = default;

void UdfVolume::Fail(const std::string &what) const
{
    throw DiscImageError(m_path + ": " + what);
}

std::unique_ptr<UdfVolume> UdfVolume::Open(const std::string &path, std::uint64_t imageBytes)
{
    if (imageBytes < (kAnchorSector + 1) * kBlock)
        return nullptr;
    const Anchor anchor = PeekAnchor(path, imageBytes);
    if (anchor == Anchor::None)
        return nullptr;
    std::unique_ptr<UdfVolume> volume(new UdfVolume(path, imageBytes));
    if (anchor == Anchor::Damaged)
        volume->Fail("the UDF volume descriptors are damaged");
    // libudf looks for the anchor at sector 256 and the primary volume descriptor it points to.
    volume->m_udf->udf = udf_open(path.c_str());
    if (!volume->m_udf->udf)
        return nullptr;
    volume->ReadVolumeDescriptors();
    return volume;
}

void UdfVolume::ReadBlocks(std::uint64_t sector, std::uint64_t count, std::uint8_t *out, const std::string &what) const
{
    if (sector > m_imageSectors || count > m_imageSectors - sector
        || sector + count > static_cast<std::uint64_t>(std::numeric_limits<lsn_t>::max()))
        Fail(what + " lies outside the image (truncated or damaged)");
    if (count == 0)
        return;
    if (udf_read_sectors(m_udf->udf, out, static_cast<lsn_t>(sector), static_cast<long>(count)) != DRIVER_OP_SUCCESS)
        Fail(what + " cannot be read");
}

void UdfVolume::ReadPartitionBlocks(
    std::uint64_t block, std::uint64_t count, std::uint8_t *out, const std::string &what) const
{
    if (block > m_partitionBlocks || count > m_partitionBlocks - block)
        Fail(what + " lies outside the image's partition (damaged)");
    ReadBlocks(m_partitionStart + block, count, out, what);
}

void UdfVolume::ReadVolumeDescriptors()
{
    std::vector<std::uint8_t> block(kBlock);
    const Fields d(block, m_path);
    ReadBlocks(kAnchorSector, 1, block.data(), "the UDF anchor");
    if (!TagIs(d, TAGID_ANCHOR))
        Fail("the UDF anchor is damaged");
    const std::uint64_t sequenceSectors = SequenceSectors(d);
    const std::uint64_t sequenceStart = d.U32(anchor::kSequenceLocation);
    if (sequenceSectors == 0 || sequenceSectors > kMaxDescriptorSectors)
        Fail("the UDF volume descriptors are damaged");
    std::string logicalVolumeId;
    bool havePartition = false;
    bool haveLogicalVolume = false;
    std::uint64_t fileSetBlock = 0;
    for (std::uint64_t i = 0; i < sequenceSectors; ++i) {
        ReadBlocks(sequenceStart + i, 1, block.data(), "the UDF volume descriptors");
        if (TagIs(d, TAGID_TERM))
            break;
        if (TagIs(d, TAGID_PARTITION) && !havePartition) {
            havePartition = true;
            m_partitionStart = d.U32(partition::kStart);
            m_partitionBlocks = d.U32(partition::kLength);
        } else if (TagIs(d, TAGID_LOGVOL) && !haveLogicalVolume) {
            const std::uint32_t blockSize = d.U32(logical_volume::kBlockSize);
            if (blockSize != kBlock)
                Fail("UDF logical blocks of " + std::to_string(blockSize) + " bytes are not supported");
            haveLogicalVolume = true;
            logicalVolumeId = DecodeDString(d.Bytes(logical_volume::kIdentifier, logical_volume::kIdentifierSize));
            fileSetBlock = d.U32(logical_volume::kFileSetBlock);
            if (const auto why = UnsupportedPartition(d, d.U16(logical_volume::kFileSetPartition)))
                Fail(*why);
        }
    }
    if (!havePartition || !haveLogicalVolume)
        Fail("the UDF volume has no partition or no logical volume (damaged)");
    if (m_partitionStart > m_imageSectors)
        Fail("the UDF partition lies outside the image (truncated or damaged)");
    // A partition said to run past the end of the image is read as far as the image goes.
    m_partitionBlocks = std::min(m_partitionBlocks, m_imageSectors - m_partitionStart);
    // What blkid, and so udev's by-label names, give as the label; nothing when it is empty
    // (the volume identifier is not used in its place there either).
    m_label = logicalVolumeId;

    ReadPartitionBlocks(fileSetBlock, 1, block.data(), "the UDF file set descriptor");
    if (!TagIs(d, TAGID_FSD))
        Fail("the UDF file set descriptor is damaged");
    m_rootBlock = d.U32(file_set::kRootBlock);
    if (!ReadFileEntry(m_rootBlock, "the root directory").directory)
        Fail("the UDF root is not a directory (damaged)");
}

UdfVolume::File UdfVolume::ReadFileEntry(std::uint32_t block, const std::string &what) const
{
    std::vector<std::uint8_t> entry(kBlock);
    ReadPartitionBlocks(block, 1, entry.data(), what);
    const Fields e(entry, m_path);
    const bool extended = TagIs(e, TAGID_EFE);
    if (!extended && !TagIs(e, TAGID_FILE_ENTRY))
        Fail("the entry of " + what + " is damaged");
    const std::uint16_t strategy = e.U16(file_entry::kStrategy);
    if (strategy != ICBTAG_STRATEGY_TYPE_4)
        Fail(what + ": UDF strategy " + std::to_string(strategy) + " is not supported");
    File file;
    const std::uint8_t type = e.U8(file_entry::kFileType);
    file.directory = type == ICBTAG_FILE_TYPE_DIRECTORY;
    file.regular = type == ICBTAG_FILE_TYPE_REGULAR;
    file.size = e.U64(file_entry::kInformationLength);
    const EntryLayout &layout = extended ? kExtendedFileEntry : kFileEntry;
    const std::uint64_t eaLength = e.U32(layout.lengthOfExtendedAttributes);
    const std::uint64_t adLength = e.U32(layout.lengthOfAllocationDescriptors);
    if (layout.extendedAttributes + eaLength + adLength > kBlock)
        Fail("the entry of " + what + " is damaged (its descriptors overrun it)");
    const Fields ad = e.From(layout.extendedAttributes + static_cast<std::size_t>(eaLength));
    const std::uint16_t adKind = e.U16(file_entry::kFlags) & ICBTAG_FLAG_AD_MASK;
    switch (adKind) {
    case ICBTAG_FLAG_AD_IN_ICB: {
        if (file.size > adLength)
            Fail("the entry of " + what + " is damaged (longer than its entry)");
        file.embedded = true;
        const auto bytes = ad.Bytes(0, static_cast<std::size_t>(file.size));
        file.inEntry.assign(bytes.begin(), bytes.end());
        return file;
    }
    case ICBTAG_FLAG_AD_SHORT:
    case ICBTAG_FLAG_AD_LONG: {
        const std::size_t step = adKind == ICBTAG_FLAG_AD_SHORT ? 8 : 16;
        for (std::size_t at = 0; at + step <= adLength; at += step) {
            const std::uint32_t length = ad.U32(at + allocation::kLength);
            const std::uint32_t bytes = length & 0x3FFFFFFFu;
            const std::uint32_t extentType = length >> 30;
            if (bytes == 0)
                break; // the descriptors end here
            if (extentType == 3)
                Fail(what + ": continued UDF allocation descriptors are not supported");
            // A long_ad's partition is the only one there is.
            file.extents.push_back({ ad.U32(at + allocation::kBlock), bytes, extentType == 0 });
        }
        return file;
    }
    default:
        Fail(what + ": extended UDF allocation descriptors are not supported");
    }
}

std::vector<std::uint8_t> UdfVolume::ReadContents(
    const File &file, std::uint64_t maxBytes, const std::string &what) const
{
    if (file.size > maxBytes)
        Fail(what + " is larger than " + std::to_string(maxBytes) + " bytes");
    if (file.embedded)
        return file.inEntry;
    std::uint64_t recorded = 0;
    for (const File::Extent &x : file.extents)
        recorded += x.bytes;
    if (recorded < file.size)
        Fail(what + " is shorter than its size (damaged)");
    // Whole blocks are read straight into the result, so it is made a whole number of blocks.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((file.size + kBlock - 1) / kBlock * kBlock));
    std::uint64_t at = 0;
    for (const File::Extent &x : file.extents) {
        if (at >= file.size)
            break;
        const std::uint64_t take = std::min<std::uint64_t>(x.bytes, file.size - at);
        const std::uint64_t blocks = (take + kBlock - 1) / kBlock;
        if (!x.recorded) {
            at += take; // already zeros
        } else if (at % kBlock == 0) {
            ReadPartitionBlocks(x.block, blocks, bytes.data() + at, what);
            at += take;
        } else {
            // Only a damaged file has an extent that ends inside a block before its last one.
            std::vector<std::uint8_t> part(static_cast<std::size_t>(blocks * kBlock));
            ReadPartitionBlocks(x.block, blocks, part.data(), what);
            std::copy_n(part.begin(), take, bytes.begin() + static_cast<std::ptrdiff_t>(at));
            at += take;
        }
    }
    bytes.resize(static_cast<std::size_t>(file.size));
    return bytes;
}

std::vector<UdfVolume::Child> UdfVolume::ReadDirectory(const File &dir, const std::string &what) const
{
    if (dir.size > DiscImage::kMaxDirectoryBytes)
        Fail("directory " + what + " is too large (damaged image)");
    const std::vector<std::uint8_t> data = ReadContents(dir, DiscImage::kMaxDirectoryBytes, "directory " + what);
    std::vector<Child> children;
    // File Identifier Descriptors one after the other, each padded to 4 bytes.
    const Fields all(data, m_path);
    std::size_t at = 0;
    while (at + file_id::kFixedSize <= data.size()) {
        const Fields f = all.From(at);
        if (!TagIs(f, TAGID_FID))
            Fail("directory " + what + " is damaged");
        const std::size_t nameLength = f.U8(file_id::kNameLength);
        const std::size_t useLength = f.U16(file_id::kUseLength);
        const std::size_t length = file_id::kFixedSize + useLength + nameLength;
        if (length > data.size() - at)
            Fail("directory " + what + " is damaged (an entry overruns it)");
        at += (length + 3) / 4 * 4;
        if (f.U8(file_id::kCharacteristics) & (UDF_FILE_PARENT | UDF_FILE_DELETED | UDF_FILE_HIDDEN))
            continue;
        std::string name = DecodeCs0(f.Bytes(file_id::kFixedSize + useLength, nameLength));
        if (SafeName(name))
            children.push_back({ std::move(name), f.U32(file_id::kEntryBlock) });
    }
    return children;
}

std::optional<UdfVolume::File> UdfVolume::Find(const std::string &path) const
{
    const auto parts = Components(path);
    if (!parts || parts->size() > DiscImage::kMaxDepth)
        return std::nullopt;
    File node = ReadFileEntry(m_rootBlock, "the root directory");
    std::string walked = "/";
    // One directory read a component: an entry that points back at an ancestor cannot make this
    // loop, since the path's length bounds the walk.
    for (const std::string &part : *parts) {
        if (!node.directory)
            return std::nullopt;
        const std::vector<Child> children = ReadDirectory(node, walked);
        const auto child
            = std::find_if(children.begin(), children.end(), [&](const Child &c) { return SameName(c.name, part); });
        if (child == children.end())
            return std::nullopt;
        walked += (walked.size() > 1 ? "/" : "") + child->name;
        node = ReadFileEntry(child->entryBlock, walked);
    }
    return node;
}

std::optional<std::vector<DiscImage::Entry>> UdfVolume::List(const std::string &dir) const
{
    const auto node = Find(dir);
    if (!node || !node->directory)
        return std::nullopt;
    std::vector<DiscImage::Entry> entries;
    for (const Child &child : ReadDirectory(*node, dir.empty() ? "/" : dir)) {
        // An entry whose own descriptor is damaged, or that is neither file nor directory (a
        // link, a device), is left out: nothing could be read through it.
        try {
            const File file = ReadFileEntry(child.entryBlock, child.name);
            if (file.directory || file.regular)
                entries.push_back({ child.name, file.directory, file.size });
        } catch (const DiscImageError &) {
        }
    }
    return entries;
}

bool UdfVolume::Has(const std::string &path) const
{
    const auto node = Find(path);
    return node && (node->directory || node->regular);
}

std::optional<std::vector<std::uint8_t>> UdfVolume::ReadFile(const std::string &path, std::size_t maxBytes) const
{
    const auto node = Find(path);
    if (!node || !node->regular)
        return std::nullopt;
    return ReadContents(*node, maxBytes, path);
}

std::optional<std::string> ReadUdfLabel(const std::string &device)
{
    // The anchor, then the volume descriptors it points to, each read by itself: a mounted
    // disc's device, read by hand as the label of a mounted ISO 9660 disc is.
    const int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> label;
    struct stat st { };
    std::array<std::uint8_t, kBlock> d {};
    const auto read = [&](std::uint64_t sector) {
        return ::pread(fd, d.data(), d.size(), static_cast<off_t>(sector * kBlock)) == static_cast<ssize_t>(d.size());
    };
    const Fields fields(d, device);
    if (::fstat(fd, &st) == 0 && (S_ISBLK(st.st_mode) || S_ISREG(st.st_mode)) && read(kAnchorSector)
        && TagIs(fields, TAGID_ANCHOR)) {
        const std::uint64_t sectors
            = std::min<std::uint64_t>(SequenceSectors(fields), UdfVolume::kMaxDescriptorSectors);
        const std::uint64_t start = fields.U32(anchor::kSequenceLocation);
        for (std::uint64_t i = 0; i < sectors && read(start + i) && !TagIs(fields, TAGID_TERM); ++i) {
            if (TagIs(fields, TAGID_LOGVOL)) {
                label = DecodeDString(fields.Bytes(logical_volume::kIdentifier, logical_volume::kIdentifierSize));
                break;
            }
        }
    }
    ::close(fd);
    return label;
}
