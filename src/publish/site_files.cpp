#include "site_files.h"

#include "xmsg.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

[[noreturn]] void Fail(const std::string &path, const char *operation, int error)
{
    throw xmsg(path + ": " + std::strerror(error) + " in " + operation);
}

// One folder level: made unless it is there; anything but a folder at its name is an error.
void MakeFolder(const std::string &path)
{
    if (::mkdir(path.c_str(), 0755) == 0)
        return;
    const int error = errno;
    struct stat st { };
    if (error == EEXIST && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return;
    Fail(path, "MakeFolder", error == EEXIST ? ENOTDIR : error);
}

} // namespace

SiteFiles::SiteFiles(std::string root)
    : m_root(std::move(root))
{
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
    if (m_root.empty())
        throw xmsg("the site needs a folder");
    std::string prefix;
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t next = m_root.find('/', at + 1);
        prefix = m_root.substr(0, next);
        if (!prefix.empty() && prefix != "/")
            MakeFolder(prefix);
        at = next;
    }
    const std::string lock = PathOf(".lock");
    m_lock = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_lock < 0)
        Fail(lock, "Open", errno);
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lock);
        throw xmsg(m_root + ": another scrib-tool publish is writing this site");
    }
}

SiteFiles::~SiteFiles()
{
    ::close(m_lock);
}

void SiteFiles::MakeFolders(const std::string &relative)
{
    // Folders from the deepest that exists on: a page's tiles share most of theirs.
    const std::size_t slash = relative.rfind('/');
    if (slash == std::string::npos)
        return;
    const std::string folder = PathOf(relative.substr(0, slash));
    struct stat st { };
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return;
    for (std::size_t at = relative.find('/'); at != std::string::npos && at <= slash; at = relative.find('/', at + 1))
        MakeFolder(PathOf(relative.substr(0, at)));
}

void SiteFiles::WriteQuick(const std::string &relative, std::string_view bytes)
{
    MakeFolders(relative);
    const std::string path = PathOf(relative);
    // One writer per file at a time (a page's files belong to one job), so a fixed temporary
    // name is safe, and a run after a kill replaces what the killed one left.
    const std::string temp = path + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail(path, "Create", errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temp.c_str());
            Fail(path, "Write", error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail(path, "Rename", error);
    }
    m_bytes += bytes.size();
    ++m_files;
}

void SiteFiles::LinkQuick(const std::string &existing, const std::string &relative)
{
    MakeFolders(relative);
    const std::string from = PathOf(existing), path = PathOf(relative), temp = path + ".part";
    ::unlink(temp.c_str());
    if (::link(from.c_str(), temp.c_str()) != 0) {
        std::ifstream in(from, std::ios::binary);
        WriteQuick(relative, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        return;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail(path, "Rename", error);
    }
    ++m_files;
}

bool SiteFiles::Holds(const std::string &relative, std::string_view bytes) const
{
    std::ifstream in(PathOf(relative), std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    if (static_cast<std::uint64_t>(in.tellg()) != bytes.size())
        return false;
    in.seekg(0);
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return held == bytes;
}

void SiteFiles::PrepareFor(const std::string &relative)
{
    MakeFolders(relative);
    // AtomicFile's temporaries are the name, ".tmp-" and a random part; one writer per name.
    const std::string path = PathOf(relative);
    const std::size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash), prefix = path.substr(slash + 1) + ".tmp-";
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir))
        if (std::string_view(entry->d_name).starts_with(prefix))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    ::closedir(dir);
}

bool SiteFiles::WriteIfChanged(const std::string &relative, std::string_view bytes)
{
    if (Holds(relative, bytes))
        return false;
    WriteQuick(relative, bytes);
    return true;
}
