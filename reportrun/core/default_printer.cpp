/*
 * Keeps one snapshot of the program's printer choice; a restore re-applies it without clearing it,
 * so one save can serve several restores.
 */
#include "reportrun/core/default_printer.h"

namespace reportrun {

void DefaultPrinter::SaveDefaultPrinter() {
    const PrinterChoice now = printer_.Read();
    if (!now.Pdf && now.Name.isEmpty()) return;
    saved_ = now;
    // A PDF choice has no device name, so this is emptied while saved_ holds the whole choice.
    SavedPrinterDevice = now.Pdf ? QString() : now.Name;
}

void DefaultPrinter::RestoreDefaultPrinter() {
    if (!saved_) return;
    if (printer_.Read() == *saved_) return;
    PrinterChoice choice = *saved_;
    if (!choice.Pdf) {
        const QStringList installed = printer_.Installed();
        const qsizetype i = installed.indexOf(choice.Name);
        if (i < 0) return;
        choice.Name = installed.at(i);
    }
    SetDefaultPrinter(choice);
}

void DefaultPrinter::SetDefaultPrinter(const PrinterChoice& choice) { printer_.Apply(choice); }

}  // namespace reportrun
