/*
 * Opens the settings through a module loaded at run time and wraps them so that the module lives
 * as long as they do. Every call is forwarded to the module's object.
 */
#include "tool_module.h"
#include "tool_settings.h"

namespace {

// The settings object with the module that made it; the object goes first.
class LoadedSettings final : public ToolSettings {
public:
    LoadedSettings(std::unique_ptr<ToolModule> module, std::unique_ptr<ToolSettings> settings)
        : m_module(std::move(module))
        , m_settings(std::move(settings))
    {
    }
    std::string ConfigDir() const override { return m_settings->ConfigDir(); }
    bool IsDiscOwned(const std::string &shortName, const std::string &label) const override
    {
        return m_settings->IsDiscOwned(shortName, label);
    }
    std::optional<std::string> ReadString(File file, const std::string &name) const override
    {
        return m_settings->ReadString(file, name);
    }
    std::optional<std::uint32_t> ReadDword(File file, const std::string &name) const override
    {
        return m_settings->ReadDword(file, name);
    }

private:
    // Must stay declared before m_settings: members are destroyed in reverse order, and the
    // settings' destructor is code inside the module.
    std::unique_ptr<ToolModule> m_module;
    std::unique_ptr<ToolSettings> m_settings;
};

} // namespace

std::unique_ptr<ToolSettings> LoadToolSettings(const std::optional<std::string> &configDir)
{
    auto module = std::make_unique<ToolModule>("scrib-tool-settings.so");
    auto *open = reinterpret_cast<decltype(&ScribToolOpenSettings)>(module->Symbol("ScribToolOpenSettings"));
    // Null, not an empty string, asks the module for its default directory. The locals keep the
    // same order as the members, so a throw below also destroys the settings before the module.
    std::unique_ptr<ToolSettings> settings(open(configDir ? configDir->c_str() : nullptr));
    return std::make_unique<LoadedSettings>(std::move(module), std::move(settings));
}
