/*
 * Keeps the list of CD-ROM roots together with three separate positions: the current drive, the
 * NextCdDrive walk and the label read position. Walking or finding a label moves the current
 * drive, but finding one leaves the walk alone. Replacing the program-wide list through
 * BuildCdDriveList resets all three.
 */
#include "cd_drive_list.h"

#include "drive_list_rule.h"
#include "drive_path.h"

#include "registry.h"
#include "registry_values.h"
#include "volumes.h"

CdDriveList::CdDriveList(QStringList roots)
    : m_roots(std::move(roots))
{
    if (m_roots.size() > kMaxDrives)
        m_roots.resize(kMaxDrives);
    m_current = m_roots.isEmpty() ? -1 : 0;
}

std::optional<QString> CdDriveList::Current() const
{
    // Also covers the empty list, where m_current is -1.
    if (m_current < 0 || m_current >= Count())
        return std::nullopt;
    return m_roots[m_current];
}

std::optional<QString> CdDriveList::NextCdDrive(bool restart)
{
    if (restart)
        m_walk = 0;
    if (m_walk >= Count() || m_walk >= kMaxDrives)
        return std::nullopt;
    // The walk position is one past the drive returned, so a later call without restart continues
    // from there even if FindDriveWithLabel changed the current drive.
    m_current = m_walk++;
    return m_roots[m_current];
}

std::optional<QString> CdDriveList::FindDriveWithLabel(const QString &label, const Volumes &volumes)
{
    for (int i = 0; i < Count() && i < kMaxDrives; ++i) {
        const std::optional<QString> driveLabel = volumes.VolumeLabel(m_roots[i]);
        if (driveLabel && driveLabel->compare(label, Qt::CaseInsensitive) == 0) {
            m_current = i;
            return m_roots[i];
        }
    }
    return std::nullopt;
}

std::optional<QString> CdDriveList::CdLabels(int flags, const Volumes &volumes)
{
    // Rebuild takes precedence when both flags are set, and restarts anyway. Without it the stored
    // labels are used, and there are none before the first rebuild.
    if (flags & kRebuild) {
        m_labels.clear();
        // Unreadable drives add an empty label, so label positions keep matching drive positions.
        for (auto drive = NextCdDrive(true); drive; drive = NextCdDrive(false))
            m_labels.append(volumes.VolumeLabel(*drive).value_or(QString()).left(kMaxLabelLength));
        m_labelPos = 0;
    } else if (flags & kRestart) {
        m_labelPos = 0;
    }
    if (m_labelPos >= m_labels.size())
        return std::nullopt;
    return m_labels[m_labelPos++];
}

CdDriveList &CdDrives()
{
    static CdDriveList drives;
    return drives;
}

std::optional<QString> CurrentCdDrive()
{
    return CdDrives().Current();
}

CdDriveList MakeCdDriveList(const Registry &registry, const Volumes &volumes)
{
    using namespace RegistryValues;
    const std::uint32_t autoCD = registry.ReadSetting(kAutoCD);
    const std::optional<QString> cd = registry.ReadSetting(kCD);
    const std::optional<std::string> chosen
        = ChosenCdDrive(autoCD, cd ? std::optional(cd->toStdString()) : std::nullopt);
    if (!chosen)
        return CdDriveList(volumes.CdRomRoots());
    return CdDriveList(QStringList { QString::fromStdString(*chosen) });
}

void BuildCdDriveList(const Registry &registry, const Volumes &volumes)
{
    CdDrives() = MakeCdDriveList(registry, volumes);
}

QString DrivePath(const QString &root, const QString &relativeName)
{
    // The std::string arguments select the overload from drive_path.h, so this is not recursion.
    return QString::fromStdString(DrivePath(root.toStdString(), relativeName.toStdString()));
}
