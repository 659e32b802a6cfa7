#include "record_batch.h"

#include "master_file.h"
#include "rec.h"
#include "record_view.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace {
// What is read of each record: a record line is about 100 bytes; a longer one is read again
// alone.
constexpr std::int64_t kWindow = 256;
// Records at most this far apart are read in one call: copying the bytes between them costs less
// than another call.
constexpr std::int64_t kGap = 2048;
// What one fault of the mapping maps (the kernel's fault-around: 16 pages, aligned), and how
// many reads cost about as much as one fault (on these machines 2-3 us against under 1 us).
constexpr std::int64_t kFaultAround = 64 * 1024;
constexpr std::size_t kReadsPerFault = 3;
// No single read longer than this (a dense run of records is read in several).
constexpr std::int64_t kLongestRead = 256 * 1024;

// Whether the text holds the end of its line (the scanner cuts at the first LF or CR).
bool LineEnds(std::string_view text)
{
    return std::memchr(text.data(), '\n', text.size()) || std::memchr(text.data(), '\r', text.size());
}
} // namespace

char *RecordBatch::Reserve(std::size_t bytes)
{
    if (bytes > m_capacity) {
        m_capacity = std::max(bytes, 2 * m_capacity);
        m_buffer.reset(new char[m_capacity]); // filled by the reads, never read before
    }
    return m_buffer.get();
}

void RecordBatch::Forget()
{
    m_master = nullptr;
    m_entries.clear();
    m_next = 0;
    m_leftMapped = false;
    m_copied = 0;
    m_mapped = 0;
}

void RecordBatch::Load(const MasterFile &master, std::span<const std::int32_t> offsets)
{
    m_master = &master;
    m_next = 0;
    m_entries.clear();
    m_order.clear();
    m_runs.clear();
    m_runOf.clear();
    const std::int64_t records = master.RecordsOffset();
    const std::int64_t size = master.Size();
    bool sorted = true; // a word's entries are in file order already
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        const std::int64_t at = records + offsets[k];
        // Offsets outside the records section are left to Read, which raises their error.
        if (records >= 0 && offsets[k] >= 0 && at < size) {
            sorted = sorted && (m_order.empty() || m_order.back().first <= at);
            m_order.emplace_back(at, k);
        }
    }
    if (!sorted)
        std::sort(m_order.begin(), m_order.end());

    // The reads: runs of near records, each record's window whole; and the windows of the
    // mapping's fault-around they lie in.
    std::size_t total = 0;
    std::size_t windows = 0;
    std::int64_t window = -1;
    for (const auto &[at, k] : m_order) {
        const std::int64_t end = std::min(size, at + kWindow);
        if (m_runs.empty() || at > m_runs.back().end + kGap || end - m_runs.back().start > kLongestRead) {
            if (!m_runs.empty())
                total += static_cast<std::size_t>(m_runs.back().end - m_runs.back().start);
            m_runs.push_back({ at, end, total, false });
        } else {
            m_runs.back().end = std::max(m_runs.back().end, end);
        }
        m_runOf.push_back(m_runs.size() - 1);
        if (at / kFaultAround != window) {
            window = at / kFaultAround;
            ++windows;
        }
    }
    if (!m_runs.empty())
        total += static_cast<std::size_t>(m_runs.back().end - m_runs.back().start);
    // Close records stay with the mapping (see the header): where a fault would map the pages
    // of three records or more, faults cost less than reads.
    m_leftMapped = windows * kReadsPerFault <= m_runs.size();
    (m_leftMapped ? m_mapped : m_copied) += offsets.size();
    if (m_leftMapped)
        return;

    char *buffer = Reserve(total);
    for (Run &run : m_runs) {
        try {
            master.ReadAt(run.start,
                { reinterpret_cast<std::byte *>(buffer + run.into), static_cast<std::size_t>(run.end - run.start) },
                "Read");
        } catch (const std::exception &) {
            run.failed = true; // read again alone if the walk gets there
        }
    }
    m_entries.resize(offsets.size());
    for (std::size_t k = 0; k < offsets.size(); ++k)
        m_entries[k] = { offsets[k], 0, 0 };
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const auto &[at, k] = m_order[i];
        const Run &run = m_runs[m_runOf[i]];
        if (run.failed)
            continue;
        m_entries[k].from = run.into + static_cast<std::size_t>(at - run.start);
        m_entries[k].size = static_cast<std::size_t>(run.end - at);
    }
}

bool RecordBatch::Read(RecordView &view, const MasterFile &master, std::int32_t offset, bool numbers)
{
    if (m_master == &master && m_leftMapped)
        return view.Read(master, offset, numbers);
    if (m_master == &master && m_next < m_entries.size() && m_entries[m_next].offset == offset) {
        const Entry &e = m_entries[m_next++];
        if (e.size > 0) {
            const std::string_view text(m_buffer.get() + e.from, e.size);
            // The loaded bytes end the line, or the file.
            if (LineEnds(text) || master.RecordsOffset() + offset + static_cast<std::int64_t>(e.size) == master.Size())
                return view.Parse(offset, text, numbers);
        }
    }
    return ReadAlone(view, master, offset, numbers);
}

bool RecordBatch::ReadAlone(RecordView &view, const MasterFile &master, std::int32_t offset, bool numbers)
{
    return view.Parse(offset, CopyRecordText(master, RecordView::Position(master, offset), m_alone), numbers);
}

std::string_view CopyRecordText(const MasterFile &master, std::int64_t at, std::string &buffer)
{
    // A window first, then to the end of each page, so that a failing page after the line's end
    // is never read.
    static const auto pageSize = static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
    const std::int64_t size = master.Size();
    std::int64_t end = std::min({ size, at + kWindow, (at / pageSize + 1) * pageSize });
    std::size_t have = 0;
    for (;;) {
        const auto bytes = static_cast<std::size_t>(end - at);
        if (buffer.size() < bytes)
            buffer.resize(std::max(bytes, 2 * buffer.size()));
        master.ReadAt(at + static_cast<std::int64_t>(have),
            { reinterpret_cast<std::byte *>(buffer.data() + have), bytes - have }, "Read");
        const std::string_view added(buffer.data() + have, bytes - have); // the line did not end before
        have = bytes;
        if (end == size || LineEnds(added))
            return { buffer.data(), have };
        end = std::min(size, (end / pageSize + 1) * pageSize);
    }
}

bool CopyRecordAt(const MasterFile &master, std::int32_t offset, Rec &rec)
{
    thread_local std::string buffer;
    const std::string_view text = CopyRecordText(master, RecordView::Position(master, offset), buffer);
    return rec.Parse(offset, text.substr(0, text.find('\n')));
}
