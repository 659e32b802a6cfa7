/*
 * Reads a page-text index in place: the bytes stay where they are, mapped or in a string, and
 * pages, roots and word blocks are views or offsets into them. Both ways of opening run Check
 * before the index is handed out, and the lookups lean on what it proved, such as sorted tables
 * and sections within the file. Word blocks and posting lists are decoded at each call. Because a
 * mapped file can change meanwhile, reads ask the mapping for a fault before their result or a
 * damage report counts.
 */
#include "page_text_index.h"

#include "byte_cursor.h"
#include "mapped_file.h"
#include "page_text_format.h"
#include "page_word_roots.h"
#include "xmsg.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fmt = page_text_format;

namespace {

[[noreturn]] void FileError(const std::string &path, int error)
{
    throw xmsg(path + ": " + std::strerror(error) + " in Open");
}

} // namespace

PageTextIndex PageTextIndex::Open(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        FileError(path, errno);
    struct stat st { };
    if (::fstat(fd, &st) != 0) {
        // close may overwrite errno, so the cause is kept first.
        const int error = errno;
        ::close(fd);
        FileError(path, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        FileError(path, EISDIR);
    }
    std::shared_ptr<const MappedFile> mapping = MappedFile::Map(fd); // takes the descriptor
    if (!mapping)
        FileError(path, errno);
    PageTextIndex index;
    index.m_name = path;
    // The plain pointer is taken before the shared pointer is moved into m_storage, which then
    // keeps the mapping alive for as long as the index or a copy of it exists.
    index.m_mapping = mapping.get();
    const auto bytes = mapping->Bytes();
    index.m_bytes = std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    index.m_storage = std::move(mapping);
    index.Check();
    // Check may have passed over bytes that could no longer be read from the file, so a clean run
    // of it is not enough.
    index.CheckNotFaulted();
    return index;
}

PageTextIndex PageTextIndex::FromBytes(std::string bytes, std::string name)
{
    // The string is put on the heap behind a shared pointer because m_bytes points into it: a
    // short string held directly in the index would change its address when the index is moved.
    auto storage = std::make_shared<const std::string>(std::move(bytes));
    PageTextIndex index;
    index.m_name = std::move(name);
    index.m_bytes = *storage;
    index.m_storage = std::move(storage);
    index.Check();
    return index;
}

void PageTextIndex::CheckNotFaulted() const
{
    // An index made by FromBytes has no mapping, so this does nothing for it.
    if (m_mapping && m_mapping->Faulted())
        throw xmsg(m_name + ": " + MappedFile::kChangedText);
}

void PageTextIndex::CheckIntact() const
{
    if (m_mapping && m_mapping->Changed())
        throw xmsg(m_name + ": " + MappedFile::kChangedText);
}

void PageTextIndex::Damaged(const char *section, const std::string &what) const
{
    CheckNotFaulted(); // the bytes were not damaged: the file changed under them
    throw dbxmsg(m_name + ": page-text index damaged (" + section + "): " + what);
}

void PageTextIndex::Check()
{
    const std::string_view b = m_bytes;
    // The size comes first: the fixed-position reads below need the full 64 header bytes.
    if (b.size() < fmt::kHeaderSize || b.substr(0, fmt::kMagic.size()) != fmt::kMagic)
        Damaged("header", "not a page-text index");
    m_version = ReadU32At(b, fmt::kVersionAt);
    if (m_version < fmt::kOldestVersion || m_version > fmt::kVersion)
        Damaged("header", "unknown version " + std::to_string(m_version));
    if (ReadU64At(b, fmt::kFileSizeAt) != b.size())
        Damaged("header",
            "file size " + std::to_string(b.size()) + ", header says " + std::to_string(ReadU64At(b, fmt::kFileSizeAt))
                + " (cut short or grown)");
    const std::uint64_t pageCount = ReadU32At(b, fmt::kPageCountAt);
    const std::uint64_t pageTable = ReadU64At(b, fmt::kPageTableAt);
    m_rootCount = ReadU32At(b, fmt::kRootCountAt);
    m_rootTable = ReadU64At(b, fmt::kRootTableAt);
    m_postings = ReadU64At(b, fmt::kPostingsAt);
    m_postingsSize = ReadU64At(b, fmt::kPostingsSizeAt);
    // The limits below are written as subtractions and divisions, each after the test that keeps
    // it from wrapping, because a sum of 64-bit offsets from the file could overflow and seem to
    // fit. With 1000 bytes, (1000 - 64) / 56 admits at most 16 pages.
    const std::uint64_t size = b.size();
    // Sections in file order, each inside the file: header, page table, blocks, roots, postings.
    if (pageTable != fmt::kHeaderSize || pageCount > (size - pageTable) / fmt::kPageEntrySize)
        Damaged("page table", "offset or page count outside the file");
    const std::uint64_t blocksStart = pageTable + pageCount * fmt::kPageEntrySize;
    if (m_rootTable < blocksStart || m_rootTable > size || m_rootCount > (size - m_rootTable) / fmt::kRootEntrySize)
        Damaged("root table", "offset or root count outside the file");
    // The postings must begin right where the root table ends and run to the end of the file.
    // Between page table and root table any distance is accepted, as the word blocks lie there.
    if (m_postings != m_rootTable + std::uint64_t(m_rootCount) * fmt::kRootEntrySize
        || m_postingsSize != size - m_postings)
        Damaged("postings", "offset or size does not match the file");

    m_pages.clear();
    m_pages.reserve(pageCount);
    for (std::uint64_t i = 0; i < pageCount; ++i) {
        const std::size_t at = pageTable + i * fmt::kPageEntrySize;
        PageEntry e;
        e.key = { static_cast<std::int32_t>(ReadU32At(b, at)), static_cast<std::int32_t>(ReadU32At(b, at + 4)),
            static_cast<std::int32_t>(ReadU32At(b, at + 8)) };
        e.width = static_cast<std::int32_t>(ReadU32At(b, at + 12));
        e.height = static_cast<std::int32_t>(ReadU32At(b, at + 16));
        e.wordCount = ReadU32At(b, at + 20);
        e.source.fileSize = static_cast<std::int64_t>(ReadU64At(b, at + 24));
        e.source.modified = static_cast<std::int64_t>(ReadU64At(b, at + 32));
        const std::uint64_t blockAt = ReadU64At(b, at + 40);
        const std::uint64_t blockSize = ReadU32At(b, at + 48);
        const std::string where = "page " + std::to_string(i);
        // A stored value of 2^31 or more turns negative in the casts above and is refused here
        // too.
        if (e.width <= 0 || e.height <= 0 || e.width > kMaxPageSide || e.height > kMaxPageSide)
            Damaged("page table", where + " has no valid image size");
        if (blockAt < blocksStart || blockAt > m_rootTable || blockSize > m_rootTable - blockAt)
            Damaged("page table", where + ": words outside the word blocks");
        // Bounds the count by the bytes present before anything is decoded: a block of 70 bytes
        // may claim at most 10 words.
        if (e.wordCount > blockSize / 7)
            Damaged("page table", where + ": more words than its block can hold");
        // FindPage searches by halving, so the keys must rise strictly; a repeated page is refused
        // as well.
        if (!m_pages.empty() && !(m_pages.back().key < e.key))
            Damaged("page table", where + " out of order or repeated");
        e.block = b.substr(blockAt, blockSize);
        m_pages.push_back(e);
    }
    for (std::uint32_t i = 0; i < m_rootCount; ++i) {
        const std::size_t at = m_rootTable + std::size_t(i) * fmt::kRootEntrySize;
        const std::string_view root = Root(i);
        const std::string where = "root " + std::to_string(i);
        if (root.empty())
            Damaged("root table", where + " is empty");
        // Root ends at the first zero byte, so anything behind it would go unseen; the rest of the
        // field must be zeros.
        if (b.substr(at + root.size(), kPageRootWidth - root.size()).find_first_not_of('\0') != std::string_view::npos)
            Damaged("root table", where + " has bytes after its end");
        // The search in Postings needs strictly rising roots, and RootPostings needs the marked
        // ones to come first, which byte order gives.
        if (i > 0 && !(Root(i - 1) < root))
            Damaged("root table", where + " out of order or repeated");
        const std::uint64_t pages = ReadU32At(b, at + 16);
        const std::uint64_t bytes = ReadU32At(b, at + 20);
        const std::uint64_t offset = ReadU64At(b, at + 24);
        // A posting is two varints of at least one byte each, so 9 bytes hold at most 4 postings.
        // This also bounds what Postings reserves.
        if (pages == 0 || pages > pageCount || pages > bytes / 2)
            Damaged("root table", where + ": page count does not fit");
        if (offset > m_postingsSize || bytes > m_postingsSize - offset)
            Damaged("root table", where + ": postings outside the postings section");
    }
}

std::string_view PageTextIndex::Root(std::uint32_t i) const
{
    std::string_view field = m_bytes.substr(m_rootTable + std::size_t(i) * fmt::kRootEntrySize, kPageRootWidth);
    // A root that fills the whole field has no zero byte; find then returns npos and the minimum
    // keeps the full width.
    return field.substr(0, std::min(field.find('\0'), field.size()));
}

std::optional<std::uint32_t> PageTextIndex::FindPage(const PageKey &key) const
{
    auto it = std::lower_bound(
        m_pages.begin(), m_pages.end(), key, [](const PageEntry &e, const PageKey &k) { return e.key < k; });
    // lower_bound gives the first key not below the one sought, which may be a later page, hence
    // the comparison.
    if (it == m_pages.end() || it->key != key)
        return std::nullopt;
    return static_cast<std::uint32_t>(it - m_pages.begin());
}

std::vector<PageWord> PageTextIndex::Words(std::uint32_t i) const
{
    const PageEntry &e = m_pages.at(i);
    std::vector<PageWord> words;
    const bool decoded = DecodePageWords(e.block, e.wordCount, e.width, e.height, words, m_version);
    // Asked before the result is looked at: a block can decode and still have been read from a
    // file that changed.
    CheckNotFaulted();
    if (!decoded)
        Damaged("words", "page " + std::to_string(i) + " does not decode");
    return words;
}

std::vector<Posting> PageTextIndex::Postings(std::string_view root) const
{
    // The table holds no root wider than its field, so a longer one is looked up by the part that
    // fits.
    if (root.size() > kPageRootWidth)
        root = root.substr(0, kPageRootWidth);
    std::uint32_t lo = 0;
    std::uint32_t hi = m_rootCount;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (Root(mid) < root)
            lo = mid + 1;
        else
            hi = mid;
    }
    std::vector<Posting> out;
    CheckNotFaulted(); // a root table read as zeros holds no root
    if (lo == m_rootCount || Root(lo) != root)
        return out;
    const std::size_t at = m_rootTable + std::size_t(lo) * fmt::kRootEntrySize;
    const std::uint32_t pages = ReadU32At(m_bytes, at + 16);
    const std::uint32_t bytes = ReadU32At(m_bytes, at + 20);
    const std::uint64_t offset = ReadU64At(m_bytes, at + 24);
    ByteCursor c(m_bytes.substr(m_postings + offset, bytes));
    out.reserve(pages);
    // Pages are stored as the gap to the previous page less one, and starting at -1 lets page 0 be
    // a delta of 0. Deltas 0, 2, 0 give pages 0, 3, 4, so a list always rises strictly.
    std::int64_t prev = -1;
    for (std::uint32_t k = 0; k < pages; ++k) {
        std::uint64_t delta = 0;
        std::uint64_t hits = 0;
        // The delta must be below the number of pages left after prev. With 5 pages and prev at 3
        // one is left and just delta 0 passes; at prev 4 none does.
        if (!c.Varint(delta) || !c.Varint(hits) || hits == 0 || hits > 0xffffffffu
            || delta >= PageCount() - static_cast<std::uint64_t>(prev + 1))
            Damaged("postings", "the list of " + std::string(root) + " does not decode");
        prev += static_cast<std::int64_t>(delta) + 1;
        out.push_back({ static_cast<std::uint32_t>(prev), static_cast<std::uint32_t>(hits) });
    }
    CheckNotFaulted();
    if (!c.AtEnd())
        Damaged("postings", "the list of " + std::string(root) + " has bytes left over");
    return out;
}

std::string PageTextIndexPath(const std::string &databaseDirectory, const std::string &masterFileName)
{
    std::string stem = masterFileName;
    // Cuts at the last dot, so "A.B.DAT" becomes "A.B.ptx"; a name without a dot is kept whole.
    if (const auto dot = stem.rfind('.'); dot != std::string::npos)
        stem.resize(dot);
    return databaseDirectory + "/" + stem + ".ptx";
}
