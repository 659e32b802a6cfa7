#pragma once
// ItemPage: the "&Item" page (dialog 3) with its controls laid out: the sort caption, the
// title, column, author, issue and page fields with their labels, and the Previous, Next and
// Load buttons (disabled until there is a result). Showing a result belongs to the item page
// itself; this page holds the controls, each marked with its control id.

#include "tab_dialog.h"

class ItemPage : public TabDialog {
public:
    int HelpContext() const override { return 1201; }

protected:
    QWidget *MakeWindow(QWidget *parent) override;
    QSize DesignSize(const QWidget *window) const override;
};
