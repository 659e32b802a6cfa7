#pragma once
// The page texts of one publication while a recognition run updates them: the index as it was,
// plus every page recognised since, which is journaled at once. Opening folds the journal of an
// interrupted run into the index first, so nothing it finished is lost and no page is held
// twice; Commit writes the index atomically and removes the journal.

#include "page_text_writer.h"

#include <map>
#include <memory>
#include <string>

class PageTextJournal;

class PageTextStore {
public:
    /// Reads `indexPath` when it exists (a damaged index throws the reader's dbxmsg) and the
    /// journal beside it. Throws xmsg on file errors.
    PageTextStore(std::string indexPath, PageWordRoots &roots);
    ~PageTextStore();
    PageTextStore(const PageTextStore &) = delete;
    PageTextStore &operator=(const PageTextStore &) = delete;

    /// Pages taken over from the journal of an interrupted run.
    std::size_t Recovered() const { return m_recovered; }
    std::size_t PageCount() const { return m_pages.size(); }

    /// True when the page is not held, or was recognised from a file of another size or
    /// modification time.
    bool NeedsRecognition(const PageKey &key, const PageSource &source) const;

    /// Adds or replaces a page; it is in the journal when this returns. One thread at a time.
    void Add(const PageText &page);

    /// Writes the index with every page held and removes the journal.
    void Commit();

    static std::string JournalPath(const std::string &indexPath) { return indexPath + ".journal"; }

private:
    std::string m_path;
    PageWordRoots &m_roots;
    std::map<PageKey, StoredPage> m_pages;
    std::unique_ptr<PageTextJournal> m_journal;
    std::size_t m_recovered = 0;
    bool m_dirty = false;
};
