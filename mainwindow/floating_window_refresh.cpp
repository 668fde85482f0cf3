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
    if (context_.FloatWins[ui::kEventWin].ShownFlag == 1) {
        if (ws.CurMeasState().Mode == model::StepEventTable) {
            RefreshEventWindows(1);
        } else {
            context_.FloatWins.Close(ui::kEventWin);
        }
    }
    if (context_.FloatWins[ui::kLMinfo].ShownFlag == 1) {
        const std::int32_t landmarks = ws.CurWaveRec().LandmarkCount;
        if (landmarks != 0) {
            RefreshLandmarkWindows(landmarks);
        } else {
            context_.FloatWins.Close(ui::kLMinfo);
        }
    }
}

void FollowLandmarks(WindowContext& ctx, FloatingRefreshes& floating) {
    ui::FloatingWindowEntry& e = ctx.FloatWins[ui::kLMinfo];
    if (e.ShownFlag != 1) return;
    const std::int32_t n = ctx.Ws.CurWaveRec().LandmarkCount;
    if (n != 0) {
        floating.RefreshLandmarkWindows(n);
    } else {
        if (e.Window) e.Window->close();
        e.ShownFlag = 0;
    }
}

}  // namespace mainwindow
