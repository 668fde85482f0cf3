// File > Open: the window's eight trace slots filled from the open dialog,
// the multi-fibre mode's file set, or the automation's one file.
#pragma once

#include <QObject>
#include <QString>

#include "mainwindow/topic_roles.h"
#include "mainwindow/refresh_roles.h"

namespace mainwindow {

struct WindowContext;

// Opens the window's traces: File > Open from the open dialog (or the
// multi-fibre mode's file set), and the automation's one file into one
// slot. It reads and fills the workspace's slots, sets the trace tabs'
// states and refreshes the window, and announces what else follows; its
// messages and dialogs stand over the window; it keeps no state of its own
// between its routines.
class TraceOpening : public QObject, public OpenCommands {
    Q_OBJECT
public:
    TraceOpening(WindowContext& ctx, TraceRefreshes& refreshes, TraceTabStates& tabs)
        : ctx_(ctx), refreshes_(refreshes), tabs_(tabs) {}

    // File > Open of the eight slots; in the multi-fibre mode the many-file
    // open instead. FileOpen is the automation's open of one file into one
    // slot: 0 opened, 1 folder too long, 2 name too long, 3 not read (also
    // for a slot outside 0..7, which changes nothing).
    void Menu_Open() override;
    void OpenMultiFiber();
    int FileOpen(const QString& path, int slot) override;
    // Enters File > Open in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

signals:
    // An open chose the current trace, before the window's refresh: no trace
    // is left (the floating windows close), and the traces changed (the
    // menus follow them).
    void NoTraceLeft();
    void TracesChanged();
    // After the refresh: a trace just read whose stored view shows none of
    // it is to show whole, as Full View shows it.
    void FullViewWanted();

private:
    WindowContext& ctx_;
    TraceRefreshes& refreshes_;
    TraceTabStates& tabs_;
};

}  // namespace mainwindow
