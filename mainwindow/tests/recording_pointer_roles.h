// Recording stand-ins for the roles the pointer's classes call, and a
// window context over a bare Qt window with the trace view built on it.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <utility>

#include "model/workspace.h"
#include "ui/window_look.h"
#include "view/trace_view.h"
#include "view/view_requests.h"
#include "mainwindow/controller_roles.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/wave_mouse.h"
#include "mainwindow/tests/recording_menu_roles.h"
#include "mainwindow/window_context.h"
#include "mainwindow/window_display.h"
#include "testsupport/qt_app.h"

namespace testing_pointer {

// Every call of a role, by name, in order.
struct CallLog {
    // Grows for as long as the log lives. A test interested in one step empties it first, or setup
    // calls will stand at the front.
    QStringList Calls;
    void Add(const QString& call) { Calls << call; }
};

// Takes the place of a real measurement: commands that would start one leave only an entry, and no
// result is calculated.
class RecordingMeasurementRun : public mainwindow::MeasurementRun {
public:
    explicit RecordingMeasurementRun(CallLog& log) : log_(log) {}
    void Exec_Measurement() override { log_.Add(QStringLiteral("Exec_Measurement")); }
    void CmdExecute_Click() override { log_.Add(QStringLiteral("CmdExecute_Click")); }
    // The offset is written in decimal with its sign, so -5 gives "KeepZeroOffset(-5)".
    void KeepZeroOffset(std::int32_t offset) override { log_.Add(QStringLiteral("KeepZeroOffset(%1)").arg(offset)); }

private:
    CallLog& log_;
};

// Logs requests to redraw the marker readouts without drawing anything, so a test sees that a
// readout was asked for but not what it would show.
class RecordingReadouts : public mainwindow::MarkerReadouts {
public:
    explicit RecordingReadouts(CallLog& log) : log_(log) {}
    void DispMarkerPosition() override { log_.Add(QStringLiteral("DispMarkerPosition")); }
    void DispManualResultMask() override { log_.Add(QStringLiteral("DispManualResultMask")); }

private:
    CallLog& log_;
};

// The waveform's popup answers OnPopup's answer, when set; else as a popup
// closed with no item chosen.
class RecordingWaveMouseRequests : public mainwindow::WaveMouseRequests {
public:
    explicit RecordingWaveMouseRequests(CallLog& log) : log_(log) {}
    // The entry is written before OnPopup runs, so anything the hook logs comes after it. The hook
    // is tested first because calling an empty std::function throws.
    model::DlgResult ShowWavePopupMenu() override {
        log_.Add(QStringLiteral("ShowWavePopupMenu"));
        return OnPopup ? OnPopup() : model::DlgChanged;
    }
    // The entry has the same text as the one from RecordingWindowMenuCommands, so on a shared log
    // the two routes cannot be told apart.
    void Menu_FiberEnd() override { log_.Add(QStringLiteral("Menu_FiberEnd")); }
    void DispZeroPosition() override { log_.Add(QStringLiteral("DispZeroPosition")); }

    // Runs on every popup until replaced. Besides choosing the answer, it can change state in the
    // middle of the call, as a chosen menu item would.
    std::function<model::DlgResult()> OnPopup;

private:
    CallLog& log_;
};

// Logs the refreshes in the order asked for. Nothing is redrawn, so a test that looks at the view
// itself must refresh it by other means.
class RecordingTraceRefreshes : public mainwindow::TraceRefreshes {
public:
    explicit RecordingTraceRefreshes(CallLog& log) : log_(log) {}
    void WaveDisplay() override { log_.Add(QStringLiteral("WaveDisplay")); }
    void DispScreen() override { log_.Add(QStringLiteral("DispScreen")); }
    void ScreenDisplay() override { log_.Add(QStringLiteral("ScreenDisplay")); }
    void AllWaveClear(std::int16_t flg) override { log_.Add(QStringLiteral("AllWaveClear(%1)").arg(flg)); }
    void SetScreenLayout() override { log_.Add(QStringLiteral("SetScreenLayout")); }
    void InitGridLayout() override { log_.Add(QStringLiteral("InitGridLayout")); }
    void SetCaption() override { log_.Add(QStringLiteral("SetCaption")); }
    void RefreshWave(std::int16_t target) override { log_.Add(QStringLiteral("RefreshWave(%1)").arg(target)); }

private:
    CallLog& log_;
};

// The menu items' switches: every change recorded; an item reads as enabled
// unless the test turned it off.
class RecordingMenuSwitches : public mainwindow::MenuItemSwitches {
public:
    explicit RecordingMenuSwitches(CallLog& log) : log_(log) {}
    // Logged only: Enabled is not updated, so ItemEnabled gives the same answer before and after
    // this call.
    void SetItemEnabled(mainwindow::MenuArray a, int i, bool on) override {
        Add(QStringLiteral("SetItemEnabled"), a, i, on);
    }
    // Uses find because the method is const and because operator[] would insert a missing item as
    // false. With only {a, 2} set to false, item 2 reads as disabled and item 3, which has no
    // entry, as enabled.
    bool ItemEnabled(mainwindow::MenuArray a, int i) const override {
        const auto it = Enabled.find({a, i});
        return it == Enabled.end() || it->second;
    }
    void SetItemVisible(mainwindow::MenuArray a, int i, bool on) override {
        Add(QStringLiteral("SetItemVisible"), a, i, on);
    }
    // The text is filled in last, so percent markers inside it are left alone.
    void SetItemText(mainwindow::MenuArray a, int i, const QString& text) override {
        log_.Add(QStringLiteral("SetItemText(%1,%2,%3)").arg(static_cast<int>(a)).arg(i).arg(text));
    }
    void SetItemChecked(mainwindow::MenuArray a, int i, bool on) override {
        Add(QStringLiteral("SetItemChecked"), a, i, on);
    }
    void SetMenuTitle(mainwindow::MenuArray a, const QString& title) override {
        log_.Add(QStringLiteral("SetMenuTitle(%1,%2)").arg(static_cast<int>(a)).arg(title));
    }
    void SetMenuVisible(mainwindow::MenuArray a, bool visible) override {
        log_.Add(QStringLiteral("SetMenuVisible(%1,%2)").arg(static_cast<int>(a)).arg(visible));
    }
    // Always answers as if no item was chosen. This recorder has no field for another answer.
    int PopUp(mainwindow::MenuArray popup) override {
        log_.Add(QStringLiteral("PopUp(%1)").arg(static_cast<int>(popup)));
        return -1;
    }

