/*
 * Turns an entry number of a key index into a parsed record. The first use reads the section's
 * place and count from the master file; after that an entry is a four-byte offset into the records
 * section, where a record is one text line. Each step has two forms: one seeks in the shared
 * master file, the other reads the mapped bytes and leaves the position alone, for use by several
 * threads.
 */
#include "index_file.h"

#include "master_file.h"
#include "rec.h"

#include <cstring>

namespace {
const char *SectionName(IndexKind kind)
{
    switch (kind) {
    case IndexKind::Author:
        return "author index";
    case IndexKind::CallSign:
        return "call-sign index";
    case IndexKind::Date:
        return "date index";
    case IndexKind::Word:
        return "word index";
    }
    // Reached only by a value outside the enum.
    return "index";
}
} // namespace

void IndexFile::Load()
{
    if (m_loaded)
        return;
    m_master.EnsureOpen();
    switch (m_kind) {
    case IndexKind::Author:
        m_sectionOffset = m_master.AuthorIndexOffset();
        break;
    case IndexKind::CallSign:
        m_sectionOffset = m_master.CallSignIndexOffset();
        break;
    case IndexKind::Date:
        m_sectionOffset = m_master.DateIndexOffset();
        break;
    case IndexKind::Word:
        m_sectionOffset = m_master.WordIndexOffset();
        break;
    }
    m_master.SeekSection(SectionName(m_kind), m_sectionOffset, 4);
    m_count = m_master.ReadCount(SectionName(m_kind), 4);
    // Set last, so that a throw above leaves the index unloaded and the next call tries again.
    m_loaded = true;
}

std::int32_t IndexFile::Count()
{
    Load();
    return m_count;
}

std::int32_t IndexFile::RecordOffset(std::int32_t i)
{
    Load();
    // The count takes the first 4 bytes: with the section at 1000, entry 3 is at 1000 + 4 + 12 =
    // 1016.
    const std::int64_t at = m_sectionOffset + 4 + 4 * std::int64_t(i);
    if (i < 0 || i >= m_count)
        m_master.FormatError(SectionName(m_kind), at, "entry " + std::to_string(i) + " outside the index");
    // Load returns early once loaded, so it does not ensure an open file here.
    m_master.EnsureOpen();
    m_master.Seek(at);
    return m_master.ReadInt(SectionName(m_kind));
}

std::int32_t IndexFile::RecordOffsetAt(std::int32_t i) const
{
    // Load checked that Count() entries fit in the file.
    return LittleEndianInt32(m_master.Bytes().data() + m_sectionOffset + 4 + 4 * std::int64_t(i));
}

bool IndexFile::ReadRecord(std::int32_t i, Rec &rec)
{
    return ReadRecordAt(m_master, RecordOffset(i), rec);
}

namespace {
// The record line at `offset` (its line end cut); throws dbxmsg when the offset lies outside
// the records section.
std::string_view RecordLine(const MasterFile &master, std::int32_t offset, bool &hadLineEnd)
{
    const std::int64_t records = master.RecordsOffset();
    const std::int64_t at = records + offset;
    if (records < 0 || offset < 0 || at >= master.Size())
        master.FormatError("records section", at, "record offset " + std::to_string(offset) + " outside the file");
    // Straight from the mapped bytes: one line, never split however long.
    const char *begin = reinterpret_cast<const char *>(master.Bytes().data()) + at;
    // A last line without a line end runs to the end of the file.
    const auto available = static_cast<std::size_t>(master.Size() - at);
    const void *lf = std::memchr(begin, '\n', available);
    hadLineEnd = lf != nullptr;
    return { begin, lf ? static_cast<std::size_t>(static_cast<const char *>(lf) - begin) : available };
}
} // namespace

bool ReadRecordAt(MasterFile &master, std::int32_t offset, Rec &rec)
{
    master.EnsureOpen();
    bool lineEnd = false;
    const std::string_view line = RecordLine(master, offset, lineEnd);
    // Leaves the position after the line: records at 500, offset 20 and 30 bytes plus line end
    // give 551.
    master.Seek(master.RecordsOffset() + offset + static_cast<std::int64_t>(line.size()) + (lineEnd ? 1 : 0));
    const bool parsed = rec.Parse(offset, line);
    // Asked after parsing, since a vanished page reads as zeros and only sets a flag.
    master.CheckNotFaulted("Read");
    return parsed;
}

bool ParseRecordAt(const MasterFile &master, std::int32_t offset, Rec &rec)
{
    bool lineEnd = false;
    const bool parsed = rec.Parse(offset, RecordLine(master, offset, lineEnd));
    master.CheckNotFaulted("Read");
    return parsed;
}
