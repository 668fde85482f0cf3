// The report's printer choice over the program's QPrinter.
#pragma once

#include "reportrun/core/default_printer.h"

class QPrinter;

namespace reportrun {

PrinterChoice ReadPrinterChoice(const QPrinter& printer);
void ApplyPrinterChoice(QPrinter& printer, const PrinterChoice& choice);
// The printers installed on the system, in its order.
QStringList InstalledPrinterNames();
// Reads, lists and applies through the program's printer.
void AttachProgramPrinter(DefaultPrinter& keeper, QPrinter* printer);

}  // namespace reportrun
