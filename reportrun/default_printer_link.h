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
// choice, nothing applied).
class ProgramPrinterAccess : public PrinterAccess {
public:
    explicit ProgramPrinterAccess(QPrinter* printer) : printer_(printer) {}
    PrinterChoice Read() override;
    QStringList Installed() override { return InstalledPrinterNames(); }
    void Apply(const PrinterChoice& choice) override;

private:
    QPrinter* printer_;
};

}  // namespace reportrun
