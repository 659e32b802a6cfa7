#include "database_lock.h"

#include "xmsg.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the holder wrote: its first line, printable characters only, at most 200 of them.
std::string HolderOf(int fd)
{
    char text[200];
    const ssize_t got = ::pread(fd, text, sizeof text, 0);
    std::string holder;
    for (ssize_t i = 0; i < got && text[i] != '\n'; ++i)
        if (text[i] >= ' ' && text[i] < 127)
            holder += text[i];
    return holder.empty() ? std::string("another scrib-tool run") : holder;
}

} // namespace

DatabaseLock::DatabaseLock(const std::string &directory, const std::string &holder)
{
    const std::string path = directory + "/" + kFileName;
    // Not following a link, not waiting on a FIFO: the lock file is a plain file of its own.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (m_fd < 0)
        throw xmsg(path + ": " + std::strerror(errno) + " in Open");
    struct stat st { };
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        throw xmsg(path + ": not a regular file; the database cannot be locked");
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string other = error == EWOULDBLOCK ? HolderOf(m_fd) : std::string();
        ::close(m_fd);
        if (error != EWOULDBLOCK)
            throw xmsg(path + ": " + std::strerror(error) + " in Lock");
        throw xmsg(directory + ": " + other + " is using this database; try again when it has finished");
    }
    const std::string text = holder + " (process " + std::to_string(::getpid()) + ")\n";
    // Only a note for the next run: a failure to write it costs nothing but the name.
    if (::ftruncate(m_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, text.data(), text.size(), 0);
    }
}

DatabaseLock::~DatabaseLock()
{
    ::close(m_fd);
}
