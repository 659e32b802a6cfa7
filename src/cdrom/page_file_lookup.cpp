/*
 * Works back from a file path to a page of an issue. FindIssuePage cuts a drive root off the path
 * and reads that drive's volume label; FindOnDisc then walks publications, years, issues and pages
 * for an image name that fits the rest. The first match wins at both levels, and nothing is
 * cached, so each call repeats the walk.
 */
#include "page_file_lookup.h"

#include "catalogue.h"
#include "cd_drive_list.h"
#include "part.h"
#include "publication.h"
#include "volumes.h"
#include "xmsg.h"

#include <QDir>

namespace {
// For the image name "0001.tif", the path "0001.JPG" matches: both have 8 characters, the path
// ends in "jpg", and "0001." is equal on both sides. "0001.jpeg" fails on the length.
bool SameImage(const QString &relative, const QString &imageName)
{
    if (relative.compare(imageName, Qt::CaseInsensitive) == 0)
        return true;
    // The grayscale JPEG of a page has the TIFF's name with "jpg" for its last three letters.
    return imageName.size() >= 3 && relative.size() == imageName.size()
        && relative.endsWith(QLatin1String("jpg"), Qt::CaseInsensitive)
        && relative.left(relative.size() - 3).compare(imageName.left(imageName.size() - 3), Qt::CaseInsensitive) == 0;
}

std::optional<IssuePage> FindOnDisc(const QString &label, const QString &relative)
{
    for (auto &pubPtr : Catalogue::Instance()) {
        Publication &pub = *pubPtr;
        // The try sits inside the publication loop, so an unreadable publication is skipped and
        // the search goes on with the next one.
        try {
            for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year) {
                const std::optional<std::string> disc = pub.DiskLabel(year);
                // Several years may share one label, so the loop runs on after a matching year
                // that had no such page.
                if (!disc || disc->empty() || QString::fromStdString(*disc).compare(label, Qt::CaseInsensitive) != 0)
                    continue;
                for (const Part *issue = pub.YearParts(year); issue; issue = issue->NextInYear()) {
                    // Page numbers start at 1 and include PageCount(); n is returned unchanged as
                    // the ordinal.
                    for (std::int32_t n = 1; n <= issue->PageCount(); ++n) {
                        if (SameImage(relative, QString::fromStdString(issue->ImageFileName(n))))
                            return IssuePage { &pub, issue, n };
                    }
                }
            }
        } catch (const xmsg &) {
            // A publication whose file cannot be read holds no page.
        }
    }
    return std::nullopt;
}
} // namespace

std::optional<IssuePage> FindIssuePage(const QString &path, const Volumes &volumes)
{
    // Removes "." and ".." parts and doubled separators, which would otherwise spoil the prefix
    // test against the drive roots.
    const QString file = QDir::cleanPath(path);
    for (const QString &root : CdDrives().Roots()) {
        const QString base = AsDriveRoot(root);
        // A path equal to the root names no file, so it is passed over along with paths on other
        // drives.
        if (!file.startsWith(base) || file.size() == base.size())
            continue;
        const std::optional<QString> label = volumes.VolumeLabel(base);
        if (!label || label->isEmpty())
            continue;
        if (std::optional<IssuePage> page = FindOnDisc(*label, file.mid(base.size())))
            return page;
    }
    return std::nullopt;
}
