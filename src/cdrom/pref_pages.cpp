/*
 * Puts the settings data from preferences.h into controls and takes it back out. Each page loads
 * its data once, in its constructor, and keeps that copy as a member; Confirm overwrites the copy
 * from the controls and passes it to the matching Confirm function. User edits only emit Changed,
 * so nothing is stored before Confirm runs. The registry, and the volumes where given, are held by
 * reference or pointer and must outlive the page.
 */
#include "pref_pages.h"

#include "checklist_window.h"
#include "context_help.h"
#include "dialog_units.h"
#include "search_list_notify.h"
#include "volumes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The ids given here and through SetControlId are the first numbers of the pairs passed to
// SetControlHelp, so the two must be changed together.
QCheckBox *CheckBox(const QString &text, int id, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    SetControlId(box, id);
    return box;
}
} // namespace

// --- Search ---

SearchPage::SearchPage(Registry &registry, Prompt &prompt, QWidget *parent)
    : PrefPage(11002, parent)
    , m_registry(registry)
    , m_prompt(prompt)
    , m_prefs(LoadSearchPrefs(registry))
    , m_viewable(CheckBox(QStringLiteral("Find only viewable items"), 101, this))
    , m_autoDisplay(CheckBox(QStringLiteral("Auto display results"), 103, this))
    , m_list(new ChecklistWindow(this))
{
    setObjectName(QStringLiteral("SearchPage"));
    setMinimumSize(DialogUnitsToPixels(font(), 240, 150));
    SetControlId(m_list, 102);
    m_list->setAccessibleName(QStringLiteral("Select publications"));
    m_viewable->setChecked(m_prefs.findOnlyViewable);
    m_autoDisplay->setChecked(m_prefs.autoDisplayResults);
    // The position in m_prefs.rows goes along as the row's index. Confirm uses it to find the
    // entry again, so the list need not show the rows in that order.
    for (std::size_t i = 0; i < m_prefs.rows.size(); ++i)
        m_list->AddRow(m_prefs.rows[i].title, static_cast<int>(i), m_prefs.rows[i].checked);
    auto *label = new QLabel(QStringLiteral("Select publications"), this);
    label->setBuddy(m_list);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_viewable);
    layout->addWidget(m_autoDisplay);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    // clicked fires for user action but not for setChecked, so filling the boxes above does not
    // announce a change.
    connect(m_viewable, &QCheckBox::clicked, this, &PrefPage::Changed);
    connect(m_autoDisplay, &QCheckBox::clicked, this, &PrefPage::Changed);
    connect(m_list, &ChecklistWindow::Changed, this, &PrefPage::Changed);
    SetControlHelp(ContextHelpMap { { { 101, 401 }, { 102, 402 }, { 103, 403 } }, true });
}

bool SearchPage::Confirm()
{
    m_prefs.findOnlyViewable = m_viewable->isChecked();
    m_prefs.autoDisplayResults = m_autoDisplay->isChecked();
    // Translates from list row to data entry: if list row 0 carries index 3, its check goes to
    // m_prefs.rows[3].
    for (int row = 0; row < m_list->count(); ++row)
        m_prefs.rows[static_cast<std::size_t>(m_list->IndexAt(row))].checked = m_list->IsChecked(row);
    // False comes back when no publication is checked, and the sheet then stays open. The page is
    // passed as the owner of the warning.
    return ConfirmSearchPrefs(m_registry, m_prefs, m_prompt, this);
}

// --- CD-ROMs ---

CDListPage::CDListPage(Registry &registry, QWidget *parent)
    : PrefPage(11001, parent)
    , m_registry(registry)
    , m_rows(MakeCdRomRows())
    , m_list(new ChecklistWindow(this))
{
    setObjectName(QStringLiteral("CDListPage"));
    SetControlId(m_list, 101);
    m_list->setAccessibleName(QStringLiteral("Discs owned"));
    // As on the Search page, the index ties a list row to its entry in m_rows, which must keep its
    // order until Confirm.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_list->AddRow(CdRomRowText(m_rows[i]), static_cast<int>(i), m_rows[i].Owned);
    auto *checkAll = new QPushButton(QStringLiteral("Check All"), this);
    SetControlId(checkAll, 102);
    auto *clearAll = new QPushButton(QStringLiteral("Clear All"), this);
    SetControlId(clearAll, 103);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(checkAll);
    buttons->addWidget(clearAll);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(m_list, &ChecklistWindow::Changed, this, &PrefPage::Changed);
    // Changed is emitted explicitly here and for Clear All, so Apply is enabled without relying on
    // the list to report a change made from code.
    connect(checkAll, &QPushButton::clicked, this, [this] {
        m_list->SetAllChecked(true);
        emit Changed();
    });
    connect(clearAll, &QPushButton::clicked, this, [this] {
        m_list->SetAllChecked(false);
        emit Changed();
    });
    SetControlHelp(ContextHelpMap { { { 101, 501 } }, true });
}

