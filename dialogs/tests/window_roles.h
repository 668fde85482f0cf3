// The main window's roles as the analysis dialogs use them, as recording
// stand-ins that share one call log, with the objects the dialogs are handed
// (the settings, the trace view and the floating windows' registry), a
// recording fibre store, and the hub's requests recorded in a log of their
// own for a window built over a plain context.
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/core/event_edit_rules.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/settings.h"
#include "model/workspace.h"
#include "testsupport/recording_analysis_window_host.h"
#include "testsupport/recording_floating_window_host.h"
#include "testsupport/recording_window_roles.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"
#include "testsupport/bare_trace_roles.h"
#include "view/wave_view.h"

namespace testing_dialogs {

// Records each store as "StoreFiberData(k)".
class RecordingFiberStore : public dialogs::FiberStore {
public:
    explicit RecordingFiberStore(QStringList& calls) : Calls(calls) {}
    void StoreFiberData(int k) override { Calls << QStringLiteral("StoreFiberData(%1)").arg(k); }
    QStringList& Calls;
};

// Records each request; the difference is never made.
class RecordingWindowRequests : public dialogs::AnalysisWindowRequests {
public:
    explicit RecordingWindowRequests(QStringList& calls) : Calls(calls) {}
    void LoadFloatWindow(int which) override { Calls << QStringLiteral("LoadFloatWindow(%1)").arg(which); }
    // The pair choice answers what the test sets.
    model::DlgResult SelWaveAnswer = model::DlgCancelled;
    model::DlgResult ShowSelWave() override {
        Calls << QStringLiteral("ShowSelWave");
        return SelWaveAnswer;
    }
    void UnloadSelWave() override { Calls << QStringLiteral("UnloadSelWave"); }
    void LMinfoRefresh(std::int32_t& count) override { Calls << QStringLiteral("LMinfoRefresh(%1)").arg(count); }
    void LandmarksStored(std::int32_t countBefore) override {
        Calls << QStringLiteral("LandmarksStored(%1)").arg(countBefore);
    }
    mainwindow::DiffOutcome MakeDifference(int a, int b) override {
        Calls << QStringLiteral("MakeDifference(%1, %2)").arg(a).arg(b);
        return mainwindow::DiffOutcome::Failed;
    }
    QStringList& Calls;
};

struct WindowRoles {
    QStringList calls;
    testsupport::RecordingDialogHost host{calls};
    testsupport::RecordingTraceDisplay display{calls};
    testsupport::RecordingFloatingWindowHost floating{calls};
    testsupport::RecordingAnalysisWindowHost analysis{calls};
    RecordingFiberStore fibers{calls};
    mainwindow::MainSettingsState settings;
    view::WaveView view;
    ui::FloatingWindows registry;
    dialogs::AnalysisWindowFlags flags;
    QStringList requested;  // the requests alone
    RecordingWindowRequests requests{requested};

    WindowRoles() { analysis.Scales = &view.Scales; }

    // The view's roles over `view` and the workspace `ws`, made anew for
    // another workspace.
    view::WaveWindows& Trace(model::Workspace& ws) {
        if (!trace_ || traceWs_ != &ws) {
            trace_ = std::make_unique<testsupport::BareTraceRoles>(ws, view,
                                                                   [this] { calls << QStringLiteral("ViewMoved"); });
            traceWs_ = &ws;
        }
        return trace_->Roles;
    }

    // A window's context over these parts alone, without the hub.
    dialogs::AnalysisWindowContext Context(model::Workspace& ws) {
        return {flags, Trace(ws), settings.IniData, registry, host, display, floating, analysis, requests};
    }

private:
    std::unique_ptr<testsupport::BareTraceRoles> trace_;
    const model::Workspace* traceWs_ = nullptr;
};

// The dialogs' link (or a class derived from it) over the roles.
template <class Link = dialogs::AnalysisDialogs>
Link MakeLink(model::Workspace& ws, const ui::WindowLook& look, WindowRoles& r) {
    return Link(ws, r.settings, look, r.Trace(ws), r.registry, r.fibers, r.host, r.display, r.floating, r.analysis);
}

template <class Link = dialogs::AnalysisDialogs>
std::unique_ptr<Link> NewLink(model::Workspace& ws, const ui::WindowLook& look, WindowRoles& r) {
    return std::make_unique<Link>(ws, r.settings, look, r.Trace(ws), r.registry, r.fibers, r.host, r.display,
                                  r.floating, r.analysis);
}

// The bench a floating analysis window is tried on: a workspace, the look, a
// main window, the roles and the dialogs' link over them. A fixture derives
// from it after the application fixture, which must exist before the widgets.
struct AnalysisBench {
    model::Workspace ws;
    ui::WindowLook look;
    QWidget main;
    WindowRoles roles;
    ui::FloatingWindows& registry = roles.registry;
    view::WaveView& view = roles.view;
    model::SettingsBlock& ini = roles.settings.IniData;
    dialogs::AnalysisDialogs link = MakeLink(ws, look, roles);
};

}  // namespace testing_dialogs
