// scrib-tool-settings.so: the platform layer's settings for the command-line tools.

#include "tool_settings.h"

#include "config_paths.h"
#include "disc_ownership.h"
#include "ini_registry.h"

namespace {

class IniToolSettings final : public ToolSettings {
public:
    explicit IniToolSettings(const QString &dir)
        : m_registry(dir)
    {
    }
    std::string ConfigDir() const override { return m_registry.ConfigDir().toStdString(); }
    bool IsDiscOwned(const std::string &shortName, const std::string &label) const override
    {
        return ::IsDiscOwned(m_registry, shortName, label);
    }

private:
    IniRegistry m_registry;
};

} // namespace

extern "C" __attribute__((visibility("default"))) ToolSettings *ScribToolOpenSettings(const char *configDir)
{
    return new IniToolSettings(configDir ? QString::fromLocal8Bit(configDir) : ConfigDirectory());
}
