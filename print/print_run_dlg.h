// The base of the progress windows that run a print loop off a timer once
// they have loaded. The window keeps the printer of its run until it goes;
// Cancel sets the engine's CancelFlag and discards the document; unloading
// (once: the run's end, the close box) ends a document not cancelled,
// clears the print line and closes the window.
#pragma once

#include <memory>

#include "ui/form_dialog.h"

class QTimer;

namespace platform {
class Printer;
}

namespace print {

class PrintEngine;

class PrintRunDlg : public ui::FormDialog {
public:
    bool Unloaded() const { return unloaded_; }
    platform::Printer* Printer() const { return printer_.get(); }

protected:
    // printsDocument: whether the printer's document is the run's, for
    // Cancel to discard and the unload to end.
    PrintRunDlg(PrintEngine& engine, std::unique_ptr<platform::Printer> printer, bool printsDocument, int langOffset,
                const ui::WindowLook& look, QWidget* owner, const char* name, int width, int height);
    // A window whose EndDocument differs unloads in its own destructor.
    ~PrintRunDlg() override;

    // The end of loading: the timer starts counting with CancelFlag 0.
    void StartRun(QTimer* timer);
    void CancelRun();
    void UnloadRun();
    // The steps that end a document the run has not cancelled: a new page
    // and EndDoc.
    virtual void EndDocument(platform::Printer& printer);

    void closeEvent(QCloseEvent* e) override;
    // Esc presses Cancel.
    void reject() override;

    PrintEngine& engine_;

private:
    std::unique_ptr<platform::Printer> printer_;
    const bool printsDocument_;
    QTimer* timer_ = nullptr;
    bool unloaded_ = false;
};

}  // namespace print
