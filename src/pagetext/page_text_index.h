#pragma once
// PageTextIndex: the reader of a page-text index file. Opening checks the header, every page
// table entry and every root table entry against the file before anything is used; a word
// block or a posting list is checked when it is read. Every failure is a dbxmsg that names the
// file and the section: "<path>: page-text index damaged (<section>): <what>".
//
// The reader is immutable after Open and may be read from several threads at once. The file is
// mapped (MappedFile): when it changes underneath, a read fails with "<path>: File changed while
// it was read" instead of ending the process.

#include "page_text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MappedFile;

struct PageEntry {
    PageKey key;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t wordCount = 0;
    PageSource source;
    std::string_view block; ///< the encoded words, a view into the file
};

/// One page a root occurs on: its index in the page table and the number of hits there.
struct Posting {
    std::uint32_t page = 0;
    std::uint32_t hits = 0;
    friend bool operator==(const Posting &, const Posting &) = default;
};

class PageTextIndex {
public:
    /// Maps and checks the file. Throws the file errors as "<path>: <system text> in Open".
    static PageTextIndex Open(const std::string &path);
    /// Checks `bytes` as the contents of a file called `name` (tests, fuzzing).
    static PageTextIndex FromBytes(std::string bytes, std::string name);

    const std::string &Name() const { return m_name; }
    /// The format version of the file: 1 or 2 (docs/page-text.md).
    std::uint32_t Version() const { return m_version; }
    std::uint32_t PageCount() const { return static_cast<std::uint32_t>(m_pages.size()); }
    /// Page table entries in key order.
    const std::vector<PageEntry> &Pages() const { return m_pages; }
    /// The table index of a page, or none.
    std::optional<std::uint32_t> FindPage(const PageKey &key) const;
    /// The words of page i (i < PageCount()). Throws dbxmsg for a damaged block.
    std::vector<PageWord> Words(std::uint32_t i) const;
    /// The number of distinct roots.
    std::uint32_t RootCount() const { return m_rootCount; }
    /// Root i of the root table (i < RootCount()), in byte order.
    std::string_view Root(std::uint32_t i) const;
    /// The pages `root` occurs on, in page order; empty for a root the index does not hold.
    /// Throws dbxmsg for a damaged posting list.
    std::vector<Posting> Postings(std::string_view root) const;
    /// Throws "<path>: File changed while it was read" when a read met a page the file no
    /// longer has, or the file no longer has the size and change time it had when opened:
    /// for the end of a search over the index.
    void CheckIntact() const;

private:
    PageTextIndex() = default;
    void Check();
    [[noreturn]] void Damaged(const char *section, const std::string &what) const;
    /// The changed-file error when a read of the mapping met a vanished page.
    void CheckNotFaulted() const;

    std::shared_ptr<const void> m_storage; ///< keeps the bytes alive (a mapping or a string)
    const MappedFile *m_mapping = nullptr; ///< m_storage when it is a mapping
    std::string_view m_bytes;
    std::string m_name;
    std::vector<PageEntry> m_pages;
    std::uint32_t m_version = 0;
    std::uint32_t m_rootCount = 0;
    std::uint64_t m_rootTable = 0;
    std::uint64_t m_postings = 0;
    std::uint64_t m_postingsSize = 0;
};

/// Where the page-text index of a publication lies: beside its master file in the database
/// directory, with the master file's name ending in ".ptx" instead of ".DAT".
std::string PageTextIndexPath(const std::string &databaseDirectory, const std::string &masterFileName);
