/*
 * Works out from the environment where settings and disc folders lie: an override variable wins
 * outright, then an XDG base directory, then a default below the home directory.
 */
#include "config_dirs.h"

#include "drive_path.h"

#include <cstdlib>

namespace {

std::string Env(const char *name)
{
    const char *value = std::getenv(name);
    // An unset variable gives null, which a std::string must not be built from; callers see unset
    // and empty alike.
    return value ? std::string(value) : std::string();
}

std::string XdgBase(const char *variable, const char *fallbackBelowHome)
{
    const std::string value = Env(variable);
    // The XDG rules ignore relative paths as well as empty ones.
    if (!value.empty() && value.front() == '/')
        return value;
    return JoinPath(HomeDirectoryPath(), fallbackBelowHome);
}

} // namespace

std::string HomeDirectoryPath()
{
    const std::string home = Env("HOME");
    return home.empty() ? std::string("/") : CleanPath(home);
}

std::string ConfigDirectoryPath()
{
    // Taken as it stands, even when relative, unlike the XDG variables.
    const std::string explicitDir = Env("SCRIB_CONFIG_DIR");
    if (!explicitDir.empty())
        return explicitDir;
    return JoinPath(XdgBase("XDG_CONFIG_HOME", ".config"), "VELD/Scrib");
}

std::vector<std::string> DiscFolderBasePaths(std::string_view programDir)
{
    const std::string explicitDir = Env("SCRIB_DISCS_DIR");
    // The override replaces the whole list, the folder beside the program included.
    if (!explicitDir.empty())
        return { explicitDir };
    std::vector<std::string> bases;
    if (!programDir.empty())
        bases.push_back(JoinPath(programDir, "discs"));
    bases.push_back(JoinPath(XdgBase("XDG_DATA_HOME", ".local/share"), "VELD/Scrib/discs"));
    return bases;
}
