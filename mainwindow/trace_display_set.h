// The window's TraceDisplay, the role the subsystems and the measurement's
// menu commands are given, over the topics that do each routine: the traces
// shown, the event table's rows, the menus' state, the measurement and the
// event table's popup.
#pragma once

#include <cstdint>

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_panels.h"

namespace mainwindow {

// The measurement's set holds the measurement's menu commands, which are
// given this set: it is built first and takes the measurement's set as that
// set itself, calling it only once the window is built.
class TraceDisplaySet final : public TraceDisplay {
public:
    TraceDisplaySet(TraceRefreshes& traces, WindowPanels& panels, MenuState& menus, MeasurementCommandSet& meas)
        : traces_(traces), panels_(panels), menus_(menus), meas_(meas) {}
    void WaveDisplay() override { traces_.WaveDisplay(); }
    void DispScreen() override { traces_.DispScreen(); }
    void SetMenuState() override { menus_.SetMenuState(); }
    void SetCaption() override { traces_.SetCaption(); }
    void Exec_Measurement() override { meas_.Exec_Measurement(); }
    void SelectEventRow() override { panels_.SelectEventRow(); }
    void DispEventTable100() override { panels_.DispEventTable100(); }
    void AllWaveClear(std::int16_t flg) override { traces_.AllWaveClear(flg); }
    void RefreshWave(std::int16_t target) override { traces_.RefreshWave(target); }
    void ShowPopupMenu() override { meas_.ShowPopupMenu(); }

private:
    TraceRefreshes& traces_;
    WindowPanels& panels_;
    MenuState& menus_;
    MeasurementCommandSet& meas_;
};

}  // namespace mainwindow
