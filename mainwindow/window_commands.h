// The window's own commands: Help, About, Exit, the Screen Size items, the
// remote transfer, the text output, the Scale menu's zoom items, the
// waveform adjustment and Copy > Waveform.
#pragma once

namespace mainwindow {

class MenuSwitches;
class MenuRoutineTable;
class TraceRefreshes;
class WindowRoutines;
struct WindowContext;

class WindowCommands {
public:
    WindowCommands(WindowContext& ctx, WindowRoutines& window, MenuSwitches& menus, TraceRefreshes& traces);

    // Enters the routines of the commands below in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    void Menu_Help();
    // The window-size command of the Screen Size menu (items 0..2).
    void Menu_Size(int index);
    // File > Remote File Transfer... and Text Output...
    void Menu_RemoteTransfer();
    void Menu_TextOutput();

private:
    WindowContext& ctx_;
    WindowRoutines& window_;
    MenuSwitches& menus_;
    TraceRefreshes& traces_;
};

}  // namespace mainwindow
