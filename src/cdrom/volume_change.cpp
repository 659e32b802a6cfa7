#include "volume_change.h"

#include "cd_drive_list.h"
#include "volumes.h"

namespace {
bool ContainsRoot(const QStringList &roots, const QString &root)
{
    const QString wanted = AsDriveRoot(root);
    for (const QString &r : roots) {
        if (AsDriveRoot(r) == wanted)
            return true;
    }
    return false;
}

bool Changed(const QString &root, const QStringList &arrived, const QStringList &departed)
{
    return ContainsRoot(arrived, root) || ContainsRoot(departed, root);
}
} // namespace

bool HandleVolumeChange(
    const Registry &registry, const Volumes &volumes, const QStringList &arrived, const QStringList &departed)
{
    const QStringList before = CdDrives().Roots();
    CdDriveList after = MakeCdDriveList(registry, volumes);
    // A drive that left the list (its disc folder went) concerns it as well.
    bool departedFromList = false;
    for (const QString &root : before)
        departedFromList = departedFromList || (Changed(root, arrived, departed) && !ContainsRoot(after.Roots(), root));
    if (after.Roots() != before)
        CdDrives() = std::move(after);
    // Walk the list from its start; each drive walked becomes current, and the walk stops at
    // the first drive concerned.
    for (auto drive = CdDrives().NextCdDrive(true); drive; drive = CdDrives().NextCdDrive(false)) {
        if (Changed(*drive, arrived, departed))
            return true;
    }
    return departedFromList;
}
