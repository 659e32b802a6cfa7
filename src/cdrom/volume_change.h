#pragma once
// What the application does when volumes come or go (VolumeWatcher::RootsChanged): with
// automatic detection on, the program-wide drive list is built again (a disc mounted now has a
// new mount point). Then the list is walked with NextCdDrive from its start, each drive walked
// becoming current, up to the first drive that came or went: the change concerns the list when
// there is one (or when a drive that went has left the list). The caller then broadcasts code 8.

#include <QStringList>

class Registry;
class Volumes;

/// True when the change concerns the program-wide CD-ROM drive list.
bool HandleVolumeChange(
    const Registry &registry, const Volumes &volumes, const QStringList &arrived, const QStringList &departed);
