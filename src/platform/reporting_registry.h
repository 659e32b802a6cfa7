#pragma once
// ReportingRegistry: the settings of another registry, with a call whenever a write cannot be
// stored (a full disc, a read-only settings folder), so the program can tell the user instead
// of dropping the setting silently. The stored file itself stays as it was (the registry writes
// whole files or nothing).

#include "registry.h"

#include <functional>

class ReportingRegistry : public Registry {
public:
    ReportingRegistry(Registry &inner, std::function<void()> writeFailed)
        : m_inner(inner)
        , m_writeFailed(std::move(writeFailed))
    {
    }

    std::optional<std::uint32_t> ReadDword(Hive hive, const QString &key, const QString &name) const override
    {
        return m_inner.ReadDword(hive, key, name);
    }
    std::optional<QString> ReadString(Hive hive, const QString &key, const QString &name) const override
    {
        return m_inner.ReadString(hive, key, name);
    }
    bool HasValue(Hive hive, const QString &key, const QString &name) const override
    {
        return m_inner.HasValue(hive, key, name);
    }
    QStringList ValueNames(Hive hive, const QString &key) const override { return m_inner.ValueNames(hive, key); }
    bool WriteDword(Hive hive, const QString &key, const QString &name, std::uint32_t value) override
    {
        return Checked(m_inner.WriteDword(hive, key, name, value));
    }
    bool WriteString(Hive hive, const QString &key, const QString &name, const QString &value) override
    {
        return Checked(m_inner.WriteString(hive, key, name, value));
    }
    bool DeleteValue(Hive hive, const QString &key, const QString &name) override
    {
        return Checked(m_inner.DeleteValue(hive, key, name));
    }

private:
    bool Checked(bool stored)
    {
        if (!stored && m_writeFailed)
            m_writeFailed();
        return stored;
    }

    Registry &m_inner;
    std::function<void()> m_writeFailed;
};
