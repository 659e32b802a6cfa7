/*
 * Records ownership as the mere presence of a value named after the disc, under the publication's
 * key in the LocalMachine hive. The three functions build the same key and name, so what one
 * writes the others find.
 */
#include "disc_ownership.h"

#include "registry.h"
#include "registry_values.h"

namespace {

bool ValidNames(const QString &key, const QString &name)
{
    // Checked before each registry call; the && in the callers keeps invalid names from reaching
    // it.
    return Registry::IsValidKey(key) && Registry::IsValidName(name);
}

} // namespace

bool IsDiscOwned(const Registry &registry, const std::string &shortName, const std::string &label)
{
    const QString key = RegistryValues::DisksKey(QString::fromStdString(shortName));
    const QString name = QString::fromStdString(label);
    return ValidNames(key, name) && registry.HasValue(Hive::LocalMachine, key, name);
}

bool SetDiscOwned(Registry &registry, const std::string &shortName, const std::string &label)
{
    const QString key = RegistryValues::DisksKey(QString::fromStdString(shortName));
    const QString name = QString::fromStdString(label);
    return ValidNames(key, name) && registry.WriteDword(Hive::LocalMachine, key, name, 1);
}

bool ClearDiscOwned(Registry &registry, const std::string &shortName, const std::string &label)
{
    const QString key = RegistryValues::DisksKey(QString::fromStdString(shortName));
    const QString name = QString::fromStdString(label);
    // Deletes instead of writing 0, since a value of 0 would still read as owned.
    return ValidNames(key, name) && registry.DeleteValue(Hive::LocalMachine, key, name);
}
