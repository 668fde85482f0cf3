// The main window's dialog commands over the trace's information and the
// display: header, block and sampling information, landmark, event comment,
// display conditions, unzip and the dispersion result table.
#pragma once

#include "mainwindow/topic_roles.h"

namespace mainwindow {

class FloatingRefreshes;
class PanelRefreshes;
struct WindowContext;

// Runs each dialog through the modal protocol and refreshes what its answer
// changed: the panels, the floating windows that follow, the menu state.
class DialogCommands {
public:
    DialogCommands(WindowContext& ctx, PanelRefreshes& panels, FloatingRefreshes& floating, MenuState& menus);

    // Enters the routines of the commands below in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    void Menu_Header();
    void Menu_BlockInfo();
    void Menu_Landmark();
    void Menu_Unzip();
    void Menu_SamplingInfo();
    void Menu_ResultTable();
    void Menu_EventComment();
    void Menu_DispCondition();

private:
    WindowContext& ctx_;
    PanelRefreshes& panels_;
    FloatingRefreshes& floating_;
    MenuState& menus_;
};

}  // namespace mainwindow
