/*
 * Values live in one ordered map whose id is the hive number with the case-folded key and name, so
 * lookups ignore case. The typed writers pass through Store, which applies the failure switch and
 * the validity checks before SetRaw inserts the value. The readers find the entry and leave it to
 * the variant converters to decide whether its type fits.
 */
#include "memory_registry.h"

#include "registry_value_types.h"

MemoryRegistry::Id MemoryRegistry::IdOf(Hive hive, const QString &key, const QString &name)
{
    return { static_cast<int>(hive), key.toCaseFolded(), name.toCaseFolded() };
}

std::optional<std::uint32_t> MemoryRegistry::ReadDword(Hive hive, const QString &key, const QString &name) const
{
    const auto it = m_values.find(IdOf(hive, key, name));
    return it == m_values.end() ? std::nullopt : DwordFromVariant(it->second.value);
}

std::optional<QString> MemoryRegistry::ReadString(Hive hive, const QString &key, const QString &name) const
{
    const auto it = m_values.find(IdOf(hive, key, name));
    return it == m_values.end() ? std::nullopt : StringFromVariant(it->second.value);
}

bool MemoryRegistry::HasValue(Hive hive, const QString &key, const QString &name) const
{
    return m_values.count(IdOf(hive, key, name)) != 0;
}

QStringList MemoryRegistry::ValueNames(Hive hive, const QString &key) const
{
    QStringList names;
    const QString folded = key.toCaseFolded();
    // Ids sort by hive, key, then name, so the names come out in case-folded order, each in the
    // spelling it was inserted with.
    for (const auto &[id, stored] : m_values) {
        if (std::get<0>(id) == static_cast<int>(hive) && std::get<1>(id) == folded)
            names.append(stored.name);
    }
    return names;
}

bool MemoryRegistry::Store(Hive hive, const QString &key, const QString &name, const QVariant &value)
{
    if (m_failWrites || !IsValidKey(key) || !IsValidName(name))
        return false;
    SetRaw(hive, key, name, value);
    return true;
}

bool MemoryRegistry::WriteDword(Hive hive, const QString &key, const QString &name, std::uint32_t value)
{
    return Store(hive, key, name, QVariant(static_cast<qulonglong>(value)));
}

bool MemoryRegistry::WriteString(Hive hive, const QString &key, const QString &name, const QString &value)
{
    return Store(hive, key, name, QVariant(value));
}

bool MemoryRegistry::DeleteValue(Hive hive, const QString &key, const QString &name)
{
    if (m_failWrites)
        return false;
    // Erasing a value that does not exist changes nothing and still counts as success.
    m_values.erase(IdOf(hive, key, name));
    return true;
}

void MemoryRegistry::SetRaw(Hive hive, const QString &key, const QString &name, const QVariant &value)
{
    // An existing entry is left alone by try_emplace: storing "Size" and then "SIZE" keeps one
    // entry, named "Size", with the second value.
    auto [it, inserted] = m_values.try_emplace(IdOf(hive, key, name), Stored { name, value });
    if (!inserted)
        it->second.value = value;
}
