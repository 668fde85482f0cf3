/*
 * Carries a print run from its timer to its end. StartRun clears CancelFlag and starts the timer,
 * CancelRun raises the flag and kills the document, and UnloadRun ends the document if the flag is
 * still clear. The flag thus decides between killing and ending, so a document does not get both.
 */
#include "print/print_run_dlg.h"

#include <QCloseEvent>
#include <QTimer>

#include "platform/printer.h"
#include "print/core/print_engine.h"

namespace print {

PrintRunDlg::PrintRunDlg(PrintEngine& engine, std::unique_ptr<platform::Printer> printer, bool printsDocument,
                         int langOffset, const ui::WindowLook& look, QWidget* owner, const char* name, int width,
                         int height)
    : ui::FormDialog(langOffset, look, owner, name, width, height),
      engine_(engine),
      printer_(std::move(printer)),
      printsDocument_(printsDocument) {}

PrintRunDlg::~PrintRunDlg() {
    // Inside this destructor the virtual EndDocument resolves to this class's version, so a
    // derived override would not run from here.
    UnloadRun();
    // The engine may hold another window's printer by now, so only this window's own pointer is
    // cleared.
    if (engine_.Prn == printer_.get()) engine_.Prn = nullptr;
}

void PrintRunDlg::StartRun(QTimer* timer) {
    timer_ = timer;
    engine_.CancelFlag = 0;
    timer_->start();
}

void PrintRunDlg::CancelRun() {
    if (engine_.CancelFlag != 0) return;
    engine_.CancelFlag = 1;
    if (printsDocument_ && printer_) printer_->KillDoc();
}

void PrintRunDlg::UnloadRun() {
    if (unloaded_) return;
    unloaded_ = true;
    if (timer_) timer_->stop();
    if (engine_.CancelFlag == 0) {
        // Raised before the document ends, so that a later CancelRun returns early and does not
        // kill it.
        engine_.CancelFlag = 1;
        if (printsDocument_ && printer_) {
            try {
                EndDocument(*printer_);
            } catch (const platform::PrinterError&) {
                // The window goes all the same; the run, if it goes on, reports.
            }
        }
    }
    engine_.PrintLineClear();
    done(QDialog::Rejected);
}

void PrintRunDlg::EndDocument(platform::Printer& printer) {
    printer.NewPage();
    printer.EndDoc();
}

void PrintRunDlg::closeEvent(QCloseEvent* e) {
    UnloadRun();
    e->accept();
}

// QDialog::reject is not called, so Esc leaves the window open until the run unloads it.
void PrintRunDlg::reject() { CancelRun(); }

}  // namespace print
