/*
 * Builds and reads integers with shifts, so the format does not depend on the host's byte order.
 * The cursor's fixed-width reads test Left() before touching a byte and move the offset only on
 * success, while ReadU32At and ReadU64At leave that test to their caller. Varints are read byte by
 * byte through U8.
 */
#include "byte_cursor.h"

void AppendU32(std::string &out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xffu);
}

void AppendU64(std::string &out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xffu);
}

void AppendVarint(std::string &out, std::uint64_t value)
{
    while (value >= 0x80) {
        // Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes
        // AC 02.
        out += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

void AppendSignedVarint(std::string &out, std::int64_t value)
{
    const auto u = static_cast<std::uint64_t>(value);
    // Zigzag: -3 becomes 5 and 2 becomes 4. The shift is done unsigned so that it cannot overflow.
    AppendVarint(out, (u << 1) ^ (value < 0 ? ~std::uint64_t(0) : 0));
}

std::uint32_t ReadU32At(std::string_view bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return v;
}

std::uint64_t ReadU64At(std::string_view bytes, std::size_t offset)
{
    return std::uint64_t(ReadU32At(bytes, offset)) | std::uint64_t(ReadU32At(bytes, offset + 4)) << 32;
}

bool ByteCursor::U8(std::uint8_t &value)
{
    if (Left() < 1)
        return false;
    value = static_cast<std::uint8_t>(m_bytes[m_offset++]);
    return true;
}

bool ByteCursor::Seek(std::size_t offset)
{
    if (offset > m_bytes.size())
        return false;
    m_offset = offset;
    return true;
}

bool ByteCursor::U16(std::uint16_t &value)
{
    if (Left() < 2)
        return false;
    value = static_cast<std::uint16_t>(
        static_cast<unsigned char>(m_bytes[m_offset]) | static_cast<unsigned char>(m_bytes[m_offset + 1]) << 8);
    m_offset += 2;
    return true;
}

bool ByteCursor::U32(std::uint32_t &value)
{
    if (Left() < 4)
        return false;
    value = ReadU32At(m_bytes, m_offset);
    m_offset += 4;
    return true;
}

bool ByteCursor::U64(std::uint64_t &value)
{
    if (Left() < 8)
        return false;
    value = ReadU64At(m_bytes, m_offset);
    m_offset += 8;
    return true;
}

bool ByteCursor::Varint(std::uint64_t &value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        std::uint8_t b = 0;
        if (!U8(b))
            return false;
        // The tenth byte has room for bit 63 alone, so 2 or more, a continuation bit included, is
        // refused.
        if (shift == 63 && b > 1)
            return false;
        value |= std::uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

bool ByteCursor::SignedVarint(std::int64_t &value)
{
    std::uint64_t u = 0;
    if (!Varint(u))
        return false;
    // Undoes the zigzag: for 5, 2 xor all ones gives -3.
    value = static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
    return true;
}

bool ByteCursor::Bytes(std::size_t count, std::string_view &out)
{
    if (Left() < count)
        return false;
    // A view into the cursor's bytes, not a copy: it is valid only as long as they are.
    out = m_bytes.substr(m_offset, count);
    m_offset += count;
    return true;
}
