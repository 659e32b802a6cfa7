// scrib-tool-settings.so: the platform layer's settings for the command-line tools.

#include "tool_settings.h"

#include "config_paths.h"
#include "disc_ownership.h"
#include "ini_registry.h"

namespace {

// User selects the current-user hive; any other value selects the local-machine one.
Hive HiveOf(ToolSettings::File file)
{
    return file == ToolSettings::File::User ? Hive::CurrentUser : Hive::LocalMachine;
}

class IniToolSettings final : public ToolSettings {
public:
    explicit IniToolSettings(const QString &dir)
        : m_registry(dir)
    {
    }
    std::string ConfigDir() const override { return m_registry.ConfigDir().toStdString(); }
    bool IsDiscOwned(const std::string &shortName, const std::string &label) const override
    {
        // The leading :: reaches the free function; without it the name would find this member,
        // which takes no registry.
        return ::IsDiscOwned(m_registry, shortName, label);
    }
    std::optional<std::string> ReadString(File file, const std::string &name) const override
    {
        const auto value = m_registry.ReadString(HiveOf(file), QString(), QString::fromStdString(name));
        // A missing value stays none, while a present but empty one comes back as an empty string.
        return value ? std::optional(value->toStdString()) : std::nullopt;
    }
    std::optional<std::uint32_t> ReadDword(File file, const std::string &name) const override
    {
        return m_registry.ReadDword(HiveOf(file), QString(), QString::fromStdString(name));
    }

private:
    IniRegistry m_registry;
};

} // namespace

extern "C" __attribute__((visibility("default"))) ToolSettings *ScribToolOpenSettings(const char *configDir)
{
    // Ownership passes to the caller as a raw pointer, which LoadToolSettings puts straight into a
    // unique_ptr. A given directory is decoded from the local 8-bit encoding, unlike value names,
    // which are read as UTF-8.
    return new IniToolSettings(configDir ? QString::fromLocal8Bit(configDir) : ConfigDirectory());
}
