#pragma once
// APrinter: the application's article printer. It keeps the setup data between jobs, runs the
// program's print dialog for an APrintout, then the job: on the chosen printer (QPrinter) or
// into a PDF file, with the abort dialog "Printing" showing the page being printed and a
// Cancel button. The application makes one on first need and a new one when the default
// printer changes.

#include "print_job.h"
#include "print_range.h"
#include "printer_setup.h"

#include <QString>

#include <functional>
#include <memory>

class APrintDialog;
class APrintout;
class PrintAbortDialog;
class PrintCanvas;
class QWidget;

class APrinter {
public:
    /// Set up for the system's default printer as it is now (a PDF file when there is none).
    APrinter();
    explicit APrinter(PrinterSetup setup);

    /// The default printer this object was made for ("" for none).
    const QString &DefaultName() const { return m_defaultName; }
    /// The setup data report no error (a PDF file is always usable).
    bool IsUsable() const { return IsUsableSetup(m_setup); }
    PrinterSetup &Data() { return m_setup; }
    const PrinterSetup &Data() const { return m_setup; }

    /// Runs the job for `printout` (with the print dialog first when `prompt`; without it the
    /// whole article, or the current page when there is none). Exceptions during the job are
    /// shown as "Print failure" and give false; an output file that cannot be made is thrown
    /// (xmsg) for the caller to report. False also when the dialog was cancelled, the job was
    /// cancelled or nothing was printed.
    bool Print(QWidget *parent, APrintout &printout, bool prompt);
    /// The print dialog for the remembered printout; true when it ended with OK. Leaves the
    /// range to print and sets the printout's ArticleMode.
    bool ExecPrintDialog(QWidget *parent);
    /// Print Setup: paper and orientation, no margins.
    void Setup(QWidget *parent);
    /// The abort dialog "Printing" for a job: the document's name, where it goes, and with an
    /// APrintout the line naming each page as it is printed.
    std::unique_ptr<PrintAbortDialog> CreateAbortWindow(
        QWidget *parent, const APrintout *printout, const QString &where);

    /// The range the last dialog chose.
    RangeChoice Choice() const { return m_choice; }
    const PrintJobRange &Range() const { return m_range; }
    /// Outcome of the last job.
    const PrintJobOutcome &LastOutcome() const { return m_outcome; }

    /// Seams for tests: how a dialog is run (default: exec()), and how the PDF file's name is
    /// asked for after OK (default: a file dialog; "" cancels).
    std::function<int(APrintDialog &)> RunDialog;
    std::function<QString(QWidget *parent, const QString &suggested)> ChooseFileName;
    /// Called with the abort dialog before the job starts (tests press Cancel through it).
    std::function<void(PrintAbortDialog &)> OnAbortDialog;

private:
    void WholeArticleRange();
    bool PrintToFile(QWidget *parent, APrintout &printout);
    bool PrintToPrinter(QWidget *parent, APrintout &printout);
    PrintJobOutcome RunWithAbortDialog(
        QWidget *parent, APrintout &printout, PrintCanvas &canvas, const QString &where, PrintJobRange range);

    PrinterSetup m_setup;
    QString m_defaultName;
    APrintout *m_printout = nullptr;
    RangeChoice m_choice = RangeChoice::Pages;
    PrintJobRange m_range;
    PrintJobOutcome m_outcome;
};
