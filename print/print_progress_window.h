// The "Printing" window: 500 ms after it loads its timer runs the print job
// once; Cancel discards the document and stops the job after its current
// row; closing the window ends the document with the pages printed so far.
#pragma once

#include "print/print_run_dlg.h"

class QLabel;

namespace print {

class PrOutDlg;

// The job the "Printing" window runs once its start timer fires.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual void RunPrintJob(PrOutDlg& dlg) = 0;
};

class PrOutDlg : public PrintRunDlg {
    Q_OBJECT
public:
    // The window over the engine and the printer of its job, which it keeps
    // until it goes. Loading sets CancelFlag to 0 and starts the timer.
    PrOutDlg(PrintEngine& engine, std::unique_ptr<platform::Printer> printer, int langOffset, int helpContext,
             const ui::WindowLook& look, QWidget* owner);
    // The job the start timer runs once.
    void SetJob(PrintJob& job) { job_ = &job; }

    QLabel* MsgLabel = nullptr;
    QPushButton* CmdCancel = nullptr;
    QTimer* StartTimer = nullptr;

    void StartTimer_Timer();
    void CmdCancel_Click();
    // Ends the window (the job's end, the close box): runs the unload once.
    void Unload() { UnloadRun(); }

private:
    PrintJob* job_ = nullptr;
};

}  // namespace print
