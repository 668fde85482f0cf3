// The program's assembly: the main window, every subsystem made over the
// shared state with the window as its shell, and each subsystem's link
// handed to the window. The window places the subsystems' panels when it is
// initialised.
#pragma once

#include <memory>

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}
namespace mainwindow {
class MainForm;
struct MainSettingsState;
}  // namespace mainwindow
namespace dialogs {
class AnalysisDialogs;
class FiberStore;
}  // namespace dialogs
namespace filesets {
class FileSetPanels;
}
namespace dispersion {
class DispersionPanels;
}
namespace batch {
class BatchDialogs;
class FiberSet;
}  // namespace batch
namespace print {
class PrintOutput;
}
namespace report {
class ReportWizard;
}
namespace excel {
class ExcelOutput;
}
namespace automation {
class AutomationService;
}

namespace app {

// The subsystems that exist; the window's other links stay null links.
struct Subsystems {
    std::shared_ptr<dialogs::AnalysisDialogs> AnalysisDialogs;
    std::shared_ptr<filesets::FileSetPanels> FileSets;
    // The file set's store as the analysis dialogs' event edits reach it.
    std::shared_ptr<dialogs::FiberStore> FiberStore;
    std::shared_ptr<dispersion::DispersionPanels> Dispersion;
    std::shared_ptr<batch::BatchDialogs> Batch;
    std::shared_ptr<batch::FiberSet> BatchFibers;
    std::shared_ptr<print::PrintOutput> Output;
    std::shared_ptr<report::ReportWizard> Report;
    std::shared_ptr<excel::ExcelOutput> Excel;
    // Automation interface: the client's object, put on the session bus by Main.
    std::shared_ptr<automation::AutomationService> Automation;
};

// The main window over the subsystems, not yet initialised.
std::unique_ptr<mainwindow::MainForm> MakeMainWindow(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                                                     ui::WindowLook& look, Subsystems& parts);

}  // namespace app
