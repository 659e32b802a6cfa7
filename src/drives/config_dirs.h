#pragma once
// Where the program keeps its settings and finds its disc folders, as plain strings (the
// platform layer's ConfigDirectory() and DiscFolderBases() are these).

#include <string>
#include <string_view>
#include <vector>

/// $HOME cleaned, else "/" (as QDir::home()).
std::string HomeDirectoryPath();

/// $SCRIB_CONFIG_DIR, else $XDG_CONFIG_HOME/VELD/Scrib, else ~/.config/VELD/Scrib. Empty
/// variables count as unset, and a relative XDG directory too.
std::string ConfigDirectoryPath();

/// The folders whose subfolders are disc folders: $SCRIB_DISCS_DIR alone when set, otherwise
/// `programDir`/discs and $XDG_DATA_HOME/VELD/Scrib/discs (default ~/.local/share/VELD/Scrib/discs).
std::vector<std::string> DiscFolderBasePaths(std::string_view programDir);
