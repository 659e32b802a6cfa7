#pragma once
// MachineVolumes: the drives of the machine and their labels, read from where VolumePaths says,
// in plain C++. A drive root is a directory path ending in "/". The CD-ROM drives are the
// mounted CD/DVD file systems in mount-table order, then the disc folders (a disc copied to
// discs/MAG_1995/ is the disc labelled MAG_1995), then the disc images. The platform layer's
// SystemVolumes is this class behind the Volumes interface. Thread-safe.

#include "mount_table.h"
#include "mount_table_file.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct VolumePaths {
    std::string mountInfoPath = "/proc/self/mountinfo";
    std::string byLabelDir = "/dev/disk/by-label"; ///< symlinks named by label to devices
    std::vector<std::string> discFolderBases; ///< each subfolder is a disc folder, each *.iso file a disc image
    std::vector<std::string> discImages; ///< disc image files given by name (--disc, the "Images" setting)
};

/// The real sources: the kernel's mount table, udev's labels and DiscFolderBasePaths(programDir).
VolumePaths DefaultVolumePaths(std::string_view programDir);

class MachineVolumes {
public:
    /// Volume labels are at most 255 characters (UTF-16 units, as the drive list keeps them).
    static constexpr std::size_t kMaxLabelLength = 255;

    explicit MachineVolumes(VolumePaths paths);

    /// The CD-ROM drive roots: mounted iso9660/udf file systems and /dev/sr* mounts in
    /// mount-table order (the first kMaxCdDrives), then the disc folders and the disc images
    /// (the first kMaxDiscCopies of them together). No duplicates.
    std::vector<std::string> CdRomRoots() const;
    /// Every mount point but the kernel's own file systems, then the disc folders and images
    /// (the first kMaxDiscCopies).
    std::vector<std::string> AllRoots() const;
    /// The volume label of a root: a disc image's volume identifier; the file system's label
    /// when the root is a mount point that has one; otherwise the folder's own name. None when
    /// the root is not an existing directory or a readable image (an empty drive).
    std::optional<std::string> VolumeLabel(std::string_view root) const;

    /// The disc folders as roots, base by base, each base's subfolders sorted by name; hidden
    /// folders are skipped.
    std::vector<std::string> DiscFolders() const;
    /// The disc images as roots ("<image>/"): each base's *.iso files sorted by name, then the
    /// images given by name. Only regular files count.
    std::vector<std::string> DiscImages() const;
    /// The mount table as read now; empty when it cannot be read.
    std::vector<MountEntry> Mounts() const;
    const VolumePaths &Paths() const { return m_paths; }

private:
    // A mount in effect, with its drive root.
    struct Mount {
        std::string root;
        MountEntry entry;
    };
    using MountList = std::vector<Mount>;
    std::shared_ptr<const MountList> EffectiveMounts() const;
    std::vector<std::string> Roots(bool cdRomOnly) const;
    std::vector<std::string> DiscCopies() const;
    std::optional<std::string> FileSystemLabel(const MountEntry &entry) const;
    std::optional<std::string> ImageLabel(const std::string &image, const struct stat &st) const;
    std::optional<std::string> ReadImageLabel(const std::string &image) const;

    VolumePaths m_paths;
    mutable std::mutex m_mountMutex;
    mutable MountTableFile m_mountTable;
    // The mounts in effect, kept while the table is the same: labels are asked at every page turn.
    mutable std::shared_ptr<const std::vector<MountEntry>> m_lastTable;
    mutable std::shared_ptr<const MountList> m_effective;
    // An image's label, read once for as long as the file keeps its size and modification time:
    // the drive search asks every drive's label at every page turn.
    struct ImageLabelEntry {
        off_t size = -1;
        timespec modified {};
        std::optional<std::string> label;
    };
    mutable std::mutex m_imageMutex;
    mutable std::unordered_map<std::string, ImageLabelEntry> m_imageLabels;
    mutable std::set<std::string> m_noted; // images already reported as unreadable
    mutable std::once_flag m_tooManyCopies; // said once: disc folders and images left out
};
