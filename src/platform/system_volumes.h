#pragma once
// SystemVolumes: Volumes read from the machine, from where VolumeSources says. Tests give a
// mount table file, a by-label folder and disc folder bases of their own.

#include "mount_table.h"
#include "mount_table_file.h"
#include "volumes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <mutex>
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
    std::vector<MountEntry> Mounts() const;
    const VolumeSources &Sources() const { return m_sources; }

private:
    std::optional<QString> FileSystemLabel(const MountEntry &entry) const;
    std::optional<QString> ImageLabel(const QString &image) const;
    std::optional<QString> ReadImageLabel(const QString &image) const;

    VolumeSources m_sources;
    mutable std::mutex m_mountMutex;
    mutable MountTableFile m_mountTable;
    // An image's label, read once for as long as the file keeps its size and modification time:
    // the drive search asks every drive's label at every page turn.
    struct ImageLabelEntry {
        qint64 size = -1;
        QDateTime modified;
        std::optional<QString> label;
    };
    mutable std::mutex m_imageMutex;
    mutable QHash<QString, ImageLabelEntry> m_imageLabels;
    mutable QSet<QString> m_noted; // images already reported as unreadable
};
