#include "PrinterTarget.h"

#include <QPrinter>

bool printerHasTarget(const QPrinter& printer)
{
    // Outside a job nothing of ours is printing, so "active" is a job that never started.
    if (printer.printerState() == QPrinter::Active)
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty();
}
