// The application's side of printing: the printer object, made anew when the default printer
// changes, and the article print of the Print command.
#include "scrib_app.h"

#include "page_commands.h"

#include "a_printer.h"
#include "a_printout.h"
#include "cd_drive_list.h"
#include "cd_print_discs.h"
#include "page.h"
#include "prompt.h"
#include "prompt_print_messages.h"
#include "system_volumes.h"

#include <QApplication>
#include <QPrinterInfo>

#include <optional>

void TScribApp::CheckDefaultPrinter()
{
    const QString name = m_defaultPrinterSource ? m_defaultPrinterSource() : QPrinterInfo::defaultPrinterName();
    if (m_printerChecked && name == m_printerName)
        return;
    // The printer object (article printing) is made anew for the new default when next needed.
    m_printerName = name;
    m_printerChecked = true;
    m_printer.reset();
}

PageCommands *TScribApp::PrintPages()
{
    return m_pages;
}

APrinter &TScribApp::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<APrinter>();
    return *m_printer;
}

void TScribApp::PrintCurrentArticle()
{
    CheckDefaultPrinter();
    // A printer whose setup went bad (its printer was removed) is replaced as well.
    if (m_printer && !m_printer->IsUsable())
        m_printer.reset();
    PageCommands *pages = PrintPages();
    if (!pages || !pages->HasIssue())
        return;
    Publication *publication = pages->PagePublication();
    const Part *issue = pages->PageIssue();
    if (!publication || !issue)
        return;
    std::optional<SystemVolumes> ownVolumes;
    if (!m_volumes)
        ownVolumes.emplace(DefaultVolumeSources(QCoreApplication::applicationDirPath()));
    const Volumes &volumes = m_volumes ? *m_volumes : *ownVolumes;
    CdPrintDiscs discs(CdDrives(), volumes, m_registry, Prompter());
    PromptPrintMessages messages(Prompter());
    APrintout printout(*publication, *issue, pages->PageOrdinal(), pages->PageArticle(), discs, messages, &CurrentPage);
    try {
        Printer().Print(QApplication::activeWindow(), printout, true);
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Scrib"), QString::fromLocal8Bit(e.what()));
    }
}
