#pragma once
// SearchPage: the "&Search" page (dialog 2) with its controls laid out: title words, year and
// month, the Columns group with Any/None and the column list, the Author group, and the Search
// and Clear buttons. Running a search belongs to the search form itself; this page only holds
// the controls, each marked with its control id.

#include "tab_dialog.h"

class SearchPage : public TabDialog {
protected:
    QWidget *MakeWindow(QWidget *parent) override;
    QSize DesignSize(const QWidget *window) const override;
};
