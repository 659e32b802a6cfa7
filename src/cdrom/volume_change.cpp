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
} // namespace

bool HandleVolumeChange(
    const Registry &registry, const Volumes &volumes, const QStringList &arrived, const QStringList &departed)
{
    const QStringList before = CdDrives().Roots();
    CdDriveList after = MakeCdDriveList(registry, volumes);
    bool concerned = false;
    for (const QStringList *changed : { &arrived, &departed }) {
        for (const QString &root : *changed)
            concerned = concerned || ContainsRoot(before, root) || ContainsRoot(after.Roots(), root);
    }
    // An unchanged list keeps its current drive and labels.
    if (concerned && after.Roots() != before)
        CdDrives() = std::move(after);
    return concerned;
}
