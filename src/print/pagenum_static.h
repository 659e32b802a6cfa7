#pragma once
// PagenumStatic: the abort dialog's line "Now printing page %s" with the printed page's label.
// Before the first page the dialog's own "Now printing" line shows; from the first page on
// this line takes its place.

#include <QLabel>

class APrintout;

class PagenumStatic : public QLabel {
    Q_OBJECT
public:
    /// `framework` is the dialog's own "Now printing" line, hidden from the first page on.
    PagenumStatic(const APrintout &printout, QLabel *framework, QWidget *parent = nullptr);

    /// Before page n of the printout (0: nothing).
    void SetNumber(int n);

private:
    const APrintout &m_printout;
    QLabel *m_framework;
};
