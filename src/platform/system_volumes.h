#pragma once
// SystemVolumes: Volumes read from the machine, from where VolumeSources says: the drives
// library's MachineVolumes behind the Qt interface. Tests give a mount table file, a by-label
// folder and disc folder bases of their own.

#include "machine_volumes.h"
#include "volumes.h"

#include <optional>

struct VolumeSources {
    QString mountInfoPath = QStringLiteral("/proc/self/mountinfo");
    QString byLabelDir = QStringLiteral("/dev/disk/by-label"); ///< symlinks named by label to devices
    QStringList discFolderBases; ///< each subfolder is a disc folder, each *.iso file a disc image
    QStringList discImages; ///< disc image files given by name (--disc, the "Images" setting)
};

/// The real sources: the kernel's mount table, udev's labels and DiscFolderBases(programDir).
VolumeSources DefaultVolumeSources(const QString &programDir);

class SystemVolumes final : public Volumes {
public:
    explicit SystemVolumes(VolumeSources sources);

    QStringList CdRomRoots() const override;
    QStringList AllRoots() const override;
    std::optional<QString> VolumeLabel(const QString &root) const override;

    /// The disc folders as roots, base by base, each base's subfolders sorted by name; hidden
    /// folders are skipped.
    QStringList DiscFolders() const;
    /// The disc images as roots ("<image>/"): each base's *.iso files sorted by name, then the
    /// images given by name. Only regular files count.
    QStringList DiscImages() const;
    /// The mount table as read now; empty when it cannot be read.
    std::vector<MountEntry> Mounts() const { return m_machine.Mounts(); }
    const VolumeSources &Sources() const { return m_sources; }

private:
    VolumeSources m_sources;
    MachineVolumes m_machine;
};
