/*
 * Checks names and key paths as text alone; no store is consulted.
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
    if (key.isEmpty())
        return true;
    if (HasForbiddenChar(key))
        return false;
    // split() keeps empty parts, so a leading, trailing or doubled '/' is refused: "MAG//Disks"
    // yields an empty middle part.
    for (const QString &part : key.split(QLatin1Char('/'))) {
        if (part.isEmpty())
            return false;
    }
    return true;
}
