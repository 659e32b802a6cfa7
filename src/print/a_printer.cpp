/*
 * Turns an APrintout into a print job, on a printer or in a PDF file. Print remembers the
 * printout, settles the page range through the dialog or WholeArticleRange, then picks PrintToFile
 * or PrintToPrinter from the setup. Both run the job through RunWithAbortDialog on the canvas they
 * made. The range step also sets the printout's ArticleMode, which decides how the numbers in
 * m_range are read, so the two must be changed together.
 */
#include "a_printer.h"

#include "a_print_dialog.h"
#include "a_printout.h"
#include "page_setup_dialog.h"
#include "painter_canvas.h"
#include "pdf_output.h"
#include "print_abort_dialog.h"
#include "print_document.h"
#include "prompt.h"
#include "rec.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <exception>

namespace {

// Forgets the remembered printout when the job is over, however it ends.
class RememberPrintout {
public:
    RememberPrintout(APrintout *&slot, APrintout &printout)
        : m_slot(slot)
    {
        m_slot = &printout;
    }
    // The slot is the printer's own pointer, taken by reference, so clearing it here reaches
    // m_printout. Print's caller owns the printout and may destroy it once Print returns.
    ~RememberPrintout() { m_slot = nullptr; }
    RememberPrintout(const RememberPrintout &) = delete;
    RememberPrintout &operator=(const RememberPrintout &) = delete;

private:
    APrintout *&m_slot;
};

// The sheet in points as Qt's printer has it (whole points).
PdfPaper PdfPaperOf(const QPageSize &paper, QPageLayout::Orientation orientation)
{
    // An upright A4 sheet is 595 by 842 points; landscape swaps the sides to 842 by 595.
    const QSize points = paper.sizePoints();
    if (orientation == QPageLayout::Landscape)
        return { points.height(), points.width() };
    return { points.width(), points.height() };
}

// The printout's document name for Qt (the database's Latin-1).
QString TitleOf(const APrintout &printout)
{
    return QString::fromLatin1(printout.Title().c_str());
}

// The folder the last PDF of this run went to; the home folder before the first.
QString &LastPdfFolder()
{
    // One value for the whole run, shared by all APrinter objects, so the folder survives when a
    // new printer object is made. It is returned by reference because PrintToFile assigns to it.
    static QString folder;
    return folder;
}

// The article's (or issue's) own name, in the folder last used.
QString SuggestedPdfName(const PrinterSetup &setup, const APrintout &printout)
{
    QString folder = LastPdfFolder();
    // The last PDF's folder comes first, then that of the setup's file name. The test after this
    // one also catches a folder that has since been deleted and falls back to home.
    if (folder.isEmpty() && !setup.fileName.isEmpty())
        folder = QFileInfo(setup.fileName).absolutePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QString::fromLatin1(SuggestedPdfFileName(printout).c_str()));
}

} // namespace

APrinter::APrinter()
    : APrinter(DefaultPrinterSetup())
{
}

APrinter::APrinter(PrinterSetup setup)
    : m_setup(std::move(setup))
    , m_defaultName(QPrinterInfo::defaultPrinterName())
{
}

bool APrinter::ExecPrintDialog(QWidget *parent)
{
    if (!m_printout)
        return false;
    APrintout &printout = *m_printout;
    APrintDialog dialog(&printout, printout.Current(), m_setup, parent);
    const int result = RunDialog ? RunDialog(dialog) : dialog.exec();

    printout.ArticleMode = false;
    std::int32_t minPage = 1, maxPage = 0, selFrom = 1, selTo = 0;
    printout.GetDialogInfo(minPage, maxPage, selFrom, selTo);
    // The range is worked out after a cancelled dialog too; Print then returns before using it.
    m_choice = dialog.Choice();
    m_range = PrintJobRange {};
    switch (m_choice) {
    case RangeChoice::All:
        m_range.fromPage = minPage;
        m_range.toPage = maxPage;
        break;
    case RangeChoice::Article:
        printout.ArticleMode = true;
        m_range.fromPage = 1;
        // Article pages count from 1 in the article's own list, so a five-page article gives 1 to
        // 5 wherever it stands in the issue. Without an article the range is 1 to 0, which holds
        // no page.
        m_range.toPage = printout.Article() ? printout.Article()->PageCount() : 0;
        break;
    case RangeChoice::CurrentPage:
    case RangeChoice::Pages:
        m_range.fromPage = dialog.From();
        m_range.toPage = dialog.To();
        break;
    }
    // The dialog writes copies and collation into m_setup on OK, so they are read from there after
    // it has run.
    m_range.copies = m_setup.copies;
    m_range.collate = m_setup.collate;
    return result == QDialog::Accepted;
}

