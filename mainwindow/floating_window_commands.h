// The floating windows of the Window menu and their copies on the
// clipboard (Copy menu): the full waveform, the difference waveform, the
// event information and the landmark information.
#pragma once

namespace mainwindow {

class FloatingRefreshes;
class MenuRoutineTable;
struct WindowContext;

class FloatingWindowCommands {
public:
    FloatingWindowCommands(WindowContext& ctx, FloatingRefreshes& floating);

    // Enters the routines of the commands below in the menus' table, with
    // the copies of the floating windows.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    void Menu_FullWave();
    // With three or more traces in the normal mode the pair choice, else
    // the window itself.
    void Menu_DiffWave();
    void Menu_EventInfo();
    void Menu_LandmarkInfo();

private:
    // Copy of floating window `w`; a closed one is loaded for the copy and
    // closed again afterwards.
    void CopyFloatingWindow(int w);

    WindowContext& ctx_;
    FloatingRefreshes& floating_;
};

}  // namespace mainwindow