    // Written by the test, for example Enabled[{a, 2}] = false. An entry of true reads the same as
    // no entry.
    std::map<std::pair<mainwindow::MenuArray, int>, bool> Enabled;

private:
    // Shared by the setters that take a menu, an item and a flag. The method name fills %1 first
    // and holds no marker of its own, so the numbers land in %2 to %4, as in
    // "SetItemChecked(1,4,0)".
    void Add(const QString& what, mainwindow::MenuArray a, int i, bool on) {
        log_.Add(QStringLiteral("%1(%2,%3,%4)").arg(what).arg(static_cast<int>(a)).arg(i).arg(on));
    }
    CallLog& log_;
};

// Stands in for the commands that open measurement dialogs, so a test reaches them without a
// dialog waiting for input.
class RecordingMeasurementDialogs : public mainwindow::MeasurementDialogCommands {
public:
    explicit RecordingMeasurementDialogs(CallLog& log) : log_(log) {}
    void ToggleLsa2Pa() override { log_.Add(QStringLiteral("ToggleLsa2Pa")); }
    void Menu_SpliceReturnLoss() override { log_.Add(QStringLiteral("Menu_SpliceReturnLoss")); }
    void Menu_LossTORL() override { log_.Add(QStringLiteral("Menu_LossTORL")); }
    void Menu_MeasParameter() override { log_.Add(QStringLiteral("Menu_MeasParameter")); }

private:
    CallLog& log_;
};

// Logs window menu commands. None of them changes the workspace or a title.
class RecordingWindowMenuCommands : public mainwindow::WindowMenuCommands {
public:
    explicit RecordingWindowMenuCommands(CallLog& log) : log_(log) {}
    void Menu_FiberEnd() override { log_.Add(QStringLiteral("Menu_FiberEnd")); }
    void Menu_Title() override { log_.Add(QStringLiteral("Menu_Title")); }
    void RefreshLandmarkWindow() override { log_.Add(QStringLiteral("RefreshLandmarkWindow")); }

private:
    CallLog& log_;
};

class RecordingClose : public mainwindow::CloseCommands {
public:
    explicit RecordingClose(CallLog& log) : log_(log) {}
    // Records the slot but closes nothing, so the traces in the workspace are as they were after
    // the call.
    void CloseWave(int slot) override { log_.Add(QStringLiteral("CloseWave(%1)").arg(slot)); }

private:
    CallLog& log_;
};

// The routines a class enters, by name.
struct RoutineTable : mainwindow::MenuRoutineTable {
    void EnterMenuRoutine(const QString& name, std::unique_ptr<mainwindow::MenuRoutine> routine) override {
        // std::function needs a callable that can be copied, which a lambda holding a unique_ptr
        // is not, so ownership moves into a shared_ptr. The routine lives as long as its entry or
        // a copy of it. Entering a name again replaces the earlier routine.
        Routines[name] = [r = std::shared_ptr<mainwindow::MenuRoutine>(std::move(routine))] { r->Run(); };
    }
    // Look a routine up with at() or find(): operator[] on a name that was not entered adds an
    // empty function, and calling that throws.
    std::map<QString, std::function<void()>> Routines;
};

// A window context without the main window: a bare Qt window, a workspace,
// the settings and the look, and the trace view built on the window's area.
class PointerContextTest : public ::testing::Test {
protected:
    // The application comes before the window.
    struct Application {
        // Runs as the first member is built, ahead of the widgets below, which Qt does not allow
        // without an application object.
        Application() { testing_qt::EnsureApplication(); }
    } application;
    QMainWindow window;
    // Declared after its parent window and so destroyed before it, which keeps the window from
    // deleting it as a child.
    QWidget area{&window};
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    ui::WindowLook look;
    // Built from the four members above it, which must stay ahead of it.
    mainwindow::WindowContext ctx{window, ws, settings, look, mainwindow::MainLinks()};
    testing_mainwindow::NoDiffWave noDiffWave;
    std::int16_t eventSort = 0;
    testing_mainwindow::RecordingScaleMenu scaleMenu;
    // Held by value and declared below everything it is bound to, including the state inside ctx.
    // It is therefore built last of these and destroyed first. Moving it up would bind it to
    // members not yet built.
    view::TraceView trace{view::TraceViewBindings{ws, settings.IniData, look, settings.CursorMode,
                                                  ctx.State.MouseBusy(), eventSort, noDiffWave, scaleMenu, window},
                          &area};
    // The bool only carries the lambda: its initialiser stores the view in ctx as soon as trace
    // exists. It must stay below trace. Base members are built first, so members of a derived
    // fixture already find ctx.Trace set.
    bool traceSet = [this] {
        ctx.Trace = &trace;
        return true;
    }();
    // GoogleTest builds a new fixture for each test, so the log starts empty every time. Recorders
    // declared in a derived fixture are destroyed before it, so their references stay valid.
    CallLog log;
};

}  // namespace testing_pointer
