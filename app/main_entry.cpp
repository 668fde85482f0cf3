#include "app/main_entry.h"

#include "dispersion/dispersion_panels.h"
#include "filesets/file_set_panels.h"

namespace mainwindow {

void Main(Application& program) {
    program.Form = std::make_unique<MainForm>(program.Ws, program.Settings, program.Look);
    program.Shell = std::make_unique<FormShell>(*program.Form);
    // The subsystems' panels; the initialisation places them.
    program.Form->Links.FileSets =
        std::make_shared<filesets::FileSetPanels>(program.Ws, program.Settings, *program.Shell);
    program.Form->Links.Dispersion = std::make_shared<dispersion::DispersionPanels>(program.Ws, *program.Shell);
    program.Form->Initialize();
    program.Form->show();
    program.Form->activateWindow();
}

}  // namespace mainwindow
