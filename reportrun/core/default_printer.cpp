#include "reportrun/core/default_printer.h"

namespace reportrun {

void DefaultPrinter::SaveDefaultPrinter() {
    if (!Read) return;
    const PrinterChoice now = Read();
    if (!now.Pdf && now.Name.isEmpty()) return;
    saved_ = now;
    SavedPrinterDevice = now.Pdf ? QString() : now.Name;
}

void DefaultPrinter::RestoreDefaultPrinter() {
    if (!saved_ || !Read) return;
    if (Read() == *saved_) return;
    PrinterChoice choice = *saved_;
    if (!choice.Pdf) {
        const QStringList installed = Installed ? Installed() : QStringList();
        const qsizetype i = installed.indexOf(choice.Name);
        if (i < 0) return;
        choice.Name = installed.at(i);
    }
    SetDefaultPrinter(choice);
}

void DefaultPrinter::SetDefaultPrinter(const PrinterChoice& choice) {
    if (Apply) Apply(choice);
}

}  // namespace reportrun
