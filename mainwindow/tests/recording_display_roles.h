// The window's refresh topics over a context alone: a bare Qt window with
// the trace view on it, a workspace, the settings and the look, and
// recording stand-ins for the roles the topics call. No main window is built.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <memory>

#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "libs/analysis/analysis.h"
#include "ui/window_look.h"
#include "view/trace_view.h"
#include "view/view_requests.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/controller_roles.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/tests/recording_menu_roles.h"
#include "mainwindow/window_context.h"
#include "mainwindow/window_display.h"
#include "testsupport/qt_app.h"
#include "testsupport/synthetic_trace.h"

namespace testing_mainwindow {

// Every call of a role, by name, in order.
struct DisplayCalls {
    QStringList Calls;
    void Add(const QString& call) { Calls << call; }
};

class RecordingMenuState : public mainwindow::MenuState {
public:
    explicit RecordingMenuState(DisplayCalls& log) : log_(log) {}
    void SetMenuState() override { log_.Add(QStringLiteral("SetMenuState")); }

private:
    DisplayCalls& log_;
};

// The menu items' switches, kept by array and index.
class RecordingItemSwitches : public mainwindow::MenuItemSwitches {
public:
    explicit RecordingItemSwitches(DisplayCalls& log) : log_(log) {}
    void SetItemEnabled(mainwindow::MenuArray array, int index, bool on) override {
        log_.Add(QStringLiteral("SetItemEnabled(%1,%2,%3)").arg(static_cast<int>(array)).arg(index).arg(on));
    }
    bool ItemEnabled(mainwindow::MenuArray, int) const override { return false; }
    void SetItemVisible(mainwindow::MenuArray, int, bool) override {}
    void SetItemText(mainwindow::MenuArray, int, const QString&) override {}
    void SetItemChecked(mainwindow::MenuArray, int, bool) override {}
    void SetMenuTitle(mainwindow::MenuArray, const QString&) override {}
    void SetMenuVisible(mainwindow::MenuArray, bool) override {}
    int PopUp(mainwindow::MenuArray) override { return -1; }

private:
    DisplayCalls& log_;
};

class RecordingMarkerShows : public mainwindow::MarkerResultShows {
public:
    explicit RecordingMarkerShows(DisplayCalls& log) : log_(log) {}
    void DispMarkerPosition() override { log_.Add(QStringLiteral("DispMarkerPosition")); }
    void DispManualResult(bool masked) override { log_.Add(QStringLiteral("DispManualResult(%1)").arg(masked)); }
    void DispManualResult100() override { log_.Add(QStringLiteral("DispManualResult100")); }
    void ShowZeroPosition(const QString& distance, const QString& unit) override {
        log_.Add(QStringLiteral("ShowZeroPosition(%1%2)").arg(distance, unit));
    }
    void ShowLayout(const mainwindow::LayoutModel&) override { log_.Add(QStringLiteral("ShowLayout")); }
    void ShowPriorNext(const mainwindow::PriorNextModel&) override { log_.Add(QStringLiteral("ShowPriorNext")); }
    void SetButtonTabStops() override { log_.Add(QStringLiteral("SetButtonTabStops")); }
    void FillFiberList(view::FiberListControls&) override {}

private:
    DisplayCalls& log_;
};

class RecordingTabStates : public mainwindow::TraceTabStates {
public:
    explicit RecordingTabStates(DisplayCalls& log) : log_(log) {}
    void SSTabWave_State(int index, int value) override {
        log_.Add(QStringLiteral("SSTabWave_State(%1,%2)").arg(index).arg(value));
    }
    void SetTabCaption(int index, const QString& caption) override {
        log_.Add(QStringLiteral("SetTabCaption(%1,%2)").arg(index).arg(caption));
    }
    void SetTabEnabled(int index, bool on) override {
        log_.Add(QStringLiteral("SetTabEnabled(%1,%2)").arg(index).arg(on));
    }

private:
    DisplayCalls& log_;
};

class RecordingPanelLayout : public mainwindow::PanelLayout {
public:
    explicit RecordingPanelLayout(DisplayCalls& log) : log_(log) {}
    void DispParameter() override { log_.Add(QStringLiteral("DispParameter")); }
    void DispResult() override { log_.Add(QStringLiteral("DispResult")); }
    void SetScreenLayout() override { log_.Add(QStringLiteral("SetScreenLayout")); }
    void InitGridLayout() override { log_.Add(QStringLiteral("InitGridLayout")); }

private:
    DisplayCalls& log_;
};

// A context as the window gives it to its topics: a bare Qt window with the
// trace view built on it.
class DisplayContextTest : public ::testing::Test {
protected:
    void SetUp() override { tracestore::d_ini_commem(); }
    void TearDown() override { tracestore::d_ini_commem(); }

    // A synthetic trace in slot `slot`, searched as an opened file is, named
    // traceN.sor, shown as the current trace and counted as loaded.
    void ShowSearchedTrace(int slot) {
        model::TraceSlot& t = ws.Wave(slot);
        testsupport::BuildSyntheticTrace(testsupport::SynthSpec{}, t);
        t.Rec.DispOn = 1;
        t.Rec.FileKind = 2;
        model::StrToByte(QStringLiteral("trace%1.sor").arg(slot), t.Rec.FileName);
        analysis::a_SearchRecallIni({1, static_cast<std::int16_t>(slot)});
        analysis::a_ReSearchExec(slot, {1, static_cast<std::int16_t>(slot)});
        ws.MeasState[static_cast<std::size_t>(slot)].Loaded = -1;
        ++ws.SelState.WaveCount;
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(slot);
        model::RegisterDisplaySlots(ws);
        model::LoadCurrentTrace(ws, slot);
        model::SetUnitFormat(ws);
    }

    // The application comes before the window.
    struct Application {
        Application() { testing_qt::EnsureApplication(); }
    } application;
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    ui::WindowLook look;
    QMainWindow window;
    mainwindow::WindowContext context{window, ws, settings, look, mainwindow::MainLinks()};
    DisplayCalls log;

private:
    struct NoDiffWave : view::DiffWaveRequest {
        bool DiffWaveHeld() override { return false; }
        void SetDiffWaveRedraw(bool) override {}
    } noDiffWave_;
    std::int16_t sortFlag_ = 0;
    RecordingScaleMenu scaleMenu_;
    // The view on the window's client area, as the window builds it.
    bool viewBuilt_ = [this] {
        auto* area = new QWidget(&window);
        window.setCentralWidget(area);
        const view::TraceViewBindings bindings{
            ws,          settings.IniData, look,  settings.CursorMode, context.State.MouseBusy(), sortFlag_,
            noDiffWave_, scaleMenu_,       window};
        context.Trace = new view::TraceView(bindings, area, &window);
        return true;
    }();
};

}  // namespace testing_mainwindow
