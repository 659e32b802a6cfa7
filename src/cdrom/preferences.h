#pragma once
// What the three pages of the preferences sheet show and what confirming each one stores, as
// plain data over the settings, the catalogue and the drives, so the rules can be tested
// without the sheet. The pages (PrefDialog) only show this data and hand it back.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Prompt;
class Publication;
class QWidget;
class Registry;
class Volumes;

// --- Search page ---

struct SearchPrefs {
    bool findOnlyViewable = false; ///< "SearchAvailable" non-zero
    bool autoDisplayResults = true; ///< "NoAutoResults" zero
    struct Row {
        Publication *publication = nullptr;
        QString title;
        bool checked = false; ///< the publication is enabled
    };
    std::vector<Row> rows; ///< catalogue order
};

SearchPrefs LoadSearchPrefs(const Registry &registry);

/// The refusal shown when no publication is selected.
QString NoPublicationText();

/// Writes "SearchAvailable" and "NoAutoResults" and sets every row's publication Enabled to its
/// check. With no row checked, shows the refusal (caption "Scrib", warning, owner `page`) and
/// answers false; the values are written all the same.
bool ConfirmSearchPrefs(Registry &registry, const SearchPrefs &prefs, Prompt &prompt, QWidget *page);

// --- CD-ROMs page ---

/// One row: a disc of a publication (the design's CDROM).
struct CDROM {
    Publication *publication = nullptr;
    QString label;
    bool Owned = false;
};

/// For each publication in catalogue order, its all-years label and then each year's label,
/// each label once per publication (ignoring case), owned as the publication marks it.
std::vector<CDROM> MakeCdRomRows();
/// The row text: "%s - %s" with the short name and the label.
QString CdRomRowText(const CDROM &row);

/// Sets every publication's flags from the rows (the all-years flag when the label is the
/// all-years label, and every year whose label it is) and writes them (SaveDiskPresence). False
/// when some value could not be stored. The caller broadcasts code 32.
bool ConfirmCdRomRows(const std::vector<CDROM> &rows, Registry &registry);

// --- Misc page ---

struct MiscPrefs {
    QStringList drives; ///< every logical drive: mount points and disc folders, sorted
    std::optional<QString> selected; ///< the current CD-ROM drive when it is one of them
    bool autoDetect = true; ///< "AutoCD"
    bool promptForCd = true; ///< "PromptCD"
};

MiscPrefs LoadMiscPrefs(const Registry &registry, const Volumes &volumes);

/// Writes "PromptCD" and "AutoCD", and "CD" (the selected drive root) when detection is off and
/// a drive is selected; then rebuilds the CD-ROM drive list and the current drive.
void ConfirmMiscPrefs(Registry &registry, const Volumes &volumes, const MiscPrefs &prefs);
