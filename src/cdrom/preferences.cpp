/*
 * Copies preferences out of the settings, the publications and the drives into plain structs, and
 * writes them back on confirmation. Enabled and the owned flags are held by the publications
 * themselves, so confirming changes live objects as well as stored values. Rows point at
 * publications that the catalogue owns, and must not be used after it is cleared.
 */
#include "preferences.h"

#include "catalogue.h"
#include "cd_drive_list.h"
#include "cd_list.h"
#include "prompt.h"
#include "publication.h"
#include "registry.h"
#include "registry_values.h"
#include "volumes.h"
#include "xmsg.h"

using namespace RegistryValues;

namespace {
std::optional<QString> LabelOf(Publication &pub, std::int32_t year)
{
    const std::optional<std::string> label = pub.DiskLabel(year);
    if (!label || label->empty())
        return std::nullopt;
    return QString::fromStdString(*label);
}

// Building the rows and confirming them both match labels through this function, so years merged
// into one row are all found again when its flag is written back.
bool SameLabel(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

SearchPrefs LoadSearchPrefs(const Registry &registry)
{
    SearchPrefs prefs;
    prefs.findOnlyViewable = registry.ReadSetting(kSearchAvailable) != 0;
    // The setting is stored in the negative: 1 means results are not displayed automatically,
    // hence the inverted test here and the swapped 0 and 1 on writing.
    prefs.autoDisplayResults = registry.ReadSetting(kNoAutoResults) == 0;
    for (auto &pub : Catalogue::Instance()) {
        QString title;
        // The try block covers a single title, so one unreadable publication still gets its row
        // and the rest load normally.
        try {
            title = QString::fromStdString(pub->Title());
        } catch (const xmsg &) {
            title = QString::fromStdString(pub->FileName()); // the file is named when its title cannot be read
        }
        prefs.rows.push_back({ pub.get(), title, pub->Enabled });
    }
    return prefs;
}

QString NoPublicationText()
{
    return QStringLiteral("At least one publication must be selected\r\nin the Search tab.");
}

bool ConfirmSearchPrefs(Registry &registry, const SearchPrefs &prefs, Prompt &prompt, QWidget *page)
{
    registry.WriteSetting(kSearchAvailable, prefs.findOnlyViewable ? 1 : 0);
    registry.WriteSetting(kNoAutoResults, prefs.autoDisplayResults ? 0 : 1);
    bool any = false;
    for (const SearchPrefs::Row &row : prefs.rows) {
        row.publication->Enabled = row.checked;
        // The loop does not stop at the first checked row, because the remaining publications
        // still need their Enabled flag set.
        any = any || row.checked;
    }
    if (any)
        return true;
    PromptRequest request;
    request.caption = QStringLiteral("Scrib");
    request.text = NoPublicationText();
    request.icon = PromptIcon::Warning;
    request.owner = page;
    prompt.Ask(request);
    return false;
}

std::vector<CDROM> MakeCdRomRows()
{
    std::vector<CDROM> rows;
    for (auto &pubPtr : Catalogue::Instance()) {
        Publication &pub = *pubPtr;
        // Duplicates are sought only from this index on, so two publications with the same label
        // get a row each.
        const std::size_t first = rows.size();
        auto add = [&](std::int32_t year) {
            const std::optional<QString> label = LabelOf(pub, year);
            if (!label)
                return;
            // The first year with a label decides the row's spelling and flag: if 1950 has "DISC1"
            // and 1951 has "disc1", one row "DISC1" results, owned as 1950 says.
            for (std::size_t i = first; i < rows.size(); ++i) {
                if (SameLabel(rows[i].label, *label))
                    return;
            }
            rows.push_back({ &pub, *label, pub.IsDiskPresent(year) });
        };
        try {
            // Year 0 stands for the all-years label. It lies outside the range of the loop below,
            // so it needs its own call, and its row comes first.
            add(0);
            for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year)
                add(year);
        } catch (const xmsg &) {
            // A publication whose file cannot be read offers no discs.
        }
    }
    return rows;
}

QString CdRomRowText(const CDROM &row)
{
    return QStringLiteral("%1 - %2").arg(QString::fromStdString(row.publication->ShortName()), row.label);
}

bool ConfirmCdRomRows(const std::vector<CDROM> &rows, Registry &registry)
{
    for (const CDROM &row : rows) {
        Publication &pub = *row.publication;
        if (const std::optional<QString> all = LabelOf(pub, 0); all && SameLabel(*all, row.label))
            pub.SetDiskPresent(0, row.Owned);
        for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year) {
            if (const std::optional<QString> label = LabelOf(pub, year); label && SameLabel(*label, row.label))
                pub.SetDiskPresent(year, row.Owned);
        }
    }
    // This stores the publications' flags and not the rows, so it has to follow the loop. Years
    // sharing a listed label now agree, so it does not matter which of them supplies the stored
    // value.
    return SaveDiskPresence(registry);
}

MiscPrefs LoadMiscPrefs(const Registry &registry, const Volumes &volumes)
{
    MiscPrefs prefs;
    prefs.drives = volumes.AllRoots();
    prefs.drives.sort();
    prefs.drives.removeDuplicates();
    if (const std::optional<QString> current = CurrentCdDrive()) {
        const QString root = AsDriveRoot(*current);
        // A current drive that is not among the listed roots leaves the selection empty, and
        // confirming then leaves the stored drive as it was.
        if (prefs.drives.contains(root))
            prefs.selected = root;
    }
    prefs.autoDetect = registry.ReadSetting(kAutoCD) != 0;
    prefs.promptForCd = registry.ReadSetting(kPromptCD) != 0;
    return prefs;
}

void ConfirmMiscPrefs(Registry &registry, const Volumes &volumes, const MiscPrefs &prefs)
{
    registry.WriteSetting(kPromptCD, prefs.promptForCd ? 1 : 0);
    registry.WriteSetting(kAutoCD, prefs.autoDetect ? 1 : 0);
    // Drive roots are paths here: their case is kept (lower-casing would name another folder).
    if (!prefs.autoDetect && prefs.selected)
        registry.WriteSetting(kCD, *prefs.selected);
    // Comes after the writes, so the registry passed in already holds the new values.
    BuildCdDriveList(registry, volumes);
}
