#pragma once
// Registry: the settings store of the program. Two hives, as the program always had: values of
// the current user and values of the local machine. A key is a path below the program's own key
// ("" is the program's key itself, "MAG/Disks" a subkey); a value has a name and is either a
// DWORD (unsigned 32-bit) or a string. A missing value, or one of the wrong type, reads as none
// and the caller takes its default. Writes are durable when they return true.

#include "setting.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

enum class Hive { CurrentUser, LocalMachine };

class Registry {
public:
    virtual ~Registry() = default;

    /// The value as a DWORD; none when missing or not a decimal number in 0..4294967295.
    virtual std::optional<std::uint32_t> ReadDword(Hive hive, const QString &key, const QString &name) const = 0;
    /// The value as a string; none when missing or not a string.
    virtual std::optional<QString> ReadString(Hive hive, const QString &key, const QString &name) const = 0;
    /// True when a value of that name exists, whatever its type.
    virtual bool HasValue(Hive hive, const QString &key, const QString &name) const = 0;
    /// The names of the values directly in `key` (not its subkeys).
    virtual QStringList ValueNames(Hive hive, const QString &key) const = 0;

    /// Each write is stored at once; false when it could not be stored (nothing half-written).
    virtual bool WriteDword(Hive hive, const QString &key, const QString &name, std::uint32_t value) = 0;
    virtual bool WriteString(Hive hive, const QString &key, const QString &name, const QString &value) = 0;
    /// Removing a missing value succeeds.
    virtual bool DeleteValue(Hive hive, const QString &key, const QString &name) = 0;

    /// ReadDword with a default for a missing or unreadable value.
    std::uint32_t Dword(Hive hive, const QString &key, const QString &name, std::uint32_t fallback) const
    {
        return ReadDword(hive, key, name).value_or(fallback);
    }

    /// A declared setting (registry_values.h): the value, or the declaration's default.
    std::uint32_t ReadSetting(const DwordSetting &setting) const;
    /// The stored text, else the declaration's default, else none.
    std::optional<QString> ReadSetting(const StringSetting &setting) const;
    bool WriteSetting(const DwordSetting &setting, std::uint32_t value);
    bool WriteSetting(const StringSetting &setting, const QString &value);
    /// The hive of a settings file: the current user's for user.ini, the local machine's for
    /// machine.ini.
    static Hive HiveOf(SettingFile file) { return file == SettingFile::User ? Hive::CurrentUser : Hive::LocalMachine; }

    /// A value or key name is usable when it is non-empty and holds no '/', '\\' or NUL: those
    /// would name another key in the files.
    static bool IsValidName(const QString &name);
    static bool IsValidKey(const QString &key);
};
