// What every topic of the main window is built over: the window as the
// parent of what it shows, the workspace, the settings and the look it was
// given, the links to the subsystems, the floating windows' registry, the
// trace view, the window's own words and the words several topics read and
// set (each announcing its change). A topic owns what it drives beyond this
// and asks other topics through small roles; nothing here reaches back to
// the window's own routines.
#pragma once

#include "mainwindow/core/links.h"
#include "mainwindow/form_flags.h"
#include "mainwindow/window_state.h"
#include "ui/floating_windows.h"

class QMainWindow;

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}
namespace view {
class TraceView;
}

namespace mainwindow {

struct MainSettingsState;

struct WindowContext {
    WindowContext(QMainWindow& window, model::Workspace& ws, MainSettingsState& settings, ui::WindowLook& look,
                  MainLinks links)
        : Window(window), Ws(ws), Settings(settings), Look(look), Links(std::move(links)) {}
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    // The window as a Qt widget: the parent of what it shows, its enabled
    // state, its menu bar and its palette.
    QMainWindow& Window;
    model::Workspace& Ws;
    MainSettingsState& Settings;
    ui::WindowLook& Look;
    // What the subsystems provide: never null; a subsystem that is not there
    // is a null object.
    MainLinks Links;
    ui::FloatingWindows FloatWins;
    // The waveform with its overlay, position bars and scale frame, the
    // event order and the grids under the waveform; built once by the
    // window before any topic runs.
    view::TraceView* Trace = nullptr;
    // Sets the trace view and has it follow the mouse's busy word.
    void SetTraceView(view::TraceView* trace);
    // The window's own words, and what several topics read and set
    // (window_state.h).
    MainFormFlags Flags;
    WindowState State;
};

}  // namespace mainwindow
