// File > Open: the window's eight trace slots filled from the open dialog,
// the multi-fibre mode's file set, or the automation's one file.
#pragma once

#include <QString>

#include "mainwindow/controller_roles.h"
#include "mainwindow/window_display.h"

namespace mainwindow {

struct WindowContext;

// What follows an open beyond the window's refresh: the floating windows
// closed when no trace is left, the menus' state in line with the traces,
// and Full View of a trace read whose stored view shows none of it.
class OpenFollowUps {
public:
    virtual ~OpenFollowUps() = default;
    virtual void ChildWinUnloadAll() = 0;
    virtual void SetMenuState() = 0;
    virtual void FullViewCommand() = 0;
};

// OpenFollowUps over the topics that do them: the floating windows, the
// menus' state and the view commands.
class OpenFollowUpSet final : public OpenFollowUps {
public:
    OpenFollowUpSet(FloatingRefreshes& floating, MenuState& menus, ViewCommands& view)
        : floating_(floating), menus_(menus), view_(view) {}
    void ChildWinUnloadAll() override { floating_.ChildWinUnloadAll(); }
    void SetMenuState() override { menus_.SetMenuState(); }
    void FullViewCommand() override { view_.FullViewCommand(); }

private:
    FloatingRefreshes& floating_;
    MenuState& menus_;
    ViewCommands& view_;
};

// Opens the window's traces: File > Open from the open dialog (or the
// multi-fibre mode's file set), and the automation's one file into one
// slot. It reads and fills the workspace's slots, sets the trace tabs'
// states and refreshes the window; its messages and dialogs stand over the
// window; it keeps no state of its own between its routines.
class TraceOpening : public OpenCommands {
public:
    TraceOpening(WindowContext& ctx, TraceRefreshes& refreshes, TraceTabStates& tabs, OpenFollowUps& followUps)
        : ctx_(ctx), refreshes_(refreshes), tabs_(tabs), followUps_(followUps) {}

    // File > Open of the eight slots; in the multi-fibre mode the many-file
    // open instead. FileOpen is the automation's open of one file into one
    // slot: 0 opened, 1 folder too long, 2 name too long, 3 not read (also
    // for a slot outside 0..7, which changes nothing).
    void Menu_Open() override;
    void OpenMultiFiber();
    int FileOpen(const QString& path, int slot) override;
    // Enters File > Open in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

private:
    WindowContext& ctx_;
    TraceRefreshes& refreshes_;
    TraceTabStates& tabs_;
    OpenFollowUps& followUps_;
};

}  // namespace mainwindow
