#pragma once
// DiscFinder: the drives of a command-line program as the viewer finds them, and the disc of a
// label among them, without Qt. The drive list follows the viewer's settings ("AutoCD" and "CD"
// of machine.ini: the CD-ROM roots, or exactly the drive "CD" names); the CD-ROM roots are the
// mounts (at most kMaxCdDrives), then the disc folders beside the program and in the data home
// (or of --discs) and the disc images of the "Images" setting of user.ini (at most
// kMaxDiscCopies of those).

#include "machine_volumes.h"
#include "tool_drive_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DiscFinderOptions {
    std::optional<std::string> configDir; ///< the settings folder (--config-dir); default ConfigDirectoryPath()
    std::optional<std::string> discsDir; ///< one disc folder base instead of the usual ones (--discs)
};

class DiscFinder {
public:
    /// Reads the settings and makes the drive list. Throws std::runtime_error when a setting
    /// needs the settings module and it cannot be loaded.
    explicit DiscFinder(const DiscFinderOptions &options = {});

    /// The drive roots in list order (each ends in "/").
    const std::vector<std::string> &Drives() const { return m_drives; }
    /// The root of the first drive whose volume label equals `label` (UTF-8) without regard to
    /// ASCII letter case; none when no drive holds it. Drives whose label cannot be read are
    /// passed over.
    std::optional<std::string> FindDisc(std::string_view label) const;

    const MachineVolumes &Volumes() const { return m_volumes; }
    /// Whether the settings needed the registry module (QtCore) to be read.
    bool UsedSettingsModule() const { return m_usedModule; }

private:
    struct Choice {
        VolumePaths paths;
        std::optional<std::string> chosen; // the one drive the settings name
        bool usedModule = false;
    };
    static Choice ReadSettings(const DiscFinderOptions &options);
    explicit DiscFinder(Choice choice);

    MachineVolumes m_volumes;
    std::vector<std::string> m_drives;
    bool m_usedModule = false;
};
