// The output link: the pictures (PictureOutput) and printing: File > Print's
// print dialog and "Printing" window with the trace page job, and the batch
// print's dialog; the trace text files of Save As and the batch text output,
// the clipboard texts and the batch print check.
#pragma once

#include <memory>

#include "model/model_fwd.h"
#include "platform/widgets/qt_printer.h"
#include "print/picture_output.h"
#include "print/core/page_head.h"
#include "print/core/print_engine.h"
#include "print/core/trace_page.h"
#include "print/print_progress_window.h"
#include "print/printed_page.h"
#include "print/print_dlg.h"
#include "ui/ui_fwd.h"

class QPrinter;

namespace mainwindow {
class MultiFiberView;
class TraceOutputHost;
}  // namespace mainwindow
namespace filesets {
class FiberSet;
}

namespace print {

// The report wizard's printer choice: the program's printer choice kept
// while the wizard is open, and put back.
class ReportPrinterChoice {
public:
    virtual ~ReportPrinterChoice() = default;
    virtual void SaveDefaultPrinter() = 0;
    virtual void RestoreDefaultPrinter() = 0;
};

class PrintOutput : public PictureOutput, private PrintJob, private PrintHost, private FiberSource {
public:
    // The window's trace view's copy picture, controls, dialogs and refreshes, its text
    // output flags and save commands; the dispersion graph (nullptr: none),
    // the multi-fibre set the page's Result block prints with its panel
    // limit (nullptr: none), the report wizard's printer choice (nullptr: none to keep), the
    // printer objects of the jobs, and the pass of pending events at the
    // jobs' check points (events' ProcessEvents; the output shows its own
    // printer errors and closes its own progress window).
    PrintOutput(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                view::CopyCanvas& copy, mainwindow::WindowPicture& picture, mainwindow::DialogHost& dialogs,
                mainwindow::TraceDisplay& display, mainwindow::TraceOutputHost& output,
                dispersion::CDGraphCopy* cd = nullptr, filesets::FiberSet* fibers = nullptr,
                std::shared_ptr<ReportPrinterChoice> reportPrinter = nullptr,
                platform::PrinterFactory& printers = platform::QtPrinters(),
                PrintHost& events = PrintHost::Application());
    ~PrintOutput() override;

    model::DlgResult PrintDlg(const QString& caption, bool batch) override;
    void PrOutDlg() override;

    // Records the entries and shows the "Save as Text" dialog, which writes
    // the files on OK.
    model::DlgResult ShowSaveTextDlg(const QStringList& paths, const std::vector<int>& traceSlots, int count) override;
    model::DlgResult ShowTextClipBatch() override;
    model::DlgResult WvBrkChk() override;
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
    // The printer object of a job over the Qt printer (none for none).
    std::unique_ptr<platform::Printer> MakePrinter(QPrinter* printer) { return printers_.MakePrinter(printer); }

    // Report printer choice: the program's printer choice kept while the
    // report wizard is open.
    void SaveDefaultPrinter() override {
        if (reportPrinter_) reportPrinter_->SaveDefaultPrinter();
    }
    void RestoreDefaultPrinter() override {
        if (reportPrinter_) reportPrinter_->RestoreDefaultPrinter();
    }

private:
    void RunPrintJob(print::PrOutDlg& dlg) override { PrintTraceJob(dlg); }
    // The engine's host: the given events, message 8004 over the dialogs'
    // parent and the "Printing" window's unload.
    void ProcessEvents() override { events_.ProcessEvents(); }
    std::int64_t Milliseconds() override { return events_.Milliseconds(); }
    void ShowPrinterError(const platform::PrinterError& e) override;
    void ClosePrintProgress() override;
    // The attached fibre set as the Result block reads it.
    FiberPrintState FiberState() const override;

    model::Workspace& ws_;
    const ui::WindowLook& look_;
    mainwindow::WindowPicture& picture_;
    mainwindow::DialogHost& dialogs_;
    mainwindow::TraceOutputHost& output_;
    std::shared_ptr<ReportPrinterChoice> reportPrinter_;
    platform::PrinterFactory& printers_;
    PrintHost& events_;
    filesets::FiberSet* fibers_ = nullptr;
    print::PrOutDlg* progress_ = nullptr;
    // The window's captions the page blocks read, taken afresh at every page.
    WindowPageTexts texts_;
};

}  // namespace print
