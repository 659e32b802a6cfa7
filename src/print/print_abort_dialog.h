#pragma once
// The abort dialog of a print job ("Printing"): the document's name, the device it goes to,
// the page being printed and Cancel. It is the job's observer: before each page it shows the
// page, lets waiting events run (so Cancel can be pressed) and reports whether it was.

#include "print_job.h"

#include <QDialog>

class APrintout;
class PagenumStatic;
class QLabel;
class QPushButton;

class PrintAbortDialog : public QDialog, public PrintJobObserver {
    Q_OBJECT
public:
    /// `where` names the device ("on the <printer> on <port>", "to <file>"). `printout` may be
    /// null: the dialog then only reads "Now printing".
    PrintAbortDialog(const QString &title, const QString &where, const APrintout *printout, QWidget *parent = nullptr);

    bool PageStarting(std::int32_t n) override;
    bool Cancelled() const { return m_cancelled; }
    PagenumStatic *PageLine() const { return m_pageLine; }
    QLabel *NowPrintingLine() const { return m_nowPrinting; }

public slots:
    /// Cancel: the job ends before its next page.
    void reject() override;

private:
    QLabel *m_nowPrinting;
    PagenumStatic *m_pageLine = nullptr;
    QPushButton *m_cancel;
    bool m_cancelled = false;
};
