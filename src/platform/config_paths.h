#pragma once
// Where the program keeps its settings and finds its disc folders: config_dirs.h of the drives
// library as Qt strings.

#include <QString>
#include <QStringList>

/// $SCRIB_CONFIG_DIR, else $XDG_CONFIG_HOME/VELD/Scrib, else ~/.config/VELD/Scrib. Empty
/// variables count as unset.
QString ConfigDirectory();

/// The folders whose subfolders are disc folders: $SCRIB_DISCS_DIR alone when set, otherwise
/// `programDir`/discs and $XDG_DATA_HOME/VELD/Scrib/discs (default ~/.local/share/VELD/Scrib/discs).
QStringList DiscFolderBases(const QString &programDir);