bool CDListPage::Confirm()
{
    for (int row = 0; row < m_list->count(); ++row)
        m_rows[static_cast<std::size_t>(m_list->IndexAt(row))].Owned = m_list->IsChecked(row);
    // The flags are set on the publications before the notification goes out, so that whoever
    // reacts to it finds the new state.
    ConfirmCdRomRows(m_rows, m_registry);
    NotifySearchList(NotifyCode::kDiscsPresentChanged);
    // Emitted on each confirmation, from OK as well as Apply; this page never refuses.
    emit Saved();
    return true;
}

// --- Misc ---

namespace {
// Turns a null pointer into the NoVolumes() object, so that loading and confirming can both take a
// reference.
const Volumes &VolumesOr(const Volumes *volumes)
{
    return volumes ? *volumes : NoVolumes();
}
} // namespace

MiscPage::MiscPage(Registry &registry, const Volumes *volumes, QWidget *parent)
    : PrefPage(11003, parent)
    , m_registry(registry)
    , m_volumes(volumes)
    , m_prefs(LoadMiscPrefs(registry, VolumesOr(volumes)))
    , m_drives(new QComboBox(this))
    , m_autoDetect(CheckBox(QStringLiteral("Auto detect"), 103, this))
    , m_prompt(CheckBox(QStringLiteral("Prompt for CD-ROM"), 101, this))
{
    setObjectName(QStringLiteral("MiscPage"));
    SetControlId(m_drives, 102);
    m_drives->setAccessibleName(QStringLiteral("CD-ROM drive"));
    m_drives->addItems(m_prefs.drives); // already sorted
    // An empty combo box selects its first item when items are added, so -1 is set explicitly when
    // no drive is selected. findText also gives -1 for a text that is not listed, with the same
    // result.
    m_drives->setCurrentIndex(m_prefs.selected ? m_drives->findText(*m_prefs.selected) : -1);
    m_autoDetect->setChecked(m_prefs.autoDetect);
    // The drive can be chosen only while detection is off. This sets the starting state, because
    // the clicked handler below does not run for setChecked.
    m_drives->setEnabled(!m_prefs.autoDetect);
    m_prompt->setChecked(m_prefs.promptForCd);
    auto *group = new QGroupBox(QStringLiteral("CD-ROM Drive"), this);
    SetControlId(group, 104);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_drives);
    groupLayout->addWidget(m_autoDetect);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_prompt);
    layout->addStretch(1);
    connect(m_autoDetect, &QCheckBox::clicked, this, [this](bool on) {
        m_drives->setEnabled(!on);
        emit Changed();
    });
    connect(m_prompt, &QCheckBox::clicked, this, &PrefPage::Changed);
    // activated reports a choice made by the user, not the setCurrentIndex call above.
    connect(m_drives, &QComboBox::activated, this, &PrefPage::Changed);
    SetControlHelp(ContextHelpMap { { { 103, 603 }, { 101, 601 }, { 102, 602 } }, true });
}

bool MiscPage::Confirm()
{
    m_prefs.promptForCd = m_prompt->isChecked();
    m_prefs.autoDetect = m_autoDetect->isChecked();
    // Cleared first, so the drive found at loading does not survive when the box has no current
    // item.
    m_prefs.selected.reset();
    // The drive is taken even while the box is disabled; ConfirmMiscPrefs ignores it when
    // detection is on.
    if (m_drives->currentIndex() >= 0)
        m_prefs.selected = m_drives->currentText();
    ConfirmMiscPrefs(m_registry, VolumesOr(m_volumes), m_prefs);
    return true;
}
