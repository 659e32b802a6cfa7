#include "atomic_file.h"

#include "xmsg.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "not a regular file";
}

// The permissions a new file gets: what the process's umask leaves of 0666. Read from /proc
// rather than by setting the umask, which would race with other threads creating files.
unsigned NewFileMode()
{
    static const unsigned mode = [] {
        unsigned mask = 022;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Umask:", 0) == 0) {
                mask = static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
                break;
            }
        return 0666u & ~mask;
    }();
    return mode;
}

// The target may be missing or a regular file (whose permissions the new file keeps); anything
// else is refused. lstat: a link at the target's name is itself refused, not followed.
unsigned CheckTarget(const std::string &path)
{
    struct stat st { };
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return NewFileMode();
        throw xmsg(path + ": " + std::strerror(errno) + " in Open");
    }
    if (!S_ISREG(st.st_mode))
        throw xmsg(path + ": is " + KindOf(st.st_mode) + ", not a regular file; it is not replaced");
    return st.st_mode & 0777u;
}

} // namespace

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    std::string folder = path.substr(0, slash);
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

AtomicFile::AtomicFile(std::string path)
    : m_path(std::move(path))
{
    m_mode = CheckTarget(m_path);
    // mkostemp opens with O_CREAT | O_EXCL: a name that exists, a planted link included, is
    // never opened; another name is drawn instead.
    m_temp = m_path + ".tmp-XXXXXX";
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        m_temp.clear();
        throw xmsg(m_path + ": " + std::strerror(error) + " in Open");
    }
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
}

void AtomicFile::Fail(const char *operation, int error)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
    throw xmsg(m_path + ": " + std::strerror(error) + " in " + operation);
}

void AtomicFile::Write(std::string_view bytes)
{
    if (m_fd < 0)
        throw xmsg(m_path + ": already closed in Write");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("Write", errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void AtomicFile::Commit()
{
    if (m_fd < 0)
        throw xmsg(m_path + ": already closed in Commit");
    if (::fchmod(m_fd, static_cast<mode_t>(m_mode)) != 0 || ::fsync(m_fd) != 0)
        Fail("Write", errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        Fail("Write", errno);
    // Checked again just before: the target may have changed while the data was written.
    try {
        CheckTarget(m_path);
    } catch (...) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        throw;
    }
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0)
        Fail("Rename", errno);
    m_temp.clear();
    // The rename itself is made durable with the folder.
    const int dir = ::open(FolderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void WriteFileAtomically(const std::string &path, std::string_view bytes)
{
    AtomicFile file(path);
    file.Write(bytes);
    file.Commit();
}
