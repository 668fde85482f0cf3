// Helpers shared by the main window's commands and its measurement engine.
#pragma once

#include "model/trace_slots.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "mainwindow/main_form.h"

namespace mainwindow {

using model::CopyTraceSlot;

// Shows a modal window (a dialog, a message box) with the floating windows
// out of the top layer; returns what the window answers.
template <class Show>
auto Modal(MainForm& f, Show&& show) {
    const ui::TopMostPause pause(f.FloatWins);
    return show();
}

// A modal dialog that answers in SelState.DlgReturnVal; true on OK. A dialog
// that is not there answers Cancel.
template <class Show>
bool RunDialog(MainForm& f, Show&& show) {
    f.Ws.SelState.DlgReturnVal = model::DlgCancelled;
    Modal(f, show);
    return f.Ws.SelState.DlgReturnVal == model::DlgChanged;
}

using model::IsDisplaySlot;

// The landmark window follows the current trace: refreshed while it has
// landmarks, closed otherwise.
inline void RefreshLandmarkWindow(MainForm& f) {
    ui::FloatingWindowEntry& e = f.FloatWins[ui::kLMinfo];
    if (e.ShownFlag != 1) return;
    const std::int32_t n = f.Ws.CurWaveRec().LandmarkCount;
    if (n != 0) {
        emit f.LMinfoRefresh(n);
    } else {
        if (e.Window) e.Window->close();
        e.ShownFlag = 0;
    }
}

}  // namespace mainwindow
