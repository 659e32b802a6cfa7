#pragma once
// The CD-ROM drive list: drive roots (directory paths ending in "/") in list order, up to 26
// mounted drives and then up to kMaxDiscCopies disc folders and images (Volumes counts them),
// the current CD-ROM drive (one of them, or none) and the inserted-label list. One list is
// program-wide (CdDrives()); BuildCdDriveList replaces it.

#include "drive_list_rule.h"

#include <QString>
#include <QStringList>

#include <optional>

class Registry;
class Volumes;

class CdDriveList {
public:
    static constexpr int kMaxDrives = static_cast<int>(kMaxDriveList);
    static constexpr int kMaxLabelLength = 255;
    /// CdLabels flags.
    static constexpr int kRestart = 1;
    static constexpr int kRebuild = 2;

    CdDriveList() = default;
    /// The first kMaxDrives roots; the current drive is the first (none for an empty list).
    explicit CdDriveList(QStringList roots);

    const QStringList &Roots() const { return m_roots; }
    bool IsEmpty() const { return m_roots.isEmpty(); }
    int Count() const { return static_cast<int>(m_roots.size()); }

    /// The current CD-ROM drive, or none.
    std::optional<QString> Current() const;

    /// With restart, go back to the first drive; return the drive at the walk position and
    /// advance. The returned drive becomes current. None after the last drive.
    std::optional<QString> NextCdDrive(bool restart);

    /// The first drive whose volume label equals `label` ignoring case; it becomes current.
    /// Drives whose label cannot be read are passed over. None leaves the current drive as it is.
    std::optional<QString> FindDriveWithLabel(const QString &label, const Volumes &volumes);

    /// kRebuild: read every drive's label again (walking with NextCdDrive, so the last drive
    /// becomes current; an unreadable drive gives an empty label) and restart; kRestart: restart.
    /// Then the label at the read position, advancing; none after the last.
    std::optional<QString> CdLabels(int flags, const Volumes &volumes);

private:
    QStringList m_roots;
    int m_current = -1; // index into m_roots, -1 for none
    int m_walk = 0; // NextCdDrive position
    QStringList m_labels; // inserted-label list
    int m_labelPos = 0;
};

/// The program-wide drive list.
CdDriveList &CdDrives();
/// The program-wide current CD-ROM drive (CdDrives().Current()).
std::optional<QString> CurrentCdDrive();

/// The list the settings ask for: "AutoCD" (local machine, 1 when missing) non-zero, or "CD"
/// missing or not a string, gives the CD-ROM roots of `volumes`; otherwise exactly the "CD"
/// text, kept as the user gave it (a "/" is added when it lacks one).
CdDriveList MakeCdDriveList(const Registry &registry, const Volumes &volumes);
/// (Re)builds the program-wide list and current drive: CdDrives() = MakeCdDriveList(...).
void BuildCdDriveList(const Registry &registry, const Volumes &volumes);

/// A page image path: `root` without its trailing "/", then `relativeName` (backslashes become
/// "/", exactly one "/" between them).
QString DrivePath(const QString &root, const QString &relativeName);
