/*
 * Turns mountinfo text into MountEntry records and classifies them by their strings alone, without
 * touching the file system. ParseMountInfo decodes the fields and strips trailing slashes, and the
 * two predicates rely on that form. DecodeUdevLabel stands apart and undoes a different escape,
 * the one in label link names.
 */
#include "mount_table.h"

#include "label_text.h"

#include <algorithm>
#include <array>

namespace {

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that IsHexDigit has accepted; anything else would be computed as if it were
// a capital letter.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
}

// mountinfo escapes space, tab, newline and backslash as \ooo.
std::string DecodeOctal(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // An escape needs all three digits; an incomplete one is kept as it stands.
        if (c == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) && IsOctalDigit(field[i + 2])
            && IsOctalDigit(field[i + 3])) {
            // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a space. Three digits can reach 511, hence
            // the mask to one byte.
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out.push_back(static_cast<char>(value & 0xff));
            i += 3;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

} // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text)
{
    std::vector<MountEntry> entries;
    for (const std::string_view line : SplitText(text, '\n')) {
        const std::vector<std::string_view> fields = SplitText(line, ' ');
        // id parent major:minor root mount-point options [optional...] - fstype source super-options
        std::size_t separator = 0;
        // The number of optional fields varies, so the "-" has to be searched for. The search
        // starts at 6, which leaves 0 free to mean "not found".
        for (std::size_t i = 6; i < fields.size(); ++i) {
            if (fields[i] == "-") {
                separator = i;
                break;
            }
        }
        // Also drops the empty piece after the last line feed.
        if (separator == 0 || separator + 2 >= fields.size() || fields[4].empty())
            continue;
        MountEntry entry;
        // Decoding comes after the split, or a space in a mount point would break the fields
        // apart.
        entry.mountPoint = DecodeOctal(fields[4]);
        entry.fsType = DecodeOctal(fields[separator + 1]);
        entry.source = DecodeOctal(fields[separator + 2]);
        if (entry.mountPoint.empty() || entry.mountPoint.front() != '/')
            continue;
        // Stops at one character so that "/" survives.
        while (entry.mountPoint.size() > 1 && entry.mountPoint.back() == '/')
            entry.mountPoint.pop_back();
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool IsCdRomMount(const MountEntry &entry)
{
    if (entry.fsType == "iso9660" || entry.fsType == "udf")
        return true;
    const std::string_view source = entry.source;
    // 7 is the length of "/dev/sr". The bare prefix is refused here because all_of is true for an
    // empty range.
    if (!source.starts_with("/dev/sr") || source.size() == 7)
        return false;
    return std::all_of(source.begin() + 7, source.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsPseudoFileSystem(const MountEntry &entry)
{
    static constexpr std::array<std::string_view, 21> kPseudo = { "autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2",
        "configfs", "debugfs", "devpts", "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue", "nsfs", "proc",
        "pstore", "rpc_pipefs", "securityfs", "selinuxfs", "sysfs", "tracefs" };
    if (std::find(kPseudo.begin(), kPseudo.end(), entry.fsType) != kPseudo.end())
        return true;
    // Whatever is mounted in the kernel's own trees (a tmpfs on /dev or /sys/fs/cgroup) holds
    // no volume's files; a tmpfs elsewhere (/run, /tmp) may.
    for (const std::string_view tree : { "/dev", "/proc", "/sys" }) {
        const std::string_view point = entry.mountPoint;
        // The character after the prefix must be a slash: "/dev/shm" matches, "/devices" does not.
        if (point.starts_with(tree) && (point.size() == tree.size() || point[tree.size()] == '/'))
            return true;
    }
    return false;
}

std::string DecodeUdevLabel(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && IsHexDigit(name[i + 2])
            && IsHexDigit(name[i + 3])) {
            // Bytes are appended one by one, so a UTF-8 letter escaped as \xc3\xa9 comes back as
            // its two bytes.
            out.push_back(static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3])));
            i += 3;
            continue;
        }
        out.push_back(name[i]);
    }
    return out;
}
