#pragma once
// The database writer: builds the bytes of a master file from plain data (MasterSpec) and
// writes files atomically. Used by `scrib-tool mkdb`, the sample archive and the tests, whose
// fixtures are writer output (optionally damaged afterwards).

#include "atomic_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DiskSpec {
    std::int32_t year = 0; ///< 0 = the disc holding every year
    std::string label; ///< at most 11 characters
};

struct SequenceSpec {
    std::int32_t count = 0;
    std::int32_t firstLabelNumber = 1;
    std::int32_t fileBase = 0; ///< 0 continues the file numbers of the previous run
    std::string prefix;
};

struct IssueSpec {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::string directory; ///< image directory relative to the disc root
    std::vector<SequenceSpec> sequences;
};

/// One article record, in the field order of a record line.
struct RecordSpec {
    std::int32_t number = 0;
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::string startPage;
    std::string pageList;
    std::string title;
    std::string column;
    std::string lastName;
    std::string firstName;
    std::string callSign;
    std::string keywords;

    /// The record line (11 fields joined by TAB, no line end).
    std::string Line() const;
};

struct FrequencySpec {
    std::int32_t frequency = 0;
    std::string word;
};

struct WordIndexSpec {
    std::size_t record = 0; ///< index into MasterSpec::records
    std::string word;
};

struct MasterSpec {
    int version = 2; ///< 1 (no publisher line) or 2
    std::string shortName;
    std::string title;
    std::string publisher;
    std::vector<DiskSpec> disks;
    std::vector<IssueSpec> issues;
    std::vector<std::string> columns;
    /// Record lines without their line end. Lines that are not valid records are written
    /// as they are but left out of the key indexes.
    std::vector<std::string> records;
    /// Word sections; written sorted by word. Empty lists give sections with count 0.
    std::vector<FrequencySpec> frequencies;
    std::vector<WordIndexSpec> wordIndex;
};

/// Where the writer put each section (absolute byte offsets), and each record.
struct MasterLayout {
    std::int32_t contents = 0;
    std::int32_t frequency = 0;
    std::int32_t columns = 0;
    std::int32_t records = 0;
    std::int32_t authorIndex = 0;
    std::int32_t callSignIndex = 0;
    std::int32_t dateIndex = 0;
    std::int32_t wordIndex = 0;
    std::vector<std::int32_t> recordOffsets; ///< relative to the records section
    std::int32_t size = 0;
};

/// The bytes of a master file. Throws xmsg when the input cannot be written (a text with a line
/// end in it, a label longer than 11 characters, a file over 2 GiB).
std::string BuildMasterFile(const MasterSpec &spec, MasterLayout *layout = nullptr);

/// Appends a little-endian 32-bit integer.
void AppendInt32(std::string &out, std::int32_t value);
