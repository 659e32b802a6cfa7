/*
 * Looks up each setting in two stages: the plain reader of the ini file answers first, and the
 * settings module is asked only when that reader is not sure. Readers and module are created on
 * first use and then kept for later lookups. The ReadSetting overloads go through ReadString and
 * ReadDword, so they follow the same two stages.
 */
#include "tool_drive_settings.h"

#include "drive_path.h"

#include <utility>

namespace {
ToolSettings::File FileOf(SettingFile file)
{
    return file == SettingFile::User ? ToolSettings::File::User : ToolSettings::File::Machine;
}
} // namespace

ToolDriveSettings::ToolDriveSettings(std::string configDir)
    : m_configDir(std::move(configDir))
{
}

ToolDriveSettings::~ToolDriveSettings() = default;

PlainIniFile::Answer ToolDriveSettings::Plain(ToolSettings::File file, const std::string &name)
{
    const bool user = file == ToolSettings::File::User;
    // Must be a reference, so that emplace fills the member and the next lookup finds it.
    std::optional<PlainIniFile> &plain = user ? m_user : m_machine;
    if (!plain)
        plain.emplace(JoinPath(m_configDir, user ? "user.ini" : "machine.ini"));
    return plain->Value(name);
}

ToolSettings &ToolDriveSettings::Module()
{
    if (!m_module)
        m_module = LoadToolSettings(m_configDir);
    return *m_module;
}

std::optional<std::string> ToolDriveSettings::ReadString(ToolSettings::File file, const std::string &name)
{
    const PlainIniFile::Answer plain = Plain(file, name);
    // A sure answer without text is final: the value counts as missing and the module stays
    // unloaded.
    return plain.sure ? plain.text : Module().ReadString(file, name);
}

std::optional<std::uint32_t> ToolDriveSettings::ReadDword(ToolSettings::File file, const std::string &name)
{
    const PlainIniFile::Answer plain = Plain(file, name);
    if (!plain.sure)
        return Module().ReadDword(file, name);
    return plain.text ? DwordFromText(*plain.text) : std::nullopt;
}

std::uint32_t ToolDriveSettings::ReadSetting(const DwordSetting &setting)
{
    // Only a missing value takes the fallback; a stored 0 is returned as 0.
    return ReadDword(FileOf(setting.file), setting.name).value_or(setting.fallback);
}

std::optional<std::string> ToolDriveSettings::ReadSetting(const StringSetting &setting)
{
    std::optional<std::string> text = ReadString(FileOf(setting.file), setting.name);
    if (!text && setting.fallback)
        text = setting.fallback;
    return text;
}
