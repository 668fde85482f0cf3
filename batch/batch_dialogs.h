// The options and batch runs' side of the main window's link: the options
// dialog, the batch file selection and the batch runner.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <QString>

class QWidget;

#include "mainwindow/core/links.h"

namespace model {
class Workspace;
struct TraceRecord;
}  // namespace model
namespace ui {
class WindowLook;
}
namespace print {
class PrintEngine;
class PrintOutput;
}  // namespace print
namespace platform {
class Printer;
}
namespace mainwindow {
class Shell;
struct MainSettingsState;
}  // namespace mainwindow

namespace batch {

class ContiDlg;
class BpDlg;

class BatchDialogs : public mainwindow::BatchLink {
public:
    BatchDialogs(model::Workspace& ws, const ui::WindowLook& look) : ws_(ws), look_(look) {}
    // The main window, once it exists: the parent of the dialogs, the
    // settings block and the refresh.
    void Attach(mainwindow::Shell& shell) { shell_ = &shell; }
    // The search of every fibre of the multi-fibre set (0 = success).
    std::function<int()> ReSearchAllFiber;

    // The options dialog, modal over the main window.
    void OptionDlg() override;
    // The batch file selection, modal over the main window; bBatchText(0)
    // is false once it has closed.
    void ContiDlg() override;
    // The batch runner's window, modal over the main window (or over the
    // hidden file selection): a text run when bBatchText(0) is set, else a
    // print run over the fibres (multi-fibre mode) or the listed files.
    void BpDlg() override;
    // The print loops, once the print side provides them.
    std::function<void(batch::BpDlg&)> BatchPrintFiles;
    std::function<void(batch::BpDlg&)> BatchPrintFibers;
    // The print engine and a printer of a print run, once the print side
    // provides them.
    std::function<std::pair<print::PrintEngine*, std::unique_ptr<platform::Printer>>()> PrintEngineFor;
    // The printing side: its engine, Expand options, page blocks and printer.
    print::PrintOutput* Printing = nullptr;
    // The multi-fibre set for a fibre run: the current fibre, making a fibre
    // current and storing the current state into a fibre.
    std::function<int()> CurFiber;
    std::function<void(int)> SetCurrentFiber;
    std::function<void(int)> StoreFiberData;
    // The multi-fibre event list's item frame, whose "Tag" holds the item.
    std::function<QWidget*()> EventItem;
    // The file library's read (tests replace it).
    std::function<int(model::TraceRecord&)> DataFileRead;

    // The output link (the save check and the text options) and the
    // settings (the batch list's pattern), once they exist.
    std::shared_ptr<mainwindow::OutputLink> Output;
    mainwindow::MainSettingsState* Settings = nullptr;
    // The folder browser (ui::BrowseFolder unless replaced).
    std::function<QString(QWidget* owner, const QString& initial)> BrowseFolder;
    // The output folder of the batch text output, ending in "/".
    QString BatchTextFolder;
    // The batch file selection while it is open (the runner reads its list).
    batch::ContiDlg* Conti() const { return conti_; }

private:
    void PrintFiles(batch::BpDlg& w);
    void PrintFibers(batch::BpDlg& w);
    void PrintPage();
    model::Workspace& ws_;
    const ui::WindowLook& look_;
    mainwindow::Shell* shell_ = nullptr;
    batch::ContiDlg* conti_ = nullptr;
};

}  // namespace batch
