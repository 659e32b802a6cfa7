#pragma once
// Little-endian integers and LEB128 varints of the binary files we write: appending them, and a
// bounds-checked cursor over bytes it does not own. Every read checks what is left first and
// reports a shortfall by returning false, so a damaged file can never be read past its end.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void AppendU32(std::string &out, std::uint32_t value);
void AppendU64(std::string &out, std::uint64_t value);
void AppendVarint(std::string &out, std::uint64_t value);
/// Signed values as zigzag varints (small magnitudes stay short either way).
void AppendSignedVarint(std::string &out, std::int64_t value);

std::uint32_t ReadU32At(std::string_view bytes, std::size_t offset);
std::uint64_t ReadU64At(std::string_view bytes, std::size_t offset);

/// A copyable read position over a byte view.
class ByteCursor {
public:
    ByteCursor() = default;
    explicit ByteCursor(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    explicit ByteCursor(std::span<const std::uint8_t> bytes)
        : m_bytes(reinterpret_cast<const char *>(bytes.data()), bytes.size())
    {
    }
    std::size_t Offset() const { return m_offset; }
    std::size_t Left() const { return m_bytes.size() - m_offset; }
    bool AtEnd() const { return m_offset == m_bytes.size(); }
    /// Moves to `offset` from the start; false (and no move) past the end.
    bool Seek(std::size_t offset);

    bool U8(std::uint8_t &value);
    bool U16(std::uint16_t &value);
    bool U32(std::uint32_t &value);
    bool U64(std::uint64_t &value);
    /// At most 10 bytes; false for a varint that runs past the end or beyond 64 bits.
    bool Varint(std::uint64_t &value);
    bool SignedVarint(std::int64_t &value);
    bool Bytes(std::size_t count, std::string_view &out);

private:
    std::string_view m_bytes;
    std::size_t m_offset = 0;
};
