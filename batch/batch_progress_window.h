// The batch runner's progress window: 500 ms after it loads, its timer runs
// the loop of the window's kind (the batch text output, or a print run over
// the listed files or the fibres) and the window closes itself when the
// loop is over. It shows
// the file at hand and its place in the run, flashes the last error, and its
// Cancel stops the run.
#pragma once

#include "batch/core/batch_run.h"
#include "print/print_run_dlg.h"

class QLabel;

namespace batch {

// The loops the window can run.
enum class BatchRunKind { Text, Fibers, Files };

class BpDlg;

// What the window's timer runs: the loop of its kind, which ends by closing
// the window. A kind without a loop runs nothing.
class BatchLoops {
public:
    virtual ~BatchLoops() = default;
    virtual void RunLoop(BatchRunKind kind, BpDlg& window) = 0;
};

class BpDlg : public print::PrintRunDlg {
    Q_OBJECT
public:
    // Loads the window: captions by the run kind, size, help topic (420 in
    // multi-fibre mode, else 225), fonts, centred over owner; CancelFlag 0
    // and the timer counting. A print run keeps its printer until it goes.
    BpDlg(BatchRunKind kind, print::PrintEngine& engine, std::unique_ptr<platform::Printer> printer, int langOffset,
          bool multiFiber, const ui::WindowLook& look, QWidget* owner);
    ~BpDlg() override;

    QLabel* Printing = nullptr;
    QLabel* FileName = nullptr;
    QLabel* ErrLabel = nullptr;
    QLabel* Par = nullptr;
    QPushButton* CmdCancel = nullptr;
    QTimer* BatchTimer = nullptr;

    void BatchTimer_Timer();
    void cmdCancel_Click();
    // Ends the window once (the run's end or the close box).
    void Form_Unload() { UnloadRun(); }

    // The labels of the file at hand and the place in the run, repainted.
    void ShowFile(const QString& file, const QString& place);
    // Shows the error text while pending events are processed 21 times,
    // then empties the label.
    void FlashError(const QString& text);
    BatchRunKind Kind() const { return kind_; }
    print::PrintEngine& Engine() { return engine_; }
    // The loops the timer chooses from by the window's kind; they outlive
    // the run.
    void SetLoops(BatchLoops& loops) { loops_ = &loops; }

protected:
    // A print run's document not cancelled is also discarded before it ends.
    void EndDocument(platform::Printer& printer) override;

private:
    BatchRunKind kind_;
    BatchLoops* loops_ = nullptr;
};

}  // namespace batch
