#include "mount_table_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <utility>

namespace {

// The mount table of a busy machine is tens of kilobytes; stop well beyond that.
constexpr std::size_t kMaxMountInfoBytes = 4 << 20;

// Read from the start until a read gives nothing (/proc files report size 0), within the bound.
bool ReadFd(int fd, std::string &text)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    char buffer[16 * 1024];
    while (text.size() <= kMaxMountInfoBytes) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

int OpenForReading(const std::string &path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

std::string ReadFile(const std::string &path)
{
    std::string text;
    const int fd = OpenForReading(path);
    if (fd < 0)
        return text;
    if (!ReadFd(fd, text))
        text.clear();
    ::close(fd);
    return text;
}

} // namespace

MountTableFile::MountTableFile(std::string path)
    : m_path(std::move(path))
{
    if (m_path.starts_with("/proc/"))
        m_fd = OpenForReading(m_path);
}

MountTableFile::~MountTableFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::shared_ptr<const std::vector<MountEntry>> MountTableFile::Shared()
{
    using Table = std::vector<MountEntry>;
    if (m_fd < 0)
        return std::make_shared<const Table>(ParseMountInfo(ReadFile(m_path)));
    // The event is raised once per change, so a change seen here is read at once; a change
    // while reading raises it again for the next call.
    pollfd event { m_fd, POLLPRI, 0 };
    const int polled = ::poll(&event, 1, 0);
    if (polled == 0 && m_entries)
        return m_entries;
    std::string text;
    if (polled >= 0 && ReadFd(m_fd, text)) {
        m_entries = std::make_shared<const Table>(ParseMountInfo(text));
        return m_entries;
    }
    m_entries.reset();
    return std::make_shared<const Table>(ParseMountInfo(ReadFile(m_path)));
}
