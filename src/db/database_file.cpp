#include "database_file.h"

#include "change_watch.h"
#include "database_directory.h"
#include "mapped_file.h"
#include "xmsg.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The open file: either a read-only mapping of the file or a view of in-memory bytes.
struct DatabaseFile::Mapping {
    const std::byte *data = nullptr;
    std::size_t size = 0;
    std::unique_ptr<MappedFile> file; // set when data comes from the file
    // Shares ownership of the in-memory bytes, so data stays valid as long as this mapping lives.
    std::shared_ptr<const std::string> memory;
};

DatabaseFile::DatabaseFile(std::string name)
    : m_name(std::move(name))
    , m_path(m_name)
{
}

// Defined here because destroying the unique_ptr needs the complete Mapping type, which the header
// only declares.
DatabaseFile::~DatabaseFile() = default;

void DatabaseFile::SetMemoryContents(
    std::string bytes, std::optional<std::int64_t> failAfter, std::optional<std::int64_t> failUntil)
{
    Close();
    m_memory = std::make_shared<const std::string>(std::move(bytes));
    m_failAfter = failAfter;
    m_failUntil = failUntil;
}

void DatabaseFile::CheckReadable(const char *operation, std::int64_t at, std::size_t count) const
{
    if (m_failAfter && count > 0 && at + static_cast<std::int64_t>(count) > *m_failAfter
        && (!m_failUntil || at < *m_failUntil))
        ThrowFileError(operation, EIO);
}

bool DatabaseFile::Open()
{
    Close();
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
        // The count of changes is taken before the file is looked at: a change after this moves
        // it, and the next ChangedOnDisk asks the file system.
        ChangeWatch &watch = ChangeWatch::Instance();
        const auto folderOf = [](const std::string &path) {
            const auto slash = path.rfind('/');
            return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
        };
        m_watched = watch.Watch(folderOf(m_path));
        // A name that is a link (the files of a database set are) changes where it leads: its
        // target's folder is watched too, so that a copy written through the link is seen.
        if (m_watched) {
            if (char *real = ::realpath(m_path.c_str(), nullptr)) {
                m_watched = watch.Watch(folderOf(real));
                std::free(real);
            }
        }
        m_seenGeneration.store(watch.Generation(), std::memory_order_relaxed);
        // Not blocking: open() of a FIFO would wait for a writer for ever. Anything but a
        // regular file is refused before a byte is read.
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            ThrowFileError("Open", errno);
        struct stat st { };
        if (::fstat(fd, &st) != 0) {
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
        map->file = MappedFile::Map(fd); // takes the descriptor
        if (!map->file)
            ThrowFileError("Open", errno);
        const auto bytes = map->file->Bytes();
        // Readers jump about the file (binary searches, records in index order), so a fault
        // reads only its own page: the kernel's read-around would read megabytes around each
        // one (and 2 MB pages would count each touch as 2 MB resident). What a reader will use
        // it asks for ahead, with WillNeed.
        if (!bytes.empty())
            ::madvise(const_cast<std::byte *>(bytes.data()), bytes.size(), MADV_RANDOM);
        // The same for reads round the mapping (ReadAt): the kernel's read-ahead would read far
        // past each one, into large page-cache pieces that a later fault maps whole.
        ::posix_fadvise(map->file->Descriptor(), 0, 0, POSIX_FADV_RANDOM);
        map->data = bytes.data();
        map->size = bytes.size();
    }
    m_map = std::move(map);
    m_position = 0;
    return true;
}

bool DatabaseFile::Faulted() const
{
    return m_map && m_map->file && m_map->file->Faulted();
}

void DatabaseFile::CheckNotFaulted(const char *operation) const
{
    if (Faulted())
        ThrowFileText(operation, MappedFile::kChangedText);
}

