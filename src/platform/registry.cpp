/*
 * Checks value names and key paths as plain text, and turns a declared setting into a call on the
 * virtual reads and writes, so each implementation supplies only the storage.
 */
#include "registry.h"

namespace {
bool HasForbiddenChar(const QString &text)
{
    return text.contains(QLatin1Char('\\')) || text.contains(QChar(u'\0'));
}
} // namespace

bool Registry::IsValidName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !HasForbiddenChar(name);
}

bool Registry::IsValidKey(const QString &key)
{
    // Must come before the split: an empty text splits into one empty part, which the loop would
    // reject.
    if (key.isEmpty())
        return true;
    if (HasForbiddenChar(key))
        return false;
    // Empty parts are kept by the split, so "MAG//Disks" gives "MAG", "", "Disks" and fails, as
    // does a leading or trailing '/'.
    for (const QString &part : key.split(QLatin1Char('/'))) {
        if (part.isEmpty())
            return false;
    }
    return true;
}

std::uint32_t Registry::ReadSetting(const DwordSetting &setting) const
{
    return Dword(
        HiveOf(setting.file), QString::fromLatin1(setting.key), QString::fromLatin1(setting.name), setting.fallback);
}

std::optional<QString> Registry::ReadSetting(const StringSetting &setting) const
{
    std::optional<QString> text
        = ReadString(HiveOf(setting.file), QString::fromLatin1(setting.key), QString::fromLatin1(setting.name));
    // A stored empty text counts as present and is kept; a null default leaves none.
    if (!text && setting.fallback)
        text = QString::fromLatin1(setting.fallback);
    return text;
}

bool Registry::WriteSetting(const DwordSetting &setting, std::uint32_t value)
{
    return WriteDword(HiveOf(setting.file), QString::fromLatin1(setting.key), QString::fromLatin1(setting.name), value);
}

bool Registry::WriteSetting(const StringSetting &setting, const QString &value)
{
    return WriteString(
        HiveOf(setting.file), QString::fromLatin1(setting.key), QString::fromLatin1(setting.name), value);
}
