#include "tool_main.h"
#include "tool_settings.h"

#include <dlfcn.h>
#include <stdexcept>

namespace {

struct ModuleClose {
    void operator()(void *handle) const { ::dlclose(handle); }
};

// The settings object with the module that made it; the object goes first.
class LoadedSettings final : public ToolSettings {
public:
    LoadedSettings(std::unique_ptr<void, ModuleClose> module, std::unique_ptr<ToolSettings> settings)
        : m_module(std::move(module))
        , m_settings(std::move(settings))
    {
    }
    std::string ConfigDir() const override { return m_settings->ConfigDir(); }
    bool IsDiscOwned(const std::string &shortName, const std::string &label) const override
    {
        return m_settings->IsDiscOwned(shortName, label);
    }

private:
    std::unique_ptr<void, ModuleClose> m_module;
    std::unique_ptr<ToolSettings> m_settings;
};

} // namespace

std::unique_ptr<ToolSettings> LoadToolSettings(const std::optional<std::string> &configDir)
{
    const std::string path = ProgramDirectory() + "/scrib-tool-settings.so";
    std::unique_ptr<void, ModuleClose> module(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!module) {
        const char *error = ::dlerror();
        throw std::runtime_error("cannot load the settings module: " + std::string(error ? error : path));
    }
    auto *open = reinterpret_cast<decltype(&ScribToolOpenSettings)>(::dlsym(module.get(), "ScribToolOpenSettings"));
    if (!open)
        throw std::runtime_error(path + ": no ScribToolOpenSettings");
    std::unique_ptr<ToolSettings> settings(open(configDir ? configDir->c_str() : nullptr));
    return std::make_unique<LoadedSettings>(std::move(module), std::move(settings));
}
