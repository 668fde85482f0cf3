// The main window as the owner of the subsystems' dialogs.
#include "mainwindow/dialog_host_over_window.h"

#include <QMainWindow>

#include "mainwindow/print_commands.h"
#include "mainwindow/window_context.h"
#include "ui/floating_windows.h"

namespace mainwindow {

void DialogHostOverWindow::ChildWinNoTopMost() { ui::ChildWinNoTopMost(ctx_.FloatWins); }

void DialogHostOverWindow::ChildWinTopMost() { ui::ChildWinTopMost(ctx_.FloatWins); }

QWidget* DialogHostOverWindow::DialogParent() { return &ctx_.Window; }

QPrinter* DialogHostOverWindow::Printer() { return PrintCommands::ProgramPrinter(); }

}  // namespace mainwindow
