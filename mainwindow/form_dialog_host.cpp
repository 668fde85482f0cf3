// The main window as the owner of the subsystems' dialogs.
#include "mainwindow/form_dialog_host.h"

#include "mainwindow/main_form.h"
#include "ui/floating_windows.h"

namespace mainwindow {

MainForm& FormDialogHost::Form() { return static_cast<MainForm&>(*this); }

void FormDialogHost::ChildWinNoTopMost() { ui::ChildWinNoTopMost(Form().Parts().FloatWins); }

void FormDialogHost::ChildWinTopMost() { ui::ChildWinTopMost(Form().Parts().FloatWins); }

QWidget* FormDialogHost::DialogParent() { return &Form(); }

QPrinter* FormDialogHost::Printer() { return MenuController::ProgramPrinter(); }

}  // namespace mainwindow
