#include "database_set.h"

#include "atomic_file.h"
#include "xmsg.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string &path, const char *operation, int error)
{
    throw xmsg(path + ": " + std::strerror(error) + " in " + operation);
}

std::string LinkTo(const std::string &name)
{
    return std::string(kDatabaseSetLink) + "/" + name;
}

std::optional<std::string> ReadLink(const std::string &path)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t got = ::readlink(path.c_str(), target.data(), target.size());
    if (got < 0 || static_cast<std::size_t>(got) >= target.size())
        return std::nullopt;
    target.resize(static_cast<std::size_t>(got));
    return target;
}

void SyncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The permissions a new folder gets: what the umask leaves of 0777 (mkdtemp gives 0700, which
// would shut out other users' viewers).
mode_t NewFolderMode()
{
    return static_cast<mode_t>(0777u & ~ProcessUmask());
}

std::vector<std::string> Entries(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

class SetWriter {
public:
    explicit SetWriter(std::string directory)
        : m_dir(std::move(directory))
    {
    }

    void Write(const std::vector<DatabaseSetFile> &files);

private:
    std::string Path(const std::string &name) const { return m_dir + "/" + name; }
    bool IsSetLink(const std::string &name) const { return ReadLink(Path(name)) == LinkTo(name); }
    void CheckName(const std::string &name) const;
    std::string MakeSetFolder() const;
    // Points the link `name` at `target` in one rename.
    void PlaceLink(const std::string &name, const std::string &target);
    // Puts the file `from` at `to` (a name in a set folder) without copying where it can.
    static void LinkOrCopy(const std::string &from, const std::string &to);

    std::string m_dir;
    unsigned m_links = 0;
};

void SetWriter::CheckName(const std::string &name) const
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.rfind(kDatabaseSetLink, 0) == 0)
        throw xmsg(Path(name) + ": not a name a database file can have");
    struct stat st { };
    if (::lstat(Path(name).c_str(), &st) != 0) {
        if (errno != ENOENT)
            Fail(Path(name), "Open", errno);
        return;
    }
    if (S_ISREG(st.st_mode) || IsSetLink(name))
        return;
    throw xmsg(Path(name) + ": is "
        + (S_ISDIR(st.st_mode)        ? "a folder"
                : S_ISLNK(st.st_mode) ? "a symbolic link"
                                      : "not a regular file")
        + ", not a regular file; it is not replaced");
}

std::string SetWriter::MakeSetFolder() const
{
    std::string folder = Path(std::string(kDatabaseSetLink) + "-XXXXXX");
    if (!::mkdtemp(folder.data()))
        Fail(m_dir, "Create", errno);
    ::chmod(folder.c_str(), NewFolderMode());
    return folder.substr(m_dir.size() + 1);
}

void SetWriter::PlaceLink(const std::string &name, const std::string &target)
{
    const std::string temp = Path(name + ".tmp-link-" + std::to_string(::getpid()) + "-" + std::to_string(++m_links));
    ::unlink(temp.c_str());
    if (::symlink(target.c_str(), temp.c_str()) != 0)
        Fail(temp, "Create", errno);
    if (::rename(temp.c_str(), Path(name).c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail(Path(name), "Rename", error);
    }
}

void SetWriter::LinkOrCopy(const std::string &from, const std::string &to)
{
    const std::string temp = to + ".tmp-take";
    ::unlink(temp.c_str());
    if (::link(from.c_str(), temp.c_str()) != 0) {
        std::error_code ec;
        std::filesystem::copy_file(from, temp, ec);
        if (ec)
            throw xmsg(from + ": " + ec.message() + " in Copy");
    }
    if (::rename(temp.c_str(), to.c_str()) != 0)
        Fail(to, "Rename", errno);
}

void SetWriter::Write(const std::vector<DatabaseSetFile> &files)
{
    std::error_code ec;
    std::filesystem::create_directories(m_dir, ec);
    if (ec)
        throw xmsg(m_dir + ": " + ec.message() + " in Create");
    std::set<std::string> names;
    for (const DatabaseSetFile &f : files) {
        CheckName(f.name);
        names.insert(f.name);
    }

    // Left by a run that was stopped: set folders other than the current one, link temporaries.
    // The caller's lock keeps any other writer away.
    const std::optional<std::string> link = ReadLink(Path(kDatabaseSetLink));
    for (const std::string &entry : Entries(m_dir)) {
        const bool oldSet = entry.rfind(std::string(kDatabaseSetLink) + "-", 0) == 0 && entry != link;
        const std::size_t temp = entry.find(".tmp-link-");
        const bool linkTemp = temp != std::string::npos
            && (names.count(entry.substr(0, temp)) || entry.substr(0, temp) == kDatabaseSetLink);
        if (oldSet || linkTemp)
            std::filesystem::remove_all(Path(entry), ec);
    }
    struct stat st { };
    std::optional<std::string> current;
    if (link && ::stat(Path(*link).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        current = link;

    // Plain files of the set's names are taken into the current set first (one made for them
    // when there is none): each name shows the same bytes before and after.
    for (const std::string &name : names) {
        if (::lstat(Path(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (!current) {
            current = MakeSetFolder();
            PlaceLink(kDatabaseSetLink, *current);
        }
        LinkOrCopy(Path(name), Path(*current + "/" + name));
        SyncFolder(Path(*current));
        PlaceLink(name, LinkTo(name));
    }

    // The new set, whole, beside the current one; the files of the current set it does not
    // write are kept; permissions go with the name.
    const std::string next = MakeSetFolder();
    try {
        for (const DatabaseSetFile &f : files) {
            const std::string path = Path(next + "/" + f.name);
            WriteFileAtomically(path, f.bytes);
            if (::stat(Path(f.name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                ::chmod(path.c_str(), st.st_mode & 0777);
        }
        if (current)
            for (const std::string &entry : Entries(Path(*current)))
                if (!names.count(entry) && ::lstat(Path(*current + "/" + entry).c_str(), &st) == 0
                    && S_ISREG(st.st_mode) && entry.find(".tmp-") == std::string::npos)
                    LinkOrCopy(Path(*current + "/" + entry), Path(next + "/" + entry));
        SyncFolder(Path(next));
        // Names new to the folder get their link now: it leads nowhere until the switch, so
        // the name is missing, as it was.
        for (const std::string &name : names)
            if (!IsSetLink(name))
                PlaceLink(name, LinkTo(name));
    } catch (...) {
        std::filesystem::remove_all(Path(next), ec);
        throw;
    }

    // The switch, in one rename.
    PlaceLink(kDatabaseSetLink, next);
    SyncFolder(m_dir);
    if (current)
        std::filesystem::remove_all(Path(*current), ec);
}

} // namespace

void WriteDatabaseSet(const std::string &directory, const std::vector<DatabaseSetFile> &files)
{
    SetWriter(directory).Write(files);
}
