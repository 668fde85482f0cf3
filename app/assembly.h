// The program's assembly: every subsystem's link made over the shared state
// and handed to the main window, which the links then reach as their shell.
#pragma once

#include <memory>

#include "mainwindow/core/links.h"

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
}

namespace app {

struct Subsystems {
    std::shared_ptr<dialogs::AnalysisDialogs> AnalysisDialogs;
    // The links the main window is given; a subsystem that is not there yet
    // keeps its null link.
    mainwindow::MainLinks Links() const;
};

Subsystems MakeSubsystems(model::Workspace& ws, ui::WindowLook& look);

// The main window over the subsystems' links, and the links attached to it.
std::unique_ptr<mainwindow::MainForm> MakeMainWindow(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                                                     ui::WindowLook& look, Subsystems& parts);

}  // namespace app
