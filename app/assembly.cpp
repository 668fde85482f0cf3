#include "app/assembly.h"

#include "dialogs/analysis_dialogs.h"
#include "mainwindow/main_form.h"

namespace app {

mainwindow::MainLinks Subsystems::Links() const {
    mainwindow::MainLinks links;
    links.AnalysisDialogs = AnalysisDialogs;
    return links;
}

Subsystems MakeSubsystems(model::Workspace& ws, ui::WindowLook& look) {
    Subsystems parts;
    parts.AnalysisDialogs = std::make_shared<dialogs::AnalysisDialogs>(ws, look);
    return parts;
}

std::unique_ptr<mainwindow::MainForm> MakeMainWindow(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                                                     ui::WindowLook& look, Subsystems& parts) {
    auto form = std::make_unique<mainwindow::MainForm>(ws, settings, look, parts.Links());
    parts.AnalysisDialogs->Attach(*form);
    return form;
}

}  // namespace app
