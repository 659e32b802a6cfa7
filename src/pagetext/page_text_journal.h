#pragma once
// The journal of a recognition run: every page recognised is appended to "<index>.journal"
// (and flushed to disc) at once, so a run that is killed keeps every page it finished. The
// next run folds the journal into the index and removes it. A record that was being written
// when the process died fails its length or checksum and is ignored, with what follows it.

#include "page_text_writer.h"

#include <string>
#include <vector>

class PageTextJournal {
public:
    /// Opens (creating) the journal for appending. Throws xmsg on failure.
    explicit PageTextJournal(std::string path);
    ~PageTextJournal();
    PageTextJournal(const PageTextJournal &) = delete;
    PageTextJournal &operator=(const PageTextJournal &) = delete;

    /// Appends one page and flushes it to the disc. Throws xmsg on failure.
    void Append(const StoredPage &page);

    const std::string &Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};

/// The bytes of one journal record.
std::string JournalRecord(const StoredPage &page);

/// The pages of a journal's bytes, in the order written, up to the first record that is cut
/// short or damaged. `ignoredBytes` (when given) receives the number of bytes not used.
std::vector<StoredPage> ReadJournal(std::string_view bytes, std::size_t *ignoredBytes = nullptr);