void DatabaseFile::CheckIntact(const char *operation) const
{
    if (!m_map || !m_map->file)
        return;
    CheckNotFaulted(operation);
    if (m_watched && ChangeWatch::Instance().Generation() == m_seenGeneration.load(std::memory_order_relaxed))
        return;
    if (m_map->file->Changed())
        ThrowFileText(operation, MappedFile::kChangedText);
}

bool DatabaseFile::ChangedOnDisk() const
{
    if (!m_map || !m_map->file)
        return false;
    if (Faulted())
        return true;
    if (!m_watched)
        return m_map->file->ChangedOnDisk(m_path);
    const std::uint64_t generation = ChangeWatch::Instance().Generation();
    if (generation == m_seenGeneration.load(std::memory_order_relaxed))
        return false;
    if (m_map->file->ChangedOnDisk(m_path))
        return true;
    m_seenGeneration.store(generation, std::memory_order_relaxed);
    return false;
}

void DatabaseFile::WillNeed(std::int64_t at, std::int64_t bytes) const
{
    if (!m_map || !m_map->file || at < 0 || bytes <= 0 || at >= static_cast<std::int64_t>(m_map->size))
        return;
    static const auto pageSize = static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
    const std::int64_t end = std::min(at + bytes, static_cast<std::int64_t>(m_map->size));
    const std::int64_t start = at & ~(pageSize - 1);
    ::madvise(const_cast<std::byte *>(m_map->data) + start, static_cast<std::size_t>(end - start), MADV_WILLNEED);
}

bool DatabaseFile::Resident(std::int64_t at) const
{
    if (!m_map || at < 0 || at >= static_cast<std::int64_t>(m_map->size))
        return false;
    if (!m_map->file)
        return true;
    static const auto pageSize = static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    const std::int64_t start = at & ~(pageSize - 1);
    return ::mincore(const_cast<std::byte *>(m_map->data) + start, 1, &resident) == 0 && (resident & 1) != 0;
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
    if (m_position >= size)
        return 0;
    const auto available = static_cast<std::size_t>(size - m_position);
    const std::size_t n = buffer.size() < available ? buffer.size() : available;
    CheckReadable("Read", m_position, n);
    if (n > 0)
        std::memcpy(buffer.data(), m_map->data + m_position, n);
    CheckNotFaulted("Read");
    m_position += static_cast<std::int64_t>(n);
    return n;
}

std::size_t DatabaseFile::ReadAt(std::int64_t at, std::span<std::byte> buffer, const char *operation) const
{
    CheckOpen(operation);
    const auto size = static_cast<std::int64_t>(m_map->size);
    if (at < 0 || at >= size || buffer.empty())
        return 0;
    const std::size_t n = std::min(buffer.size(), static_cast<std::size_t>(size - at));
    if (!m_map->file) {
        CheckReadable(operation, at, n);
        std::memcpy(buffer.data(), m_map->data + at, n);
        return n;
    }
    const int fd = m_map->file->Descriptor();
    for (std::size_t done = 0; done < n;) {
        const ssize_t got
            = ::pread(fd, buffer.data() + done, n - done, static_cast<off_t>(at) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowFileError(operation, errno);
        // The end came before the size the file had when it was opened: it was cut short.
        if (got == 0)
            ThrowFileText(operation, MappedFile::kChangedText);
        done += static_cast<std::size_t>(got);
    }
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
    const std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char *>(lf) - begin) + 1 : available;
    CheckReadable("Gets", m_position, n);
    CheckNotFaulted("Gets");
    line = std::string_view(begin, n);
    m_position += static_cast<std::int64_t>(n);
    return true;
}

bool DatabaseFile::ReadInt32(std::int32_t &value)
{
    CheckOpen("Read");
    if (m_position < 0 || m_position + 4 > static_cast<std::int64_t>(m_map->size))
        return false;
    CheckReadable("Read", m_position, 4);
    value = LittleEndianInt32(m_map->data + m_position);
    CheckNotFaulted("Read");
    m_position += 4;
    return true;
}
