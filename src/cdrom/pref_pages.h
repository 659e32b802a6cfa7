#pragma once
// The three pages of the preferences sheet: Search (dialog 6), CD-ROMs (dialog 11) and Misc
// (dialog 12). Each shows the data of its Load function and hands it back to its Confirm rule
// (preferences.h); the pages only hold the controls.

#include "pref_page.h"
#include "preferences.h"

class ChecklistWindow;
class Prompt;
class QCheckBox;
class QComboBox;
class QPushButton;
class Registry;
class Volumes;

class SearchPage : public PrefPage {
    Q_OBJECT
public:
    SearchPage(Registry &registry, Prompt &prompt, QWidget *parent = nullptr);
    bool Confirm() override;

    ChecklistWindow *Publications() const { return m_list; }

private:
    Registry &m_registry;
    Prompt &m_prompt;
    SearchPrefs m_prefs;
    QCheckBox *m_viewable;
    QCheckBox *m_autoDisplay;
    ChecklistWindow *m_list;
};

class CDListPage : public PrefPage {
    Q_OBJECT
public:
    CDListPage(Registry &registry, QWidget *parent = nullptr);
    bool Confirm() override;

    ChecklistWindow *Discs() const { return m_list; }

signals:
    /// The discs were stored: the sheet's Cancel becomes Close.
    void Saved();

private:
    Registry &m_registry;
    std::vector<CDROM> m_rows;
    ChecklistWindow *m_list;
};

class MiscPage : public PrefPage {
    Q_OBJECT
public:
    /// `volumes` may be null (no drives to list).
    MiscPage(Registry &registry, const Volumes *volumes, QWidget *parent = nullptr);
    bool Confirm() override;

    QComboBox *Drives() const { return m_drives; }

private:
    Registry &m_registry;
    const Volumes *m_volumes;
    MiscPrefs m_prefs;
    QComboBox *m_drives;
    QCheckBox *m_autoDetect;
    QCheckBox *m_prompt;
};
