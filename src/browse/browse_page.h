#pragma once
// BrowsePage: the "&Browse" page (dialog 5): the tree of publications, years and issues and
// the "Browse Item" button, laid out as the page always was (tree at 4,4 filling the page, the
// button centred at the bottom). The tree is filled from the catalogue when the window is
// made; choosing an issue belongs to the browse page itself.

#include "tab_dialog.h"

class QTreeWidget;

class BrowsePage : public TabDialog {
public:
    int HelpContext() const override { return 1203; }

protected:
    QWidget *MakeWindow(QWidget *parent) override;
    QSize DesignSize(const QWidget *window) const override;
};

/// Fills `tree` with the catalogue: publication titles, the years whose disc is marked present
/// and has a label, and their issues by month name. A publication whose file cannot be read
/// keeps only its title.
void FillBrowseTree(QTreeWidget *tree);
