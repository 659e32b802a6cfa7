#pragma once
// MasterFile: one publication's database file. Opening it checks the first line ("VDB 1" or
// "VDB 2") and reads the header: the section directory and the publication's names.

#include "database_file.h"

#include <cstdint>
#include <string>
#include <string_view>

class MasterFile : public DatabaseFile {
public:
    using DatabaseFile::DatabaseFile;

    /// Opens the file and reads its header; throws dbxmsg when the first line is wrong or the
    /// header is cut short.
    bool Open() override;

    int Version() const { return m_version; }
    std::uint8_t Reserved1() const { return m_reserved1; }
    std::uint8_t Reserved2() const { return m_reserved2; }
    std::int32_t ReservedValue() const { return m_reservedValue; }

    std::int32_t ContentsOffset() const { return m_contents; }
    std::int32_t FrequencyOffset() const { return m_frequency; }
    std::int32_t ColumnsOffset() const { return m_columns; }
    std::int32_t RecordsOffset() const { return m_records; }
    std::int32_t AuthorIndexOffset() const { return m_authorIndex; }
    std::int32_t CallSignIndexOffset() const { return m_callSignIndex; }
    std::int32_t DateIndexOffset() const { return m_dateIndex; }
    std::int32_t WordIndexOffset() const { return m_wordIndex; }

    const std::string &ShortName() const { return m_shortName; }
    const std::string &Title() const { return m_title; }
    const std::string &Publisher() const { return m_publisher; }

    /// Opens the file when it is not open yet (the idiom every reader follows).
    void EnsureOpen()
    {
        if (!IsOpen())
            Open();
    }

    // Checked reading for the section readers. Every failure is a dbxmsg whose text begins with
    // "<path>: Database file format incorrect" and names the section and the byte offset.

    [[noreturn]] void FormatError(std::string_view section, std::int64_t offset, std::string_view reason) const;
    /// Seeks to a section offset after checking that `minBytes` bytes fit there.
    void SeekSection(std::string_view section, std::int64_t offset, std::int64_t minBytes);
    std::int32_t ReadInt(std::string_view section);
    /// What a negative count means: a damaged file, or (where a loop over the entries simply
    /// runs no times) no entries.
    enum class NegativeCount { IsAnError, ReadsNone };
    /// Reads a count of entries of at least `minEntryBytes` each and checks that they can fit
    /// in the rest of the file.
    std::int32_t ReadCount(
        std::string_view section, std::int64_t minEntryBytes, NegativeCount negative = NegativeCount::IsAnError);
    /// Reads one text line (its line end cut, not trimmed); a missing line is a format error.
    std::string ReadLine(std::string_view section);
    /// ReadLine as a view into the file's bytes, valid until the file is closed.
    std::string_view ReadLineView(std::string_view section);

private:
    void ReadHeader();

    int m_version = 0;
    std::uint8_t m_reserved1 = 0;
    std::uint8_t m_reserved2 = 0;
    std::int32_t m_reservedValue = 0;
    std::int32_t m_contents = 0;
    std::int32_t m_frequency = 0;
    std::int32_t m_columns = 0;
    std::int32_t m_records = 0;
    std::int32_t m_authorIndex = 0;
    std::int32_t m_callSignIndex = 0;
    std::int32_t m_dateIndex = 0;
    std::int32_t m_wordIndex = 0;
    std::string m_shortName;
    std::string m_title;
    std::string m_publisher;
};
