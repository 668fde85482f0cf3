// The main window's roles as the analysis dialogs use them, as recording
// stand-ins that share one call log, with the objects the dialogs are handed
// (the settings, the trace view and the floating windows' registry) and a
// recording fibre store.
#pragma once

#include <QStringList>
#include <memory>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/core/event_edit_rules.h"
#include "mainwindow/core/settings.h"
#include "testsupport/recording_analysis_window_host.h"
#include "testsupport/recording_floating_window_host.h"
#include "testsupport/recording_window_roles.h"
#include "ui/floating_windows.h"
#include "view/wave_view.h"

namespace testing_dialogs {

// Records each store as "StoreFiberData(k)".
class RecordingFiberStore : public dialogs::FiberStore {
public:
    explicit RecordingFiberStore(QStringList& calls) : Calls(calls) {}
    void StoreFiberData(int k) override { Calls << QStringLiteral("StoreFiberData(%1)").arg(k); }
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

    WindowRoles() { analysis.Scales = &view.Scales; }
};

// The dialogs' link (or a class derived from it) over the roles.
template <class Link = dialogs::AnalysisDialogs>
Link MakeLink(model::Workspace& ws, const ui::WindowLook& look, WindowRoles& r) {
    return Link(ws, r.settings, look, r.view, r.registry, r.fibers, r.host, r.display, r.floating, r.analysis);
}

template <class Link = dialogs::AnalysisDialogs>
std::unique_ptr<Link> NewLink(model::Workspace& ws, const ui::WindowLook& look, WindowRoles& r) {
    return std::make_unique<Link>(ws, r.settings, look, r.view, r.registry, r.fibers, r.host, r.display, r.floating,
                                  r.analysis);
}

}  // namespace testing_dialogs
