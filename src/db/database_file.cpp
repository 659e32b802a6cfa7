/*
 * Serves a file as a byte stream with a position, out of a read-only mapping or bytes held in
 * memory. Open builds a Mapping from either source, and the reading methods then work on its data
 * and size without knowing which it was. Each read checks that the file is open, limits itself to
 * the bytes left, checks for the simulated read error and only then moves the position. A read
 * that throws therefore leaves the position where it was.
 */
#include "database_file.h"

#include "database_directory.h"
#include "xmsg.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// 8 << 20 is 8388608 bytes, or 8 MiB; smaller files are mapped without the huge page advice.
constexpr off_t kHugePageWorthFrom = off_t { 8 } << 20;
} // namespace

// The open file: either a read-only mapping of the file or a view of in-memory bytes.
struct DatabaseFile::Mapping {
    const std::byte *data = nullptr;
    std::size_t size = 0;
    void *mapped = nullptr; // non-null when data comes from mmap
    // Shares ownership of the in-memory bytes, so data stays valid as long as this mapping lives.
    std::shared_ptr<const std::string> memory;

    ~Mapping()
    {
        if (mapped)
            munmap(mapped, size);
    }
};

DatabaseFile::DatabaseFile(std::string name)
    : m_name(std::move(name))
    , m_path(m_name)
{
}

// Defined here because destroying the unique_ptr needs the complete Mapping type, which the header
// only declares.
DatabaseFile::~DatabaseFile() = default;

void DatabaseFile::SetMemoryContents(std::string bytes, std::optional<std::int64_t> failAfter)
{
    // Drops what was open before; the new bytes are served only after the next Open.
    Close();
    m_memory = std::make_shared<const std::string>(std::move(bytes));
    m_failAfter = failAfter;
}

void DatabaseFile::CheckReadable(const char *operation, std::size_t count) const
{
    // With failAfter 10 and position 8, a read of 2 bytes passes (10 > 10 is false) and one of 3
    // throws. A read of nothing never fails.
    if (m_failAfter && count > 0 && m_position + static_cast<std::int64_t>(count) > *m_failAfter)
        ThrowFileError(operation, EIO);
}

bool DatabaseFile::Open()
{
    Close();
    // The path is settled at the first Open, even if that fails; a later change of the database
    // directory does not affect this object.
    if (!m_pathResolved) {
        m_pathResolved = true;
        if (!DatabaseDirectory().empty())
            m_path = DatabaseDirectory() + "/" + m_name;
    }

    auto map = std::make_unique<Mapping>();
    if (m_memory) {
        map->memory = m_memory;
        map->data = reinterpret_cast<const std::byte *>(m_memory->data());
        map->size = m_memory->size();
    } else {
        // Not blocking: open() of a FIFO would wait for a writer for ever. Anything but a
        // regular file is refused before a byte is read.
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            ThrowFileError("Open", errno);
        struct stat st { };
        if (::fstat(fd, &st) != 0) {
            // Saved first, since close may overwrite errno.
            const int error = errno;
            ::close(fd);
            ThrowFileError("Open", error);
        }
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            ThrowFileError("Open", EISDIR);
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            ThrowFileText("Open", kNotRegularText);
        }
        // mmap refuses a length of 0. An empty file therefore keeps null data and size 0, yet
        // still counts as open.
        if (st.st_size > 0) {
            void *p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p == MAP_FAILED) {
                const int error = errno;
                ::close(fd);
                ThrowFileError("Open", error);
            }
            // From here the Mapping owns the pages and unmaps them with the size set below. They
            // outlive the descriptor, which can be closed at once.
            map->mapped = p;
            // Searches read records all over a master file: mapped in 2 MB pages where the
            // kernel can (pages it reads in for this mapping), a walk misses the TLB far less.
            if (st.st_size >= kHugePageWorthFrom)
                ::madvise(p, static_cast<std::size_t>(st.st_size), MADV_HUGEPAGE);
            map->data = static_cast<const std::byte *>(p);
            map->size = static_cast<std::size_t>(st.st_size);
        }
        ::close(fd);
    }
    // Reached only on success; after a throw the object stays closed, because Close ran at the
    // start.
    m_map = std::move(map);
    m_position = 0;
    return true;
}

