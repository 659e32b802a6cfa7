#pragma once
// ToolDriveSettings: the top-level settings a command-line program reads to find its drives,
// read from the files directly where their form is plain (the drives library's PlainIniFile),
// and through the registry module (QtCore) only where it is not, so that every answer is the
// viewer's and a plain file costs no Qt.

#include "plain_ini.h"
#include "setting.h"
#include "tool_settings.h"

#include <memory>
#include <optional>
#include <string>

class ToolDriveSettings {
public:
    /// The settings of `configDir` (user.ini and machine.ini in it).
    explicit ToolDriveSettings(std::string configDir);
    ~ToolDriveSettings();
    ToolDriveSettings(const ToolDriveSettings &) = delete;
    ToolDriveSettings &operator=(const ToolDriveSettings &) = delete;

    std::optional<std::string> ReadString(ToolSettings::File file, const std::string &name);
    std::optional<std::uint32_t> ReadDword(ToolSettings::File file, const std::string &name);
    /// A declared top-level setting: the value, or the declaration's default.
    std::uint32_t ReadSetting(const DwordSetting &setting);
    std::optional<std::string> ReadSetting(const StringSetting &setting);

    /// Whether a value needed the module.
    bool UsedModule() const { return m_module != nullptr; }

private:
    PlainIniFile::Answer Plain(ToolSettings::File file, const std::string &name);
    ToolSettings &Module();

    std::string m_configDir;
    std::optional<PlainIniFile> m_user;
    std::optional<PlainIniFile> m_machine;
    std::unique_ptr<ToolSettings> m_module;
};
