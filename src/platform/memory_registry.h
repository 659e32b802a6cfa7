#pragma once
// MemoryRegistry: a registry held in memory, for tests and for tools that must not touch the
// user's settings. Values keep their type, so a test can store a value of the wrong type.

#include "registry.h"

#include <QVariant>

#include <map>
#include <tuple>

class MemoryRegistry final : public Registry {
public:
    std::optional<std::uint32_t> ReadDword(Hive hive, const QString &key, const QString &name) const override;
    std::optional<QString> ReadString(Hive hive, const QString &key, const QString &name) const override;
    bool HasValue(Hive hive, const QString &key, const QString &name) const override;
    QStringList ValueNames(Hive hive, const QString &key) const override;
    bool WriteDword(Hive hive, const QString &key, const QString &name, std::uint32_t value) override;
    bool WriteString(Hive hive, const QString &key, const QString &name, const QString &value) override;
    bool DeleteValue(Hive hive, const QString &key, const QString &name) override;

    /// Stores any value as it is (a wrong type, say), bypassing the typed writers.
    void SetRaw(Hive hive, const QString &key, const QString &name, const QVariant &value);
    /// Makes every later write fail, as a full disc would.
    void SetFailWrites(bool fail) { m_failWrites = fail; }

private:
    // Keys and names match without regard to case, as in the registry; the stored spelling is kept.
    using Id = std::tuple<int, QString, QString>;
    struct Stored {
        QString name;
        QVariant value;
    };
    static Id IdOf(Hive hive, const QString &key, const QString &name);
    bool Store(Hive hive, const QString &key, const QString &name, const QVariant &value);
    std::map<Id, Stored> m_values;
    bool m_failWrites = false;
};
