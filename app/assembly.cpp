#include "app/assembly.h"

#include "dialogs/analysis_dialogs.h"
#include "dispersion/dispersion_panels.h"
#include "filesets/file_set_panels.h"
#include "mainwindow/main_form.h"
#include "print/print_output.h"

namespace app {

std::unique_ptr<mainwindow::MainForm> MakeMainWindow(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                                                     ui::WindowLook& look, Subsystems& parts) {
    auto form = std::make_unique<mainwindow::MainForm>(ws, settings, look);
    mainwindow::Shell& shell = *form;
    parts.AnalysisDialogs = std::make_shared<dialogs::AnalysisDialogs>(ws, look);
    parts.AnalysisDialogs->Attach(shell);
    parts.FileSets = std::make_shared<filesets::FileSetPanels>(ws, settings, look, shell);
    parts.Dispersion = std::make_shared<dispersion::DispersionPanels>(ws, shell);
    form->Links.AnalysisDialogs = parts.AnalysisDialogs;
    form->Links.FileSets = parts.FileSets;
    form->Links.Dispersion = parts.Dispersion;
    parts.Output = std::make_shared<print::PrintOutput>(ws, look, shell);
    form->Links.Output = parts.Output;

    // The floating windows follow the window's refreshes; the subsystems
    // outlive the window.
    dialogs::AnalysisDialogs* floating = parts.AnalysisDialogs.get();
    QObject::connect(form.get(), &mainwindow::MainForm::FullWaveRefresh, form.get(),
                     [floating] { floating->FullWaveRefresh(); });
    QObject::connect(form.get(), &mainwindow::MainForm::EventWinRefresh, form.get(),
                     [floating](int mode) { floating->EventWinRefresh(mode); });
    QObject::connect(form.get(), &mainwindow::MainForm::LMinfoRefresh, form.get(), [floating](int landmarks) {
        std::int32_t count = landmarks;
        floating->LMinfoRefresh(count);
    });
    QObject::connect(form.get(), &mainwindow::MainForm::DiffWaveRefresh, form.get(),
                     [floating] { floating->DiffWaveRefresh(); });
    form->Trace->View.FullWaveDispReg = [floating] { floating->FullWaveDispReg(); };
    return form;
}

}  // namespace app
