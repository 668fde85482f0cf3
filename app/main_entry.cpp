#include "app/main_entry.h"

namespace mainwindow {

void Main(Application& program) {
    program.Form = app::MakeMainWindow(program.Ws, program.Settings, program.Look, program.Parts);
    program.Form->Initialize();
    program.Form->show();
    program.Form->activateWindow();
}

}  // namespace mainwindow
