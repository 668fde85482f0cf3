// The Shell of a main window: what a subsystem may ask of the window, handed
// on to the window's routines.
#pragma once

#include "mainwindow/core/shell.h"

namespace mainwindow {

class MainForm;

class FormShell : public Shell {
public:
    explicit FormShell(MainForm& form) : form_(form) {}

    void WaveDisplay() override;
    void DispScreen() override;
    void SetMenuState() override;
    void SetCaption() override;
    void Exec_Measurement() override;
    void SelectEventRow() override;
    void DispEventTable100() override;
    void AllWaveClear(std::int16_t flg) override;
    void RefreshWave(std::int16_t target) override;
    void ShowPopupMenu() override;
    void FrmGraph_MouseMove() override;
    ui::FloatingWindows& FloatingWindowRegistry() override;
    void ChildWinNoTopMost() override;
    void ChildWinTopMost() override;
    QWidget* DialogParent() override;
    QPrinter* Printer() override;

private:
    MainForm& form_;
};

}  // namespace mainwindow
