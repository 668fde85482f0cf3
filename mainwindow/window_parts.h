// What the main window is made of, as its controllers and role parts work on
// it: the workspace, the settings and the look it was given, the links to
// the subsystems, the floating windows' registry, the trace view, the
// panels, the trace tabs, the menus' items and the flags. The window builds
// its controls into these parts; nothing here reaches back to the window.
#pragma once

#include <array>

#include "mainwindow/core/links.h"
#include "mainwindow/form_flags.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/window_state.h"
#include "ui/floating_windows.h"

class QFrame;
class QMainWindow;

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}
namespace platform {
class Panel3D;
}
namespace view {
class TraceView;
}

namespace mainwindow {

struct MainSettingsState;
class ParameterPanel;
class AutoResultPanel;
class MarkerMovePanel;
class MarkerResultPanel;

struct WindowParts {
    WindowParts(QMainWindow& window, model::Workspace& ws, MainSettingsState& settings, ui::WindowLook& look,
                MainLinks links)
        : Window(window), Ws(ws), Settings(settings), Look(look), Links(std::move(links)) {}
    WindowParts(const WindowParts&) = delete;
    WindowParts& operator=(const WindowParts&) = delete;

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
    // event order and the grids under the waveform.
    view::TraceView* Trace = nullptr;
    // The window's own panels: parameters, automatic results, marker spins
    // and marker results.
    ParameterPanel* Parameters = nullptr;
    AutoResultPanel* AutoResults = nullptr;
    MarkerMovePanel* MarkerMoves = nullptr;
    MarkerResultPanel* MarkerResults = nullptr;
    // The trace tabs.
    QFrame* FrmTab = nullptr;
    std::array<platform::Panel3D*, 8> SSTabWave{};
    // Hosts of the multi-fibre panels and of the dispersion views' panels
    // (the subsystems' links build them).
    MultiFiberHosts MultiFiberHost;
    DispersionHosts DispersionHost;

    MainMenus MenuItems;
    // The window's own words, and what several of its parts read and set,
    // with a change signal each.
    MainFormFlags Flags;
    WindowState State;
};

}  // namespace mainwindow
