#pragma once
// The printer object's setup data: where the job goes, on what paper, how many copies. Kept
// by the printer object between jobs, changed by the print dialog (on OK) and Print Setup.

#include <QPageLayout>
#include <QPageSize>
#include <QString>

struct PrinterSetup {
    QString printerName; ///< the chosen printer; empty when the machine has none
    bool toFile = false; ///< "Print to fi&le": a PDF file
    QString fileName; ///< the PDF file last printed to
    QPageSize paper = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    bool collate = true;
};

/// The setup for the default printer of the system as it is now; without any printer, a PDF
/// file on letter paper.
PrinterSetup DefaultPrinterSetup();

/// The setup data report no error: a PDF file, or a printer the system has.
bool IsUsableSetup(const PrinterSetup &setup);
