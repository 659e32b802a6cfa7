#pragma once
// MountTableFile: the mounts a mount table file lists, read again only when they may have
// changed. The kernel's table (a file under /proc) raises POLLPRI after every mount and
// unmount, so it is read once and then again after such an event; any other file (a test's
// table) is read every time. The drive search asks for the table once per drive at every page
// turn. Not thread-safe: the owner locks.

#include "mount_table.h"

#include <memory>
#include <string>
#include <vector>

class MountTableFile {
public:
    explicit MountTableFile(std::string path);
    ~MountTableFile();
    MountTableFile(const MountTableFile &) = delete;
    MountTableFile &operator=(const MountTableFile &) = delete;

    /// The mounts as the file lists them now; empty when it cannot be read.
    std::vector<MountEntry> Entries() { return *Shared(); }
    /// The same, shared: the same object for as long as the kernel's table has not changed, so
    /// that what is made of it can be kept too.
    std::shared_ptr<const std::vector<MountEntry>> Shared();

private:
    std::string m_path;
    int m_fd = -1; // kept open on the kernel's table to learn of changes
    std::shared_ptr<const std::vector<MountEntry>> m_entries; // the table as it is, when known
};
