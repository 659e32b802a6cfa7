/*
 * Turns the text of Linux's mountinfo into entries and classifies them. ParseMountInfo splits
 * lines and fields first and decodes escapes afterwards, so an escaped space cannot break a field
 * in two. The classifiers work on the decoded type and source. DecodeUdevLabel undoes the similar
 * hexadecimal escapes in udev names.
 */
#include "mount_table.h"

#include <QList>

namespace {

// mountinfo escapes space, tab, newline and backslash as \ooo.
QString DecodeOctal(const QByteArray &field)
{
    // Bytes are collected first and decoded as UTF-8 at the end, since one character may span
    // several escapes. "My\040Disc" becomes "My Disc": octal 040 is 32, a space. A backslash
    // without three octal digits after it is copied as it stands.
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = digits.size() == 3;
            for (const char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                out.append(static_cast<char>(digits.toInt(nullptr, 8) & 0xff));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

std::vector<MountEntry> ParseMountInfo(const QByteArray &text)
{
    std::vector<MountEntry> entries;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // id parent major:minor root mount-point options [optional...] - fstype source super-options
        qsizetype separator = -1;
        // The number of optional fields varies, so the separator is searched for; with none of
        // them it is field 6 itself.
        for (qsizetype i = 6; i < fields.size(); ++i) {
            if (fields[i] == "-") {
                separator = i;
                break;
            }
        }
        // Type and source must both follow the separator. This also drops the empty piece after
        // the last newline.
        if (separator < 0 || separator + 2 >= fields.size() || fields[4].isEmpty())
            continue;
        MountEntry entry;
        entry.mountPoint = DecodeOctal(fields[4]);
        entry.fsType = DecodeOctal(fields[separator + 1]);
        entry.source = DecodeOctal(fields[separator + 2]);
        if (!entry.mountPoint.startsWith(QLatin1Char('/')))
            continue;
        // "/mnt/cd/" becomes "/mnt/cd", while the root "/" keeps its only slash.
        while (entry.mountPoint.size() > 1 && entry.mountPoint.endsWith(QLatin1Char('/')))
            entry.mountPoint.chop(1);
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool IsCdRomMount(const MountEntry &entry)
{
    if (entry.fsType == QLatin1String("iso9660") || entry.fsType == QLatin1String("udf"))
        return true;
    if (!entry.source.startsWith(QLatin1String("/dev/sr")))
        return false;
    // The prefix "/dev/sr" is 7 characters long, so "/dev/sr0" leaves "0"; a bare "/dev/sr" or a
    // non-digit in the rest is refused.
    const QStringView number = QStringView(entry.source).mid(7);
    if (number.isEmpty())
        return false;
    for (const QChar c : number) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

bool IsPseudoFileSystem(const MountEntry &entry)
{
    static const char *const kPseudo[] = { "autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs", "debugfs",
        "devpts", "efivarfs", "fusectl", "hugetlbfs", "mqueue", "nsfs", "proc", "pstore", "rpc_pipefs", "securityfs",
        "selinuxfs", "sysfs", "tracefs" };
    for (const char *type : kPseudo) {
        if (entry.fsType == QLatin1String(type))
            return true;
    }
    return false;
}

// Replaces each \x and two hex digits by that byte: "My\x20Disc" becomes "My Disc". Bytes are
// joined before decoding, so "\xc3\xa9" yields the single character é.
QString DecodeUdevLabel(const QString &name)
{
    QByteArray out;
    const QByteArray bytes = name.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && i + 3 < bytes.size() && bytes[i + 1] == 'x' && IsHexDigit(bytes[i + 2])
            && IsHexDigit(bytes[i + 3])) {
            out.append(static_cast<char>(bytes.mid(i + 2, 2).toInt(nullptr, 16)));
            i += 3;
            continue;
        }
        out.append(bytes[i]);
    }
    return QString::fromUtf8(out);
}
