#pragma once
// RecordBatch: the record lines a walk is about to judge, copied from the master file with
// system calls into a buffer of its own instead of read through the file's mapping.
//
// A process that searches once pays a page fault for every scattered page its walk touches
// through the mapping (the kernel maps a few pages around each), and every page it touched stays
// resident until it ends. A batch reads the records of the next entries sorted by position, near
// ones in one read, into memory it reuses, and maps nothing. Records that lie close together
// (a common word's) are left to the mapping: one fault there maps the pages of several records,
// which costs less than a read each. A read that fails is not raised while the batch is loaded
// (the walk may end before it reaches that record): the record is read alone when it is asked
// for, and that read's error leaves in walk order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class MasterFile;
class Rec;
struct RecordView;

class RecordBatch {
public:
    /// Reads the records at `offsets` (relative to the records section, in the order they will
    /// be asked for) of `master`, which must be open. Never throws a file's error: what it could
    /// not read is read again by Read.
    void Load(const MasterFile &master, std::span<const std::int32_t> offsets);
    /// RecordView::Read: from the loaded bytes when `offset` is the next record loaded (or
    /// through the mapping when the batch left its records there), else read alone. Throws
    /// dbxmsg for an offset outside the records section (as RecordView::Read), and the file's
    /// errors ("<path>: Input/output error in Read", the changed-file error for a file cut
    /// short since it was opened).
    bool Read(RecordView &view, const MasterFile &master, std::int32_t offset, bool numbers);
    /// Read of a record that is not in the batch (a binary search's), copied alone.
    bool ReadAlone(RecordView &view, const MasterFile &master, std::int32_t offset, bool numbers = true);
    /// Drops what is loaded (the buffer stays for the next Load): a file opened again may hold
    /// other bytes. The counts start again.
    void Forget();
    /// Whether the records loaded last were left to the mapping.
    bool LeftMapped() const { return m_leftMapped; }
    /// The records the batches loaded since Forget copied, and those they left to the mapping.
    std::size_t Copied() const { return m_copied; }
    std::size_t Mapped() const { return m_mapped; }

private:
    // A loaded record: its line from `from` of the buffer up to the end of its read (the
    // scanner and the word matcher read to there), or `size` 0 when its read failed.
    struct Entry {
        std::int32_t offset = 0;
        std::size_t from = 0;
        std::size_t size = 0;
    };
    char *Reserve(std::size_t bytes);

    // One read of near records: [start, end) of the file into the buffer at `into`.
    struct Run {
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::size_t into = 0;
        bool failed = false;
    };

    const MasterFile *m_master = nullptr;
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
    bool m_leftMapped = false; ///< the records loaded last are read through the mapping
    std::size_t m_copied = 0;
    std::size_t m_mapped = 0;
    std::vector<std::pair<std::int64_t, std::size_t>> m_order; // position, entry
    std::vector<Run> m_runs;
    std::vector<std::size_t> m_runOf; // the run of each record of m_order
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::string m_alone;
};

/// The text of the record at file position `at` (its line, and what was read after it), copied
/// into `buffer` piece by piece, none past a page's end, until the line ends: a failing page
/// after the line's end is never read. Throws as RecordBatch::Read.
std::string_view CopyRecordText(const MasterFile &master, std::int64_t at, std::string &buffer);

/// ParseRecordAt with the line copied (CopyRecordText, into a buffer of the calling thread)
/// instead of read through the mapping.
bool CopyRecordAt(const MasterFile &master, std::int32_t offset, Rec &rec);
