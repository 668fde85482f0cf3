/*
 * Hands each request a subsystem makes through the Shell interface to the main window, nearly
 * always to its method of the same name. It keeps no state but the reference to that window, which
 * must outlive it.
 */
#include "mainwindow/form_shell.h"

#include "ui/floating_windows.h"
#include "mainwindow/main_form.h"

namespace mainwindow {

void FormShell::WaveDisplay() { form_.WaveDisplay(); }
void FormShell::DispScreen() { form_.DispScreen(); }
void FormShell::SetMenuState() { form_.SetMenuState(); }
void FormShell::SetCaption() { form_.SetCaption(); }
void FormShell::Exec_Measurement() { form_.Exec_Measurement(); }
void FormShell::SelectEventRow() { form_.SelectEventRow(); }
void FormShell::DispEventTable100() { form_.DispEventTable100(); }
void FormShell::AllWaveClear(std::int16_t flg) { form_.AllWaveClear(flg); }
void FormShell::RefreshWave(std::int16_t target) { form_.RefreshWave(target); }
void FormShell::ShowPopupMenu() { form_.ShowPopupMenu(); }
void FormShell::FrmGraph_MouseMove() { form_.FrmGraph_MouseMove(); }
ui::FloatingWindows& FormShell::FloatingWindowRegistry() { return form_.FloatWins; }
// The ui:: is needed: the bare name would find this method, which takes no argument.
void FormShell::ChildWinNoTopMost() { ui::ChildWinNoTopMost(form_.FloatWins); }
void FormShell::ChildWinTopMost() { ui::ChildWinTopMost(form_.FloatWins); }
QWidget* FormShell::DialogParent() { return &form_; }
QPrinter* FormShell::Printer() { return MainForm::ProgramPrinter(); }

}  // namespace mainwindow
