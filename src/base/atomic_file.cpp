#include "atomic_file.h"

#include "xmsg.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <sys/file.h>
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

// The permissions a new file gets: what the process's umask leaves of 0666.
unsigned NewFileMode()
{
    static const unsigned mode = 0666u & ~ProcessUmask();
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

std::string BaseNameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::size_t kTempSuffixLength = 6; // mkostemp's XXXXXX

// Removes the temporaries of `path` that no live writer holds: those a killed writer left. A
// writer holds an flock on its temporary from the moment it exists until it is renamed or
// removed, so one that can be locked here has nobody behind it. Links and anything but a
// regular file are left alone (and never followed).
void RemoveStaleTemporaries(const std::string &path)
{
    const std::string folder = FolderOf(path);
    const std::string prefix = BaseNameOf(path) + ".tmp-";
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + kTempSuffixLength || !name.starts_with(prefix))
            continue;
        const std::string temp = folder + "/" + std::string(name);
        const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {
        }, named {};
        // Still the same file under that name once locked: not renamed away meanwhile.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(temp.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(temp.c_str());
        ::close(fd);
    }
    ::closedir(dir);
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
    RemoveStaleTemporaries(m_path);
    for (;;) {
        // mkostemp opens with O_CREAT | O_EXCL: a name that exists, a planted link included, is
        // never opened; another name is drawn instead.
        m_temp = m_path + ".tmp-XXXXXX";
        m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
        if (m_fd < 0) {
            const int error = errno;
            m_temp.clear();
            throw xmsg(m_path + ": " + std::strerror(error) + " in Open");
        }
        // Locked for as long as it exists. Another writer's clean-up may have taken it in the
        // moment before (then it is gone, or about to be): another one is made. Where the file
        // system has no locks, the temporary simply goes unlocked.
        const int locked = ::flock(m_fd, LOCK_EX | LOCK_NB);
        if (locked != 0 && errno != EWOULDBLOCK)
            break;
        struct stat st { };
        if (locked == 0 && ::fstat(m_fd, &st) == 0 && st.st_nlink > 0)
            break;
        ::close(m_fd);
    }
}

AtomicFile::~AtomicFile()
{
    // Removed before the lock goes with the descriptor.
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    if (m_fd >= 0)
        ::close(m_fd);
}

void AtomicFile::Fail(const char *operation, int error)
{
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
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
    // Checked again just before: the target may have changed while the data was written.
    try {
        CheckTarget(m_path);
    } catch (...) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        ::close(m_fd);
        m_fd = -1;
        throw;
    }
    // Still open, so still locked, until it has its real name: nobody takes it for stale.
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0)
        Fail("Rename", errno);
    m_temp.clear();
    // The data is on disk already (fsync above), so what close says changes nothing.
    ::close(m_fd);
    m_fd = -1;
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

unsigned ProcessUmask()
{
    // Read from /proc rather than by setting the umask, which would race with other threads
    // creating files.
    unsigned mask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    return mask;
}
