// The options and batch runs' side of the main window's link: the options
// dialog, the batch file selection and the batch runner. They reach the main
// window through its roles, the multi-fibre set through FiberSet and the
// output side through its link, all given when the link is made.
#pragma once

#include <QString>

#include "mainwindow/core/links.h"
#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

namespace print {
class PrintOutput;
}  // namespace print
namespace mainwindow {
class TraceDisplay;
class DialogHost;
class MultiFiberView;
class TraceOutputHost;
class AnalysisWindowHost;
class WindowPicture;
struct MainSettingsState;
}  // namespace mainwindow

namespace batch {

class ContiDlg;
class BpDlg;
class FiberSet;

// The main window's roles the batch side uses.
struct BatchWindow {
    mainwindow::TraceDisplay& Display;
    mainwindow::DialogHost& Dialogs;
    mainwindow::MultiFiberView& FiberView;
    mainwindow::TraceOutputHost& TextOutput;
    mainwindow::AnalysisWindowHost& Analysis;
    // The wave area's controls the printed page is placed by.
    mainwindow::WindowPicture& Picture;
};

class BatchDialogs : public mainwindow::BatchLink {
public:
    // The settings (the settings block, the batch list's pattern), the
    // output side (the save check, the text options, the printing side: null
    // for none, the print runs then do nothing) and the multi-fibre set
    // outlive the link.
    BatchDialogs(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                 BatchWindow window, FiberSet& fibers, mainwindow::OutputLink& output, print::PrintOutput* printing);

    // The options dialog, modal over the main window.
    void OptionDlg() override;
    // The batch file selection, modal over the main window; bBatchText(0)
    // is false once it has closed. DlgChanged once OK started the run.
    model::DlgResult ContiDlg() override;
    // The batch runner's window, modal over the main window (or over the
    // hidden file selection): a text run when bBatchText(0) is set, else a
    // print run over the fibres (multi-fibre mode) or the listed files.
    void BpDlg() override;

    // The output folder of the batch text output, ending in "/".
    QString BatchTextFolder;
    // The batch file selection while it is open (the runner reads its list).
    batch::ContiDlg* Conti() const { return conti_; }

private:
    void OutputText(batch::BpDlg& w);
    void PrintFiles(batch::BpDlg& w);
    void PrintFibers(batch::BpDlg& w);
    // Fills the fields a print run shares, runs it with the text clip loaded
    // for a picture print and closes the runner's window.
    template <typename Run>
    void RunPrint(batch::BpDlg& w, Run& run, void (*runPrint)(Run&));
    model::Workspace& ws_;
    mainwindow::MainSettingsState& settings_;
    const ui::WindowLook& look_;
    BatchWindow window_;
    FiberSet& fibers_;
    mainwindow::OutputLink& output_;
    print::PrintOutput* printing_;
    batch::ContiDlg* conti_ = nullptr;
};

}  // namespace batch
