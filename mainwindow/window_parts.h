// What the main window is made of beyond the context every topic shares
// (window_context.h): the panels and the trace tabs, as the window builds
// them. Nothing here reaches back to the window.
#pragma once

#include <array>

#include "mainwindow/main_menus.h"
#include "mainwindow/window_context.h"

class QFrame;

namespace platform {
class Panel3D;
}

namespace mainwindow {

class ParameterPanel;
class AutoResultPanel;
class MarkerMovePanel;
class MarkerResultPanel;

// The parts the topics have not yet taken into their own keeping, over the
// context every topic shares.
struct WindowParts : WindowContext {
    using WindowContext::WindowContext;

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
};

}  // namespace mainwindow
