#pragma once
// RecordView: the fields of a record line that the search criteria look at, read in place from
// the bytes of a master file with the conversions of Rec::Parse. A walk reads many records and
// keeps none of them, so nothing is copied.

#include <cstddef>
#include <cstdint>
#include <string_view>

class MasterFile;

struct RecordView {
    std::int32_t offset = 0;
    std::int32_t year = 0;
    std::int16_t month = 0;
    std::string_view title;
    std::string_view column;
    std::string_view lastName;
    std::string_view firstName;
    std::string_view callSign; ///< as written; every test on it ignores letter case
    std::string_view keywords;
    /// Where the bytes that may be read after the line end (the end of the text Parse was
    /// given): the word matcher reads whole blocks up to there.
    const char *end = nullptr;

    /// Scans the line that starts at `text` (cut at its first LF or CR) as Rec::Parse does:
    /// false, with the fields left as they were, unless it has exactly 11 fields. `numbers`:
    /// also parse the year and the month (the other criteria never look at them).
    bool Parse(std::int32_t recordOffset, std::string_view text, bool numbers = true);

    /// Parse of the record at `recordOffset` of the records section. Throws dbxmsg, as
    /// ReadRecordAt, when the offset lies outside the records section. Reads the mapped bytes
    /// only (the file must be open), so several threads may read at once.
    bool Read(const MasterFile &master, std::int32_t recordOffset, bool numbers = true);
    /// The file position of the record at `recordOffset`; throws Read's dbxmsg when it lies
    /// outside the records section.
    static std::int64_t Position(const MasterFile &master, std::int32_t recordOffset);
};
