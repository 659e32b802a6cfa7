#pragma once
// Volumes: the drives of the machine. A drive root is a directory path ending in "/". The
// CD-ROM drives are the mounted CD/DVD file systems in mount-table order, followed by the disc
// folders (a disc copied to discs/MAG_1995/ is the disc labelled MAG_1995).

#include <QString>
#include <QStringList>

#include <optional>

class Volumes {
public:
    virtual ~Volumes() = default;

    /// The CD-ROM drive roots: mounted iso9660/udf file systems and /dev/sr* mounts in
    /// mount-table order, then every disc folder. No duplicates.
    virtual QStringList CdRomRoots() const = 0;
    /// "All logical drives": every mount point but the kernel's own file systems (proc, sysfs,
    /// cgroup, ...), then the disc folders. No duplicates.
    virtual QStringList AllRoots() const = 0;
    /// The volume label of a root: the file system's label when the root is a mount point that
    /// has one, otherwise the folder's own name. None when the root is not an existing
    /// directory (an empty drive).
    virtual std::optional<QString> VolumeLabel(const QString &root) const = 0;
};

/// The drives of a program without volume handling: none, so no disc is ever found.
const Volumes &NoVolumes();

/// `path` as a drive root: cleaned, absolute paths keep their form, and a "/" is added when missing.
QString AsDriveRoot(const QString &path);
