/*
 * Keeps the open floating windows in step with the current trace. Refreshes go out as signals, and
 * a window whose content no longer applies is closed through the registry. The follow routines act
 * on the event and landmark windows, checking the landmark count last.
 */
#include "mainwindow/floating_window_refresh.h"

#include "model/workspace.h"
#include "mainwindow/window_context.h"

namespace mainwindow {

FloatingWindowRefresh::FloatingWindowRefresh(WindowContext& context) : context_(context) {}

void FloatingWindowRefresh::ChildWinUnloadAll() {
    for (int i = 0; i < static_cast<int>(context_.FloatWins.Entries.size()); ++i) context_.FloatWins.Close(i);
    if (context_.Links.AnalysisDialogs->IsSelWaveOpen()) context_.Links.AnalysisDialogs->UnloadSelWave();
}

void FloatingWindowRefresh::RefreshWaveWindows() {
    emit FullWaveRefresh();
    emit DiffWaveRefresh();
}

void FloatingWindowRefresh::FollowCurrentTrace() {
    model::Workspace& ws = context_.Ws;
    // Only an event window that is shown is refreshed or closed; FollowEventEdit sends its refresh
    // without this test.
    if (context_.FloatWins[ui::kEventWin].ShownFlag == 1) {
        if (ws.CurMeasState().Mode == model::StepEventTable) {
            RefreshEventWindows(1);
        } else {
            context_.FloatWins.Close(ui::kEventWin);
        }
    }
    FollowLandmarks(context_, *this);
}

void FloatingWindowRefresh::FollowEventEdit() {
    RefreshEventWindows(1);
    FollowLandmarks(context_, *this);
}

// A free function over the FloatingRefreshes role, so callers without a FloatingWindowRefresh can
// use it.
void FollowLandmarks(WindowContext& ctx, FloatingRefreshes& floating) {
    if (ctx.FloatWins[ui::kLMinfo].ShownFlag != 1) return;
    const std::int32_t landmarks = ctx.Ws.CurWaveRec().LandmarkCount;
    if (landmarks != 0)
        floating.RefreshLandmarkWindows(landmarks);
    else
        ctx.FloatWins.Close(ui::kLMinfo);
}

}  // namespace mainwindow
