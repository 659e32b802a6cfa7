#pragma once
// The settings a command reads (the owned discs in machine.ini; the drive settings where the
// plain reader of the drives library cannot be sure of them), through the platform layer's
// configuration directory and registry. Those are built on QtCore, which a search without
// --only-present has no use for, so they live in a module (scrib-tool-settings.so beside the
// program) that is loaded only when a command asks for them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ToolSettings {
public:
    virtual ~ToolSettings() = default;
    /// The configuration directory read: the one given, else the platform's ConfigDirectory().
    virtual std::string ConfigDir() const = 0;
    /// Whether machine.ini marks the disc `label` of the publication `shortName` owned.
    virtual bool IsDiscOwned(const std::string &shortName, const std::string &label) const = 0;

    enum class File { User, Machine }; ///< user.ini, machine.ini
    /// A top-level value as the registry reads it as a string; none when missing or not a string.
    virtual std::optional<std::string> ReadString(File file, const std::string &name) const = 0;
    /// A top-level value as the registry reads it as a DWORD; none when missing or not one.
    virtual std::optional<std::uint32_t> ReadDword(File file, const std::string &name) const = 0;
};

/// The module's entry point: settings of `configDir`, or of ConfigDirectory() when it is null.
extern "C" ToolSettings *ScribToolOpenSettings(const char *configDir);

/// Loads the module and opens the settings. Throws std::runtime_error when the module cannot
/// be loaded.
std::unique_ptr<ToolSettings> LoadToolSettings(const std::optional<std::string> &configDir);