bool DatabaseFile::IsOpen() const
{
    return m_map != nullptr;
}

void DatabaseFile::Close()
{
    m_map.reset();
    m_position = 0;
}

std::int64_t DatabaseFile::Size() const
{
    return m_map ? static_cast<std::int64_t>(m_map->size) : 0;
}

std::span<const std::byte> DatabaseFile::Bytes() const
{
    if (!m_map)
        return {};
    return { m_map->data, m_map->size };
}

void DatabaseFile::CheckOpen(const char *operation) const
{
    if (!m_map)
        ThrowNotOpen(operation);
}

void DatabaseFile::ThrowNotOpen(const char *operation) const
{
    throw xmsg(m_path + ": not open in " + operation);
}

void DatabaseFile::ThrowFileError(const char *operation, int error) const
{
    ThrowFileText(operation, std::strerror(error));
}

void DatabaseFile::ThrowFileText(const char *operation, std::string text) const
{
    // Cuts the text at its first line break, so the message stays on one line.
    if (auto nl = text.find('\n'); nl != std::string::npos)
        text.resize(nl);
    throw xmsg(m_path + ": " + text + " in " + operation);
}

std::size_t DatabaseFile::Read(std::span<std::byte> buffer)
{
    CheckOpen("Read");
    const auto size = static_cast<std::int64_t>(m_map->size);
    // Seek allows positions past the end; without this test the subtraction below would go
    // negative and become a huge size.
    if (m_position >= size)
        return 0;
    const auto available = static_cast<std::size_t>(size - m_position);
    const std::size_t n = buffer.size() < available ? buffer.size() : available;
    CheckReadable("Read", n);
    if (n > 0)
        std::memcpy(buffer.data(), m_map->data + m_position, n);
    m_position += static_cast<std::int64_t>(n);
    return n;
}

std::size_t DatabaseFile::Write(std::span<const std::byte> buffer)
{
    CheckOpen("Write");
    if (buffer.empty())
        return 0;
    // EBADF is what a write to a descriptor opened only for reading reports. The call does not
    // return, so no value follows.
    ThrowFileError("Write", EBADF);
}

int DatabaseFile::Seek(std::int64_t position)
{
    CheckOpen("Seek");
    // A stdio stream accepts positions past the end (reads there return nothing) but refuses
    // negative ones.
    if (position < 0)
        ThrowFileError("Seek", EINVAL);
    m_position = position;
    return 0;
}

std::int64_t DatabaseFile::Tell()
{
    CheckOpen("Tell");
    return m_position;
}

bool DatabaseFile::Gets(std::string &line)
{
    std::string_view view;
    const bool got = GetsView(view);
    // At the end of the file the view is empty, so the caller's string is cleared as well.
    line.assign(view);
    return got;
}

bool DatabaseFile::GetsView(std::string_view &line)
{
    CheckOpen("Gets");
    line = {};
    const auto size = static_cast<std::int64_t>(m_map->size);
    if (m_position >= size)
        return false;
    const char *begin = reinterpret_cast<const char *>(m_map->data) + m_position;
    const auto available = static_cast<std::size_t>(size - m_position);
    const void *lf = std::memchr(begin, '\n', available);
    // The + 1 takes in the LF: "ab\ncd" gives 3 bytes, then the 2 that remain without one.
    const std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char *>(lf) - begin) + 1 : available;
    CheckReadable("Gets", n);
    line = std::string_view(begin, n);
    m_position += static_cast<std::int64_t>(n);
    return true;
}

bool DatabaseFile::ReadInt32(std::int32_t &value)
{
    CheckOpen("Read");
    // In a 10-byte file position 6 is the last that works; from 7 on the result is false and value
    // is left alone.
    if (m_position < 0 || m_position + 4 > static_cast<std::int64_t>(m_map->size))
        return false;
    CheckReadable("Read", 4);
    value = LittleEndianInt32(m_map->data + m_position);
    m_position += 4;
    return true;
}
