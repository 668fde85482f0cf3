// The output link: the pictures (PictureOutput) and printing: File > Print's
// print dialog and "Printing" window with the trace page job, and the batch
// print's dialog; the trace text files of Save As and the batch text output,
// the clipboard texts and the batch print check.
#pragma once

#include <functional>
#include <memory>

#include "print/picture_output.h"
#include "print/core/page_head.h"
#include "print/core/print_engine.h"
#include "print/core/trace_page.h"
#include "print/print_dlg.h"

class QPrinter;

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}
namespace mainwindow {
class Shell;
}
namespace filesets {
class FiberSet;
}

namespace print {

class PrOutDlg;

class PrintOutput : public PictureOutput {
public:
    PrintOutput(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                mainwindow::Shell& shell);
    ~PrintOutput() override;

    void PrintDlg(const QString& caption, bool batch) override;
    void PrOutDlg() override;

    // The multi-fibre set the page's Result block prints, with the main
    // window's limit item.
    void AttachFiberSet(filesets::FiberSet& set);
    // Records the entries and shows the "Save as Text" dialog, which writes
    // the files on OK.
    void ShowSaveTextDlg(const QStringList& paths, const std::vector<int>& traceSlots, int count) override;
    void ShowTextClipBatch() override;
    void WvBrkChk() override;
    // Copy > Event Table, Fiber End and Result: tab-separated plain text.
    void ClipEventTable() override;
    void ClipFiberEnd() override;
    void ClipCDResult() override;

    // The trace page job of the "Printing" window (run by its start timer).
    void PrintTraceJob(print::PrOutDlg& dlg);

    PrintEngine Engine;
    ExpandOptions Expand;
    // The page's content blocks (the head blocks over the window's captions).
    std::unique_ptr<TracePageBlocks> Blocks;
    // The printer object of a job, over the program's printer by default.
    std::function<std::unique_ptr<platform::Printer>(QPrinter*)> MakePrinter;

    // Report printer choice: the program's printer choice kept while the
    // report wizard is open, handed over by the program's assembly.
    std::function<void()> OnSaveDefaultPrinter;
    std::function<void()> OnRestoreDefaultPrinter;
    void SaveDefaultPrinter() override {
        if (OnSaveDefaultPrinter) OnSaveDefaultPrinter();
    }
    void RestoreDefaultPrinter() override {
        if (OnRestoreDefaultPrinter) OnRestoreDefaultPrinter();
    }

private:
    model::Workspace& ws_;
    const ui::WindowLook& look_;
    mainwindow::Shell& shell_;
    print::PrOutDlg* progress_ = nullptr;
    std::unique_ptr<PageTexts> texts_;
};

}  // namespace print
