// The window's TraceDisplay, the role the subsystems and the measurement's
// menu commands are given, over the topics that do each routine: the traces
// shown, the event table's rows, the menus' state, the measurement run, the
// event table's popup and the trace view's overlay.
#pragma once

#include <cstdint>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/refresh_roles.h"
#include "mainwindow/window_panels.h"
#include "mainwindow/window_context.h"
#include "view/trace_view.h"

namespace mainwindow {

class TraceDisplaySet final : public TraceDisplay {
public:
    TraceDisplaySet(TraceRefreshes& traces, WindowPanels& panels, MenuState& menus, MeasurementRun& run,
                    ViewCommands& view, WindowContext& ctx)
        : traces_(traces), panels_(panels), menus_(menus), run_(run), view_(view), ctx_(ctx) {}
    void WaveDisplay() override { traces_.WaveDisplay(); }
    void DispScreen() override { traces_.DispScreen(); }
    void SetMenuState() override { menus_.SetMenuState(); }
    void SetCaption() override { traces_.SetCaption(); }
    void Exec_Measurement() override { run_.Exec_Measurement(); }
    void SelectEventRow() override { ctx_.Trace->SelectEventRow(); }
    void DispEventTable100() override { panels_.DispEventTable100(); }
    void AllWaveClear(std::int16_t flg) override { traces_.AllWaveClear(flg); }
    void MarkOverlayStale() override { ctx_.Trace->MarkStale(view::Stale::Overlay); }
    void DrawOverlayOnCopy() override { ctx_.Trace->Copy().DrawOverlay(); }
    void ShowPopupMenu() override { view_.ShowPopupMenu(); }

private:
    TraceRefreshes& traces_;
    WindowPanels& panels_;
    MenuState& menus_;
    MeasurementRun& run_;
    ViewCommands& view_;
    WindowContext& ctx_;
};

}  // namespace mainwindow
