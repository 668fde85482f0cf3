// The main window as the owner of the subsystems' dialogs.
#include "mainwindow/form_dialog_host.h"

#include <QMainWindow>

#include "mainwindow/print_commands.h"
#include "mainwindow/window_parts.h"
#include "ui/floating_windows.h"

namespace mainwindow {

void FormDialogHost::ChildWinNoTopMost() { ui::ChildWinNoTopMost(parts_.FloatWins); }

void FormDialogHost::ChildWinTopMost() { ui::ChildWinTopMost(parts_.FloatWins); }

QWidget* FormDialogHost::DialogParent() { return &parts_.Window; }

QPrinter* FormDialogHost::Printer() { return PrintCommands::ProgramPrinter(); }

}  // namespace mainwindow
