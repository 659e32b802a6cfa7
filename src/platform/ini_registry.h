#pragma once
// IniRegistry: the registry as two INI files in the config directory, user.ini for the current
// user and machine.ini for the local machine. Top-level values live under [General], subkeys are
// groups ("MAG/Disks/MAG_1995=1"). Every write is synced at once; QSettings saves through a
// temporary file and a rename, so a crash never leaves a torn file. A file that is missing,
// unreadable or malformed reads as empty (every value takes its default); before a new one is
// written, a malformed file is kept as <file>.damaged. A file that is not UTF-8 is read as
// Latin-1 text (and stored as UTF-8). Anything but a regular file is never opened for reading
// nor replaced.

#include "registry.h"

#include <memory>

class QSettings;

class IniRegistry final : public Registry {
public:
    /// Uses `configDir`/user.ini and `configDir`/machine.ini; the directory is created on the
    /// first write.
    explicit IniRegistry(QString configDir);
    ~IniRegistry() override;
    IniRegistry(const IniRegistry &) = delete;
    IniRegistry &operator=(const IniRegistry &) = delete;

    const QString &ConfigDir() const { return m_configDir; }
    QString FilePath(Hive hive) const;

    std::optional<std::uint32_t> ReadDword(Hive hive, const QString &key, const QString &name) const override;
    std::optional<QString> ReadString(Hive hive, const QString &key, const QString &name) const override;
    bool HasValue(Hive hive, const QString &key, const QString &name) const override;
    QStringList ValueNames(Hive hive, const QString &key) const override;
    bool WriteDword(Hive hive, const QString &key, const QString &name, std::uint32_t value) override;
    bool WriteString(Hive hive, const QString &key, const QString &name, const QString &value) override;
    bool DeleteValue(Hive hive, const QString &key, const QString &name) override;

private:
    struct File;
    File &FileOf(Hive hive) const;
    bool Write(Hive hive, const QString &key, const QString &name, const class QVariant *value);

    QString m_configDir;
    std::unique_ptr<File> m_user;
    std::unique_ptr<File> m_machine;
};
