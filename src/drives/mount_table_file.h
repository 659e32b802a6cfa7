#pragma once
// MountTableFile: the mounts a mount table file lists, read again only when they may have
// changed. The kernel's table (a file under /proc) raises POLLPRI after every mount and
// unmount, so it is read once and then again after such an event; any other file (a test's
// table) is read every time. The drive search asks for the table once per drive at every page
// turn. Not thread-safe: the owner locks.

#include "mount_table.h"

#include <string>
#include <vector>

class MountTableFile {
public:
    explicit MountTableFile(std::string path);
    ~MountTableFile();
    MountTableFile(const MountTableFile &) = delete;
    MountTableFile &operator=(const MountTableFile &) = delete;

    /// The mounts as the file lists them now; empty when it cannot be read.
    std::vector<MountEntry> Entries();

private:
    std::string m_path;
    int m_fd = -1; // kept open on the kernel's table to learn of changes
    bool m_known = false; // m_entries holds the table as it is
    std::vector<MountEntry> m_entries;
};
