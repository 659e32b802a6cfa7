/*
 * Brings drive and file names into one spelling by text rules, so that roots can be compared as
 * strings. CleanPath does the central work for two others: AsDriveRoot adds the closing "/" to its
 * result, and AbsolutePath first puts the working directory in front of a relative path. JoinPath
 * and DrivePath only put two pieces together and leave "." and ".." standing. Apart from getcwd
 * nothing asks the system, so links are not resolved.
 */
#include "drive_path.h"

#include "label_text.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// No empty, "." or ".." component and no trailing "/": the common case, kept as it is.
bool IsClean(std::string_view path)
{
    if (path == "/")
        return true;
    // front() needs a non-empty path; CleanPath returns early for an empty one.
    std::size_t start = path.front() == '/' ? 1 : 0;
    while (true) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == path.size())
            return true;
        start = end + 1;
    }
}

} // namespace

std::string CleanPath(std::string_view path)
{
    if (path.empty())
        return {};
    if (IsClean(path))
        return std::string(path);
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> parts;
    for (const std::string_view part : SplitText(path, '/')) {
        if (part.empty() || part == ".")
            continue;
        // Only a real name can be taken back: "a/../../b" gives "../b", since the second ".."
        // finds no name left to remove.
        if (part == "..") {
            // A path may climb above where it starts; Qt keeps "/.." too.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        out += parts[i];
    }
    // Only a relative path can end up empty, such as "a/.."; an absolute one already holds its
    // "/".
    if (out.empty())
        out = ".";
    return out;
}

std::string JoinPath(std::string_view dir, std::string_view name)
{
    if (!name.empty() && name.front() == '/')
        return std::string(name);
    std::string out(dir.empty() ? std::string_view(".") : dir);
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    if (name.empty())
        return out;
    if (out.back() != '/')
        out += '/';
    out += name;
    return out;
}

std::string AbsolutePath(std::string_view path)
{
    if (path.empty())
        return {};
    std::string joined;
    if (path.front() != '/') {
        std::vector<char> buffer(4096);
        // getcwd fails when the buffer is too small, so the buffer doubles from 4096 bytes until
        // the path fits or its size has passed 1 MiB.
        while (!::getcwd(buffer.data(), buffer.size())) {
            if (buffer.size() > (1u << 20))
                break;
            buffer.resize(buffer.size() * 2);
        }
        joined = std::string(buffer.data()) + "/";
    }
    joined += path;
    if (joined == "/")
        return joined;
    // A folder named with a trailing "/" keeps it (and is then no file).
    std::string absolute = CleanPath(joined);
    if (joined.back() == '/')
        absolute += '/';
    return absolute;
}

std::string FileNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string AsDriveRoot(std::string_view path)
{
    std::string root = CleanPath(path);
    if (root.empty() || root.back() != '/')
        root += '/';
    return root;
}

// Every trailing "/" of the root goes, so "/" becomes "" and gets its slash back at the end.
// "/mnt/cd/" with "\PAGES\P1.PCX" gives "/mnt/cd/PAGES/P1.PCX".
std::string DrivePath(std::string_view root, std::string_view relativeName)
{
    std::string_view base = root;
    while (!base.empty() && base.back() == '/')
        base.remove_suffix(1);
    std::string relative(relativeName);
    for (char &c : relative) {
        if (c == '\\')
            c = '/';
    }
    const std::size_t start = relative.find_first_not_of('/');
    return std::string(base) + "/" + (start == std::string::npos ? std::string() : relative.substr(start));
}
