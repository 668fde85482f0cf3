// The "Printing" window: 500 ms after it loads its timer runs the print job
// once; Cancel discards the document and stops the job after its current
// row; closing the window ends the document with the pages printed so far.
#pragma once

#include <memory>

#include "ui/form_dialog.h"

class QLabel;
class QTimer;

namespace platform {
class Printer;
}

namespace print {

class PrintEngine;
class PrOutDlg;

// The job the "Printing" window runs once its start timer fires.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual void RunPrintJob(PrOutDlg& dlg) = 0;
};

class PrOutDlg : public ui::FormDialog {
    Q_OBJECT
public:
    // The window over the engine and the printer of its job, which it keeps
    // until it goes. Loading sets CancelFlag to 0 and starts the timer.
    PrOutDlg(PrintEngine& engine, std::unique_ptr<platform::Printer> printer, int langOffset, int helpContext,
             const ui::WindowLook& look, QWidget* owner);
    // The job the start timer runs once.
    void SetJob(PrintJob& job) { job_ = &job; }
    ~PrOutDlg() override;

    QLabel* MsgLabel = nullptr;
    QPushButton* CmdCancel = nullptr;
    QTimer* StartTimer = nullptr;

    void StartTimer_Timer();
    void CmdCancel_Click();
    // Ends the window (the job's end, the close box): runs the unload once.
    void Unload();
    bool Unloaded() const { return unloaded_; }
    platform::Printer* Printer() const { return printer_.get(); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    PrintEngine& engine_;
    std::unique_ptr<platform::Printer> printer_;
    PrintJob* job_ = nullptr;
    bool unloaded_ = false;
};

}  // namespace print
