#include "app/main_entry.h"

namespace mainwindow {

void Main(Application& program) {
    program.Form = std::make_unique<MainForm>(program.Ws, program.Settings, program.Look);
    program.Form->Initialize();
    program.Form->show();
    program.Form->activateWindow();
}

}  // namespace mainwindow
