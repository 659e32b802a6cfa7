#pragma once
// What the application does when volumes come or go (VolumeWatcher::RootsChanged): with
// automatic detection on, the program-wide drive list is built again (a disc mounted now has a
// new mount point); the change concerns the drive list when a root that came or went is in the
// list before or after. The caller then broadcasts code 8.

#include <QStringList>

class Registry;
class Volumes;

/// True when the change concerns the program-wide CD-ROM drive list.
bool HandleVolumeChange(
    const Registry &registry, const Volumes &volumes, const QStringList &arrived, const QStringList &departed);
