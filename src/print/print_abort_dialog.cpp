/*
 * Builds the modal dialog shown during a print job and answers the job before each page.
 * PageStarting puts the page number on the page line, then lets waiting events run; a click on
 * Cancel goes to reject, which sets the flag that PageStarting returns.
 */
#include "print_abort_dialog.h"

#include "dialog_units.h"
#include "pagenum_static.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PrintAbortDialog::PrintAbortDialog(
    const QString &title, const QString &where, const APrintout *printout, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AbortDialog"));
    setWindowTitle(QStringLiteral("Printing"));
    auto *layout = new QVBoxLayout(this);
    m_nowPrinting = new QLabel(QStringLiteral("Now printing"), this);
    SetControlId(m_nowPrinting, -1);
    layout->addWidget(m_nowPrinting, 0, Qt::AlignHCenter);
    if (printout) {
        m_pageLine = new PagenumStatic(*printout, m_nowPrinting, this);
        SetControlId(m_pageLine, 104);
        layout->addWidget(m_pageLine, 0, Qt::AlignHCenter);
    }
    auto *titleLine = new QLabel(title, this);
    titleLine->setAccessibleName(QStringLiteral("Document"));
    layout->addWidget(titleLine, 0, Qt::AlignHCenter);
    auto *deviceLine = new QLabel(where, this);
    deviceLine->setAccessibleName(QStringLiteral("Printer"));
    layout->addWidget(deviceLine, 0, Qt::AlignHCenter);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(m_cancel, 2);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &PrintAbortDialog::reject);
    setModal(true);
}

bool PrintAbortDialog::PageStarting(std::int32_t n)
{
    if (m_pageLine)
        m_pageLine->SetNumber(n);
    // Must come before the flag is read: a click waiting in the queue sets m_cancelled here and so
    // stops the page about to start, not the one after it.
    QCoreApplication::processEvents();
    return m_cancelled;
}

void PrintAbortDialog::reject()
{
    // The job ends before its next page; the dialog closes with it.
    m_cancelled = true;
    // QDialog::reject is not called, so this leaves the dialog on screen; m_cancelled is never
    // reset, so further clicks would change nothing.
    m_cancel->setEnabled(false);
}
