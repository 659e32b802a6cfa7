/*
 * Reads the header of a master file and gives the section readers checked access to the rest.
 * Opening includes reading the header, so the section offsets and names are set once an open
 * succeeds. The offsets are stored as read; SeekSection tests one against the file size when a
 * reader goes there.
 */
#include "master_file.h"

#include "text_line.h"
#include "xmsg.h"

#include <array>

namespace {
constexpr std::string_view kFormatIncorrect = ": Database file format incorrect";
}

void MasterFile::FormatError(std::string_view section, std::int64_t offset, std::string_view reason) const
{
    std::string text = Path();
    text += kFormatIncorrect;
    text += " (";
    text += section;
    text += " at byte ";
    text += std::to_string(offset);
    text += ": ";
    text += reason;
    text += ")";
    throw dbxmsg(text);
}

void MasterFile::SeekSection(std::string_view section, std::int64_t offset, std::int64_t minBytes)
{
    // Comparing with the bytes left, rather than adding to the offset, cannot overflow. In a file
    // of 100 bytes, offset 98 with 4 bytes wanted fails because only 2 are left.
    if (offset < 0 || offset > Size() || minBytes > Size() - offset)
        FormatError(section, offset, "offset outside the file of " + std::to_string(Size()) + " bytes");
    Seek(offset);
}

std::int32_t MasterFile::ReadInt(std::string_view section)
{
    std::int32_t value = 0;
    // Taken before the read, so that the error names where the integer starts.
    const std::int64_t at = Tell();
    if (!ReadInt32(value))
        FormatError(section, at, "truncated");
    return value;
}

std::int32_t MasterFile::ReadCount(std::string_view section, std::int64_t minEntryBytes, NegativeCount negative)
{
    const std::int64_t at = Tell();
    const std::int32_t count = ReadInt(section);
    if (count < 0 && negative == NegativeCount::ReadsNone)
        return 0;
    if (count < 0)
        FormatError(section, at, "negative count " + std::to_string(count));
    const std::int64_t rest = Size() - Tell();
    // Dividing the rest avoids multiplying an unchecked count. With 103 bytes left and 4-byte
    // entries, a count of 25 passes and 26 does not.
    if (minEntryBytes > 0 && static_cast<std::int64_t>(count) > rest / minEntryBytes)
        FormatError(section, at, "count " + std::to_string(count) + " passes the end of the file");
    return count;
}

std::string MasterFile::ReadLine(std::string_view section)
{
    return std::string(ReadLineView(section));
}

std::string_view MasterFile::ReadLineView(std::string_view section)
{
    const std::int64_t at = Tell();
    std::string_view line;
    if (!GetsView(line))
        FormatError(section, at, "text line missing");
    return line;
}

bool MasterFile::Open()
{
    DatabaseFile::Open();
    try {
        ReadHeader();
    } catch (...) {
        // A file that failed its header check must not look open to the next reader.
        Close();
        throw;
    }
    return true;
}

void MasterFile::ReadHeader()
{
    // Cleared first, so that a failed reopening does not keep the version of an earlier success.
    m_version = 0;

    // The first line: "VDB " and the version 1 or 2.
    std::string first;
    Gets(first);
    const bool magicOk = first.size() >= 4 && std::string_view(first).substr(0, 4) == "VDB ";
    const std::int64_t version = magicOk ? ParseLeadingInt(std::string_view(first).substr(4)) : 0;
    if (!magicOk || (version != 1 && version != 2))
        throw dbxmsg(Path() + std::string(kFormatIncorrect));
    m_version = static_cast<int>(version);

    std::array<std::byte, 2> reserved {};
    if (Read(reserved) != reserved.size())
        FormatError("header", Tell(), "truncated");
    m_reserved1 = static_cast<std::uint8_t>(reserved[0]);
    m_reserved2 = static_cast<std::uint8_t>(reserved[1]);
    // The order of these reads is the file layout: the reserved value, then eight section offsets
    // in the order in which BuildMasterFile patches them.
    m_reservedValue = ReadInt("header");
    m_contents = ReadInt("header");
    m_frequency = ReadInt("header");
    m_columns = ReadInt("header");
    m_records = ReadInt("header");
    m_authorIndex = ReadInt("header");
    m_callSignIndex = ReadInt("header");
    m_dateIndex = ReadInt("header");
    m_wordIndex = ReadInt("header");

    m_shortName = std::string(TrimLine(ReadLine("header names")));
    m_title = std::string(TrimLine(ReadLine("header names")));
    // A version 1 header has no publisher line; reading one would take bytes that belong to
    // whatever follows the header.
    m_publisher = m_version >= 2 ? std::string(TrimLine(ReadLine("header names"))) : std::string();
}