void APrinter::WholeArticleRange()
{
    m_range = PrintJobRange {};
    m_range.copies = m_setup.copies;
    m_range.collate = m_setup.collate;
    // m_printout must be set, which Print does first. An article that HasNumberedFirstLabel does
    // not accept is treated like none: the current page alone is printed, with from and to the
    // same ordinal.
    if (m_printout->Article() && HasNumberedFirstLabel(m_printout->Article())) {
        m_printout->ArticleMode = true;
        m_choice = RangeChoice::Article;
        m_range.toPage = m_printout->Article()->PageCount();
    } else {
        m_printout->ArticleMode = false;
        m_choice = RangeChoice::CurrentPage;
        m_range.fromPage = m_range.toPage = m_printout->Current();
    }
}

bool APrinter::Print(QWidget *parent, APrintout &printout, bool prompt)
{
    RememberPrintout remember(m_printout, printout);
    // Cleared before the dialog, so LastOutcome does not show the previous job when this one ends
    // early.
    m_outcome = PrintJobOutcome {};
    if (prompt) {
        if (!ExecPrintDialog(parent))
            return false;
    } else {
        WholeArticleRange();
    }
    return m_setup.toFile ? PrintToFile(parent, printout) : PrintToPrinter(parent, printout);
}

std::unique_ptr<PrintAbortDialog> APrinter::CreateAbortWindow(
    QWidget *parent, const APrintout *printout, const QString &where)
{
    auto abort = std::make_unique<PrintAbortDialog>(printout ? TitleOf(*printout) : QString(), where, printout, parent);
    abort->show();
    return abort;
}

PrintJobOutcome APrinter::RunWithAbortDialog(
    QWidget *parent, APrintout &printout, PrintCanvas &canvas, const QString &where, PrintJobRange range)
{
    const std::unique_ptr<PrintAbortDialog> abort = CreateAbortWindow(parent, &printout, where);
    if (OnAbortDialog)
        OnAbortDialog(*abort);
    // If the job throws, m_outcome keeps the fresh value from Print, and the abort dialog is still
    // destroyed on the way out.
    m_outcome = RunPrintJob(printout, canvas, range, abort.get());
    return m_outcome;
}

bool APrinter::PrintToFile(QWidget *parent, APrintout &printout)
{
    const QString suggested = SuggestedPdfName(m_setup, printout);
    const QString file = ChooseFileName ? ChooseFileName(parent, suggested)
                                        : QFileDialog::getSaveFileName(parent, QStringLiteral("Print to File"),
                                            suggested, QStringLiteral("PDF files (*.pdf);;All files (*)"));
    if (file.isEmpty())
        return false;
    // A file that cannot be made is reported with its own text by the caller.
    PdfOutput pdf(QFile::encodeName(file).toStdString(), PdfPaperOf(m_setup.paper, m_setup.orientation),
        PrintoutDocumentInfo(printout));
    try {
        const PrintJobOutcome outcome = RunWithAbortDialog(
            parent, printout, pdf.Canvas(), QStringLiteral("to %1").arg(QFileInfo(file).fileName()), m_range);
        if (outcome.cancelled || outcome.sheets == 0)
            return false;
    } catch (const std::exception &) {
        ShowMessage(QStringLiteral("Scrib"), QStringLiteral("Print failure"));
        return false;
    }
    // Only a job that printed at least one sheet gets here. Commit stands outside the try block,
    // like the PdfOutput constructor, so that its errors reach the caller with their own text.
    pdf.Commit();
    m_setup.fileName = file;
    LastPdfFolder() = QFileInfo(file).absolutePath();
    return true;
}

bool APrinter::PrintToPrinter(QWidget *parent, APrintout &printout)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(m_setup.printerName);
    printer.setPageSize(m_setup.paper);
    printer.setPageOrientation(m_setup.orientation);
    printer.setDocName(TitleOf(printout));
    printer.setCreator(QStringLiteral("Scrib"));
    printer.setColorMode(QPrinter::GrayScale);
    // A local copy, because the copy count may change below: for three copies, a printer that
    // makes its own gets 1 here while Range() still reports 3.
    PrintJobRange range = m_range;
    printer.setCollateCopies(m_setup.collate);
    printer.setCopyCount(std::max(1, m_setup.copies));
    // A printer that makes its own copies gets the pages once.
    if (printer.supportsMultipleCopies())
        range.copies = 1;
    try {
        PainterCanvas canvas(printer);
        const PrintJobOutcome outcome = RunWithAbortDialog(parent, printout, canvas,
            QStringLiteral("on the %1 on %2")
                .arg(m_setup.printerName, QPrinterInfo::printerInfo(m_setup.printerName).location()),
            range);
        if (outcome.cancelled) {
            printer.abort();
            return false;
        }
        return outcome.sheets > 0;
    } catch (const std::exception &) {
        printer.abort();
        ShowMessage(QStringLiteral("Scrib"), QStringLiteral("Print failure"));
        return false;
    }
}

void APrinter::Setup(QWidget *parent)
{
    APageSetupDialog dialog(m_setup, parent);
    // The result is not needed, since the dialog writes m_setup itself on OK.
    dialog.exec();
}
