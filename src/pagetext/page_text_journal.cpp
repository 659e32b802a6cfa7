/*
 * Writes finished pages as self-checking records and reads them back. JournalRecord frames a page
 * with its size and checksum, Append brings the frame to the disc before it returns, and
 * ReadJournal walks the frames from the start. Since a record's beginning is known just from the
 * length of the one before, reading stops at the first bad record and does not search for a later
 * one.
 */
#include "page_text_journal.h"

#include "byte_cursor.h"
#include "xmsg.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// "PTJ2": records of the current word blocks; an older run's journal ("PTJ1") is not read, so
// its pages are recognised again.
constexpr std::uint32_t kRecordMagic = 0x324a5450;
constexpr std::size_t kRecordHead = 12; // magic, payload size, CRC-32 of the payload

std::uint32_t Crc(std::string_view bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB per call; payloads are far smaller but the loop keeps it exact.
    while (!bytes.empty()) {
        const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.data()), n);
        // Each call carries on from the previous value, so the pieces give the same sum as one
        // pass.
        bytes.remove_prefix(n);
    }
    return static_cast<std::uint32_t>(crc);
}

} // namespace

// The payload is built first because the head needs its size and checksum. It has 40 bytes of
// fields (5 x 4, 2 x 8, 4) and then the block: a block of 100 bytes makes a payload of 140 and a
// record of 152. ReadJournal must take the fields in this same order.
std::string JournalRecord(const StoredPage &page)
{
    std::string payload;
    for (std::int32_t v : { page.key.year, page.key.month, page.key.ordinal, page.width, page.height })
        AppendU32(payload, static_cast<std::uint32_t>(v));
    AppendU64(payload, static_cast<std::uint64_t>(page.source.fileSize));
    AppendU64(payload, static_cast<std::uint64_t>(page.source.modified));
    AppendU32(payload, page.wordCount);
    payload += page.block;
    std::string out;
    AppendU32(out, kRecordMagic);
    AppendU32(out, static_cast<std::uint32_t>(payload.size()));
    AppendU32(out, Crc(payload));
    return out + payload;
}

std::vector<StoredPage> ReadJournal(std::string_view bytes, std::size_t *ignoredBytes)
{
    std::vector<StoredPage> pages;
    ByteCursor c(bytes);
    // The end of the last accepted record, moved on after a page is stored. Two records of 152
    // bytes followed by 20 stray ones leave it at 304, and 20 bytes are reported as ignored.
    std::size_t good = 0;
    while (c.Left() >= kRecordHead) {
        std::uint32_t magic = 0;
        std::uint32_t size = 0;
        std::uint32_t crc = 0;
        std::string_view payload;
        if (!c.U32(magic) || !c.U32(size) || !c.U32(crc) || magic != kRecordMagic || !c.Bytes(size, payload)
            || Crc(payload) != crc)
            break;
        ByteCursor p(payload);
        StoredPage s;
        std::uint32_t v[5] = {};
        std::uint64_t fileSize = 0;
        std::uint64_t modified = 0;
        bool ok = true;
        for (auto &x : v)
            ok = ok && p.U32(x);
        ok = ok && p.U64(fileSize) && p.U64(modified) && p.U32(s.wordCount);
        if (!ok)
            break;
        s.key = { static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]), static_cast<std::int32_t>(v[2]) };
        s.width = static_cast<std::int32_t>(v[3]);
        s.height = static_cast<std::int32_t>(v[4]);
        s.source = { static_cast<std::int64_t>(fileSize), static_cast<std::int64_t>(modified) };
        std::string_view block;
        // The block has no length of its own: it is whatever the payload holds after the fields.
        p.Bytes(p.Left(), block);
        s.block = std::string(block);
        // Decoded just to prove that the block fits its word count and page size; the words are
        // dropped and the encoded block is kept.
        std::vector<PageWord> words;
        if (s.width <= 0 || s.height <= 0 || s.width > kMaxPageSide || s.height > kMaxPageSide
            || !DecodePageWords(s.block, s.wordCount, s.width, s.height, words))
            break;
        pages.push_back(std::move(s));
        good = c.Offset();
    }
    if (ignoredBytes)
        *ignoredBytes = bytes.size() - good;
    return pages;
}

PageTextJournal::PageTextJournal(std::string path)
    : m_path(std::move(path))
{
    // Appending keeps records already in the file. ReadJournal returns nothing behind a damaged
    // record, so a torn tail has to be dealt with before more is added.
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw xmsg(m_path + ": " + std::strerror(errno) + " in Open");
}

PageTextJournal::~PageTextJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PageTextJournal::Append(const StoredPage &page)
{
    const std::string record = JournalRecord(page);
    std::size_t done = 0;
    // A write may take just part of the record or be interrupted by a signal; the loop carries on
    // from the bytes already taken.
    while (done < record.size()) {
        const ssize_t n = ::write(m_fd, record.data() + done, record.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw xmsg(m_path + ": " + std::strerror(errno) + " in Write");
        }
        done += static_cast<std::size_t>(n);
    }
    // A page counts as kept once this succeeds; until then its bytes may exist in memory alone.
    if (::fdatasync(m_fd) != 0)
        throw xmsg(m_path + ": " + std::strerror(errno) + " in Write");
}
