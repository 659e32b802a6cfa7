#pragma once
// The UDF descriptor fields the disc image reader uses, by name, and a bounds-checked view of
// one descriptor's bytes to read them through. Internal to the disc image library.

#include "byte_cursor.h"
#include "disc_image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace udf {

// Where the fields this reader uses lie, in bytes from the start of their descriptor.
namespace tag {
constexpr std::size_t kIdentifier = 0;
constexpr std::size_t kChecksum = 4;
constexpr std::size_t kSize = 16;
} // namespace tag
namespace anchor {
constexpr std::size_t kSequenceLength = 16; // the main volume descriptor sequence: bytes
constexpr std::size_t kSequenceLocation = 20; // and its first sector
} // namespace anchor
namespace partition {
constexpr std::size_t kStart = 188;
constexpr std::size_t kLength = 192;
} // namespace partition
namespace logical_volume {
constexpr std::size_t kIdentifier = 84;
constexpr std::size_t kIdentifierSize = 128;
constexpr std::size_t kBlockSize = 212;
constexpr std::size_t kFileSetBlock = 252; // the file set descriptor's long_ad: its block
constexpr std::size_t kFileSetPartition = 256; // and the partition map it names
constexpr std::size_t kMapTableLength = 264;
constexpr std::size_t kMapCount = 268;
constexpr std::size_t kMaps = 440;
} // namespace logical_volume
namespace partition_map {
constexpr std::size_t kType = 0;
constexpr std::size_t kLength = 1;
constexpr std::size_t kEntityName = 5; // a type 2 map's entity identifier: flags, then the name
} // namespace partition_map
namespace file_set {
constexpr std::size_t kRootBlock = 404; // the root directory's ICB, a long_ad at 400: its block
} // namespace file_set
namespace file_entry {
constexpr std::size_t kStrategy = 20; // in the ICB tag at 16
constexpr std::size_t kFileType = 27;
constexpr std::size_t kFlags = 34;
constexpr std::size_t kInformationLength = 56;
} // namespace file_entry
namespace allocation {
constexpr std::size_t kLength = 0; // the extent's length, its type in the top two bits
constexpr std::size_t kBlock = 4; // both kinds name the block first
} // namespace allocation
namespace file_id {
constexpr std::size_t kCharacteristics = 18;
constexpr std::size_t kNameLength = 19;
constexpr std::size_t kEntryBlock = 24; // the entry's long_ad at 20: its block
constexpr std::size_t kUseLength = 36;
constexpr std::size_t kFixedSize = 38; // then the implementation use, then the name
} // namespace file_id

// The fields of a descriptor by offset, read through the byte cursor: a field that would lie
// past the bytes read is a damaged image, never a read past them.
class Fields {
public:
    Fields(std::span<const std::uint8_t> bytes, const std::string &path)
        : m_bytes(bytes)
        , m_path(&path)
    {
    }
    std::uint8_t U8(std::size_t at) const { return Read<std::uint8_t>(at, &ByteCursor::U8); }
    std::uint16_t U16(std::size_t at) const { return Read<std::uint16_t>(at, &ByteCursor::U16); }
    std::uint32_t U32(std::size_t at) const { return Read<std::uint32_t>(at, &ByteCursor::U32); }
    std::uint64_t U64(std::size_t at) const { return Read<std::uint64_t>(at, &ByteCursor::U64); }
    std::span<const std::uint8_t> Bytes(std::size_t at, std::size_t count) const
    {
        if (at > m_bytes.size() || count > m_bytes.size() - at)
            Overrun();
        return m_bytes.subspan(at, count);
    }
    /// The fields of the descriptor that begins `at` bytes in.
    Fields From(std::size_t at) const { return { Bytes(at, m_bytes.size() - std::min(at, m_bytes.size())), *m_path }; }
    std::size_t Size() const { return m_bytes.size(); }

private:
    template <class T> T Read(std::size_t at, bool (ByteCursor::*read)(T &)) const
    {
        ByteCursor cursor(m_bytes);
        T value {};
        if (!cursor.Seek(at) || !(cursor.*read)(value))
            Overrun();
        return value;
    }
    [[noreturn]] void Overrun() const
    {
        throw DiscImageError(*m_path + ": a UDF descriptor is shorter than its fields (damaged)");
    }
    std::span<const std::uint8_t> m_bytes;
    const std::string *m_path;
};

} // namespace udf
