// A window's context without the main window, for tests that build one
// topic: a bare Qt window, a workspace, the settings and the look, null links
// (or the scripted ones, on request), the trace view built on the window's
// area, and a call log with recording stand-ins for every role.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "libs/analysis/analysis.h"
#include "libs/tracestore/tracestore.h"
#include "ui/window_look.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"
#include "platform/widgets/popup_menu.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/tests/recording_roles.h"
#include "mainwindow/tests/scripted_links.h"
#include "mainwindow/window_context.h"
#include "testsupport/qt_app.h"
#include "mainwindow/tests/measurement_samples.h"
#include "testsupport/synthetic_trace.h"

namespace testing_mainwindow {

// The configuration folder lies in a private temporary folder; the data
// library's slot table is emptied before and after each test.
class WindowContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(configDir.isValid());
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", configDir.path().toUtf8());
        tracestore::d_ini_commem();
    }
    void TearDown() override {
        tracestore::d_ini_commem();
        qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    // The links become the scripted stand-ins (links).
    void ScriptLinks() { links->InstallInto(ctx.Links, links); }

    // A synthetic trace in slot `slot`, searched as an opened file is, named
    // traceN.sor and counted as loaded.
    void AddSearchedTrace(int slot, const testsupport::SynthSpec& spec = {}) {
        testing_mainwindow::AddSearchedTrace(ws, slot, spec);
    }

    // Such a trace, also shown as the current trace.
    void ShowSearchedTrace(int slot) {
        AddSearchedTrace(slot);
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(slot);
        model::RegisterDisplaySlots(ws);
        model::LoadCurrentTrace(ws, slot);
        model::SetUnitFormat(ws);
    }

    // Slot `slot` made current and listed in the view's event order at the
    // full view, as the full refresh does.
    void ShowAtFullView(int slot) {
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(slot);
        ws.SelState.MeasStateNo = static_cast<std::int16_t>(slot);
        model::LoadCurrentTrace(ws, slot);
        ctx.Trace->MakeEventList();
        ctx.Trace->FullView();
    }

    // The application comes before the window.
    testing_qt::WithApplication application;
    QTemporaryDir configDir;
    QMainWindow window;
    // The window's client area, which the trace view is built on.
    QWidget* area = [this] {
        auto* a = new QWidget(&window);
        window.setCentralWidget(a);
        return a;
    }();
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    ui::WindowLook look;
    std::shared_ptr<ScriptedLinks> links = std::make_shared<ScriptedLinks>();
    mainwindow::WindowContext ctx{window, ws, settings, look, mainwindow::MainLinks()};
    RecordingScaleMenu scaleMenu;
    CallLog log;
    RecordingRoles roles{log};
    // Popup menus are not shown: the test's handler, when set, gets them.
    std::function<void(QMenu*)> OnPopupMenu;
    platform::PopupMenuScript popupScript{[this](QMenu* m) {
        if (OnPopupMenu) OnPopupMenu(m);
    }};

private:
    NoDiffWave noDiffWave_;
    std::int16_t eventSort_ = 0;
    QByteArray savedConfig_;

protected:
    view::TraceView trace{view::TraceViewBindings{ws, settings.IniData, look, settings.CursorMode, eventSort_,
                                                  noDiffWave_, scaleMenu, window},
                          area};
    bool traceSet_ = [this] {
        ctx.SetTraceView(&trace);
        return true;
    }();
};

}  // namespace testing_mainwindow
