/*
 * Takes a new setup from the system's default printer and checks an existing one against the
 * printers present when asked.
 */
#include "printer_setup.h"

#include <QPrinterInfo>

PrinterSetup DefaultPrinterSetup()
{
    PrinterSetup setup;
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        setup.toFile = true;
        return setup;
    }
    setup.printerName = printer.printerName();
    const QPageSize size = printer.defaultPageSize();
    // An invalid size is passed over, which keeps the Letter default.
    if (size.isValid())
        setup.paper = size;
    return setup;
}

bool IsUsableSetup(const PrinterSetup &setup)
{
    if (setup.toFile)
        return true;
    return !setup.printerName.isEmpty() && QPrinterInfo::availablePrinterNames().contains(setup.printerName);
}
