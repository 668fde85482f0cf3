// The report's printer choice over the program's QPrinter.
#pragma once

#include "reportrun/core/default_printer.h"

class QPrinter;

namespace reportrun {

PrinterChoice ReadPrinterChoice(const QPrinter& printer);
void ApplyPrinterChoice(QPrinter& printer, const PrinterChoice& choice);
// The printers installed on the system, in its order.
QStringList InstalledPrinterNames();
// Reads, lists and applies through the program's printer (none: an empty
// choice, nothing applied), given as the printer or as the function that
// gives it, asked for at the first read or apply.
class ProgramPrinterAccess : public PrinterAccess {
public:
    explicit ProgramPrinterAccess(QPrinter* printer) : printer_(printer) {}
    explicit ProgramPrinterAccess(QPrinter* (*printerOf)()) : printerOf_(printerOf) {}
    PrinterChoice Read() override;
    QStringList Installed() override { return InstalledPrinterNames(); }
    void Apply(const PrinterChoice& choice) override;

private:
    QPrinter* Printer();

    QPrinter* printer_ = nullptr;
    QPrinter* (*printerOf_)() = nullptr;
};

}  // namespace reportrun
