/*
 * Holds a publication's pages in a map by key and moves them between index file, journal and
 * memory. The constructor loads the index, lays the journal's pages over it and, if a journal was
 * there, writes the merged index. Add journals a page before the map takes it, and Commit writes
 * out the whole map. Both delete the journal after the index is written, so a kill between the two
 * steps leaves the pages in both files and the next opening merges them again.
 */
#include "page_text_store.h"

#include "page_lines.h"
#include "page_text_format.h"
#include "page_text_index.h"
#include "page_text_journal.h"
#include "xmsg.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string ReadWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw xmsg(path + ": " + std::strerror(errno) + " in Open");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw xmsg(path + ": read error in Read");
    return bytes;
}

std::vector<StoredPage> Values(const std::map<PageKey, StoredPage> &pages)
{
    // Copies the pages, because the index builder moves from its vector while the map must stay
    // filled after a Commit.
    std::vector<StoredPage> out;
    out.reserve(pages.size());
    for (const auto &[key, page] : pages)
        out.push_back(page);
    return out;
}

} // namespace

PageTextStore::PageTextStore(std::string indexPath, PageWordRoots &roots)
    : m_path(std::move(indexPath))
    , m_roots(roots)
{
    std::error_code ec;
    if (fs::exists(m_path, ec)) {
        const PageTextIndex index = PageTextIndex::Open(m_path);
        for (std::uint32_t i = 0; i < index.PageCount(); ++i) {
            const PageEntry &e = index.Pages()[i];
            if (index.Version() == page_text_format::kVersion) {
                m_pages[e.key] = { e.key, e.width, e.height, e.source, e.wordCount, std::string(e.block) };
                continue;
            }
            // An older index's pages are kept, not recognised again: their lines are rebuilt
            // from the word boxes.
            PageText page { e.key, e.width, e.height, e.source, index.Words(i) };
            MarkLinesFromBoxes(page.words);
            // StorePage encodes in its default version, which is also the one WritePageTextIndex
            // decodes with.
            m_pages[e.key] = StorePage(page);
        }
    }
    const std::string journal = JournalPath(m_path);
    if (fs::exists(journal, ec)) {
        for (auto &page : ReadJournal(ReadWholeFile(journal))) {
            // A journaled page replaces the index's page of the same key.
            m_pages[page.key] = std::move(page);
            ++m_recovered;
        }
        // Folded in before anything is appended: a record cut short by the kill would
        // otherwise hide every record written after it.
        WritePageTextIndex(m_path, Values(m_pages), m_roots);
        fs::remove(journal, ec);
        if (ec)
            throw xmsg(journal + ": " + ec.message() + " in Remove");
    }
}

PageTextStore::~PageTextStore() = default;

bool PageTextStore::NeedsRecognition(const PageKey &key, const PageSource &source) const
{
    const auto it = m_pages.find(key);
    return it == m_pages.end() || it->second.source != source;
}

void PageTextStore::Add(const PageText &page)
{
    StoredPage stored = StorePage(page);
    if (!m_journal)
        m_journal = std::make_unique<PageTextJournal>(JournalPath(m_path));
    // Appended before the map changes: if this throws, the old page and m_dirty stay as they were.
    m_journal->Append(stored);
    m_pages[page.key] = std::move(stored);
    m_dirty = true;
}

void PageTextStore::Commit()
{
    if (!m_dirty)
        return;
    WritePageTextIndex(m_path, Values(m_pages), m_roots);
    // Released before its file is removed; the next Add makes a new journal.
    m_journal.reset();
    std::error_code ec;
    fs::remove(JournalPath(m_path), ec);
    if (ec)
        throw xmsg(JournalPath(m_path) + ": " + ec.message() + " in Remove");
    m_dirty = false;
}
