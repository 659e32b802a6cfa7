#pragma once
// PrefDialog: the "Preferences" sheet with the Search, CD-ROMs and Misc pages, starting on the
// first. OK and Apply confirm every page that has been shown; a page that refuses keeps the
// sheet open on that page. Apply is enabled once a page changed; after the CD-ROMs page stored
// the discs, Cancel reads Close. Help opens the topic of the page shown.

#include <QDialog>

#include <vector>

class PrefPage;
class Prompt;
class QDialogButtonBox;
class QPushButton;
class QTabWidget;
class Registry;
class Volumes;

class PrefDialog : public QDialog {
    Q_OBJECT
public:
    /// `volumes` may be null; `prompt` answers the Search page's refusal.
    PrefDialog(Registry &registry, const Volumes *volumes, Prompt &prompt, QWidget *parent = nullptr);

    QTabWidget *Pages() const { return m_tabs; }
    PrefPage *Page(int index) const;
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;
    QPushButton *ApplyButton() const;
    QPushButton *HelpButton() const;

    /// Confirms the pages shown so far, in order; false (on the refusing page) when one refuses.
    bool ApplyPages();

private:
    void PageShown(int index);

    QTabWidget *m_tabs;
    QDialogButtonBox *m_buttons;
    std::vector<PrefPage *> m_pages;
    std::vector<bool> m_shown;
};
