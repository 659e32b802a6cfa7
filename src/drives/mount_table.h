#pragma once
// Reading the kernel's mount table (/proc/self/mountinfo) without any library.

#include <string>
#include <string_view>
#include <vector>

struct MountEntry {
    std::string mountPoint; ///< as mounted, without a trailing "/" except for "/"
    std::string fsType; ///< "iso9660", "udf", "ext4", ...
    std::string source; ///< the device or source, such as /dev/sr0
};

/// Parses mountinfo text (one mount per line; octal escapes such as \040 decoded). Lines that
/// do not have the form are skipped. Order is kept.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

/// True for CD and DVD file systems (iso9660, udf) and for any mount of a /dev/sr* device.
bool IsCdRomMount(const MountEntry &entry);

/// True for the kernel's own file systems (proc, sysfs, cgroup, devpts, devtmpfs, ...) and for
/// anything mounted at or below /dev, /proc or /sys: mount points that hold no files of a
/// volume, so they are no drives.
bool IsPseudoFileSystem(const MountEntry &entry);

/// Decodes the \xHH escapes of udev's /dev/disk/by-label names ("MY\x20DISC" -> "MY DISC").
std::string DecodeUdevLabel(std::string_view name);
