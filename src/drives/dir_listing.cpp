/*
 * Lists one folder's entries by kind. ListDirectory reads the folder entry by entry, passes over
 * names that start with a dot, lets IsOfKind judge the rest and sorts what is left. A folder that
 * cannot be opened gives an empty list, the same as one with no match.
 */
#include "dir_listing.h"

#include "drive_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

// The entry's type from the folder itself where it says (no stat for most entries, as QDir).
bool IsOfKind(const std::string &path, unsigned char type, EntryKind kind)
{
    if (kind == EntryKind::Any)
        return true;
    // Links and entries whose type the folder does not tell go through stat, which follows links;
    // a broken link fails there and is dropped.
    const bool known = type == DT_DIR || type == DT_REG;
    bool folder = type == DT_DIR;
    bool file = type == DT_REG;
    if (!known) {
        struct stat st { };
        if (::stat(path.c_str(), &st) != 0)
            return false;
        folder = S_ISDIR(st.st_mode);
        file = S_ISREG(st.st_mode);
    }
    if (kind == EntryKind::Folders)
        return folder;
    return file && ::access(path.c_str(), R_OK) == 0;
}

} // namespace

std::vector<std::string> ListDirectory(std::string_view dir, EntryKind kind)
{
    const std::string base(dir.empty() ? std::string_view(".") : dir);
    const std::unique_ptr<DIR, int (*)(DIR *)> handle(::opendir(base.c_str()), ::closedir);
    std::vector<std::string> names;
    if (!handle)
        return names;
    while (const dirent *entry = ::readdir(handle.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.')
            continue;
        if (IsOfKind(JoinPath(base, name), entry->d_type, kind))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
