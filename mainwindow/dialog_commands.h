// The main window's dialog and floating-window commands: the dialogs shown
// over the floating windows (header, block and sampling information, title,
// event comment, landmark, shift, fibre end, display conditions, unzip, the
// dispersion result table), the floating windows themselves and their
// copies.
#pragma once

#include <QString>
#include <cstdint>

#include "mainwindow/controller_roles.h"

namespace mainwindow {

class FloatingRefreshes;
class PanelRefreshes;
struct WindowContext;

// What the dialog commands have done after an answer: the overlay redrawn,
// the menu state, the analysis of the current trace, the title shown.
class DialogFollowUps {
public:
    virtual ~DialogFollowUps() = default;
    virtual void RefreshWave(std::int16_t target) = 0;
    virtual void SetMenuState() = 0;
    virtual void Exec_Measurement() = 0;
    // The title line's text on the parameter panel.
    virtual void ShowTitle(const QString& title) = 0;
};

class DialogCommands : public WindowMenuCommands {
public:
    DialogCommands(WindowContext& ctx, PanelRefreshes& panels, FloatingRefreshes& floating, DialogFollowUps& followUps);

    // Enters the routines of the commands below in the menus' table, with
    // the copies of the floating windows.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    void Menu_Header();
    void Menu_BlockInfo();
    void Menu_Landmark();
    void Menu_Unzip();
    void Menu_SamplingInfo();
    void Menu_ResultTable();
    void Menu_Title() override;
    void Menu_EventComment();
    void Menu_Shift();
    // Fiber End: the fibre-end dialog, and after an OK the new end applied.
    void Menu_FiberEnd() override;
    // The end chosen on the waveform applied without the dialog.
    void ApplyFiberEnd();
    void Menu_DispCondition();
    // The floating windows of the Window menu.
    void Menu_FullWave();
    void Menu_DiffWave();
    void Menu_EventInfo();
    void Menu_LandmarkInfo();
    // The landmark window follows the current trace: refreshed while it has
    // landmarks, closed otherwise.
    void RefreshLandmarkWindow() override;

private:
    // Copy of floating window `w`; a closed one is loaded for the copy and
    // closed again afterwards.
    void CopyFloatingWindow(int w);

    WindowContext& ctx_;
    PanelRefreshes& panels_;
    FloatingRefreshes& floating_;
    DialogFollowUps& followUps_;
};

}  // namespace mainwindow
