// Recording stand-ins for the roles the measurement's topics call, and a
// window context over a bare Qt window with a real trace view, for tests that
// build one topic without the main window.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QWidget>

#include "model/workspace.h"
#include "ui/window_look.h"
#include "view/trace_view.h"
#include "view/view_requests.h"
#include "mainwindow/controller_roles.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/window_context.h"
#include "mainwindow/tests/recording_menu_roles.h"
#include "mainwindow/window_display.h"
#include "testsupport/qt_app.h"

namespace testing_mainwindow {

// Every call of a role, by name, in order.
struct MeasurementCallLog {
    // Nothing in the recorders clears this list, so entries made while a test sets up stay ahead
    // of those from the step under test until the test empties it.
    QStringList Calls;
    void Add(const QString& call) { Calls << call; }
};

// The window's refresh roles; Exec_Measurement runs `Run` when it is set.
class RecordingWindowRoles : public mainwindow::TraceRefreshes,
                             public mainwindow::PanelRefreshes,
                             public mainwindow::FloatingRefreshes,
                             public mainwindow::TraceTabStates,
                             public mainwindow::TraceDisplay {
public:
    // The log is held by reference and must outlive the recorder. Recorders built on the same log
    // write into one list, which is how a test checks the order of calls across different roles.
    explicit RecordingWindowRoles(MeasurementCallLog& log) : log_(log) {}
    // Not owned, and null until a test sets it. Since it is assigned after construction, a
    // measurement that takes this recorder as an argument can be built first and linked back
    // afterwards.
    mainwindow::MeasurementRun* Run = nullptr;

    void WaveDisplay() override { log_.Add(QStringLiteral("WaveDisplay")); }
    void DispScreen() override { log_.Add(QStringLiteral("DispScreen")); }
    void ScreenDisplay() override { log_.Add(QStringLiteral("ScreenDisplay")); }
    // The argument is part of the entry, so AllWaveClear(0) and AllWaveClear(1) compare as
    // different calls.
    void AllWaveClear(std::int16_t flg) override { log_.Add(QStringLiteral("AllWaveClear(%1)").arg(flg)); }
    void SetScreenLayout() override { log_.Add(QStringLiteral("SetScreenLayout")); }
    void InitGridLayout() override { log_.Add(QStringLiteral("InitGridLayout")); }
    void SetCaption() override { log_.Add(QStringLiteral("SetCaption")); }
    void RefreshWave(std::int16_t target) override { log_.Add(QStringLiteral("RefreshWave(%1)").arg(target)); }
    void DispParameter() override { log_.Add(QStringLiteral("DispParameter")); }
    void DispSampling() override { log_.Add(QStringLiteral("DispSampling")); }
    void DispResult() override { log_.Add(QStringLiteral("DispResult")); }
    void DispEventTable() override { log_.Add(QStringLiteral("DispEventTable")); }
    void DispEventComment() override { log_.Add(QStringLiteral("DispEventComment")); }
    void DispZeroPosition() override { log_.Add(QStringLiteral("DispZeroPosition")); }
    void SelectEventRow() override { log_.Add(QStringLiteral("SelectEventRow")); }
    void SetPriorNextState() override { log_.Add(QStringLiteral("SetPriorNextState")); }
    void ChildWinUnloadAll() override { log_.Add(QStringLiteral("ChildWinUnloadAll")); }
    void RefreshEventWindows(int kind) override { log_.Add(QStringLiteral("RefreshEventWindows(%1)").arg(kind)); }
    void RefreshLandmarkWindows(int n) override { log_.Add(QStringLiteral("RefreshLandmarkWindows(%1)").arg(n)); }
    void RefreshDiffWindows() override { log_.Add(QStringLiteral("RefreshDiffWindows")); }
    // The state is logged but not kept: index 2 with value 1 leaves only the entry
    // "SSTabWave_State(2,1)".
    void SSTabWave_State(int index, int value) override {
        log_.Add(QStringLiteral("SSTabWave_State(%1,%2)").arg(index).arg(value));
    }
    // The index is filled in before the caption. With no later arg call, a caption that itself
    // contains "%1" is logged as it stands.
    void SetTabCaption(int index, const QString& caption) override {
        log_.Add(QStringLiteral("SetTabCaption(%1,%2)").arg(index).arg(caption));
    }
    // The bool prints as a number, so expected entries read "SetTabEnabled(2,1)" or
    // "SetTabEnabled(2,0)", not true or false.
    void SetTabEnabled(int index, bool on) override {
        log_.Add(QStringLiteral("SetTabEnabled(%1,%2)").arg(index).arg(on));
    }
    void SetMenuState() override { log_.Add(QStringLiteral("SetMenuState")); }
    // The entry is written before the run starts, so whatever the measurement logs to the same
    // list follows it. With no Run the call ends at the entry.
    void Exec_Measurement() override {
        log_.Add(QStringLiteral("Exec_Measurement"));
        if (Run) Run->Exec_Measurement();
    }
    void DispEventTable100() override { log_.Add(QStringLiteral("DispEventTable100")); }
    void ShowPopupMenu() override { log_.Add(QStringLiteral("ShowPopupMenu")); }

private:
    MeasurementCallLog& log_;
};

// The menu items' switches: only the popups are recorded.
class RecordingItemSwitches : public mainwindow::MenuItemSwitches {
public:
    explicit RecordingItemSwitches(MeasurementCallLog& log) : log_(log) {}
    // The item setters are empty, so menu switching leaves no entries and a test can compare the
    // whole list without them.
    void SetItemEnabled(mainwindow::MenuArray, int, bool) override {}
    // Answers false for every item, even one just switched on through SetItemEnabled, because no
    // state is kept. Code that asks before it acts takes its disabled path here.
    bool ItemEnabled(mainwindow::MenuArray, int) const override { return false; }
    void SetItemVisible(mainwindow::MenuArray, int, bool) override {}
    void SetItemText(mainwindow::MenuArray, int, const QString&) override {}
    void SetItemChecked(mainwindow::MenuArray, int, bool) override {}
    void SetMenuTitle(mainwindow::MenuArray, const QString&) override {}
    void SetMenuVisible(mainwindow::MenuArray, bool) override {}
    // A popup answers Chosen (-1: closed with no item chosen).
    int PopUp(mainwindow::MenuArray popup) override {
        // The popup is logged as the enum's number, so expected strings depend on the order of the
        // MenuArray enumerators.
        log_.Add(QStringLiteral("PopUp(%1)").arg(static_cast<int>(popup)));
        return Chosen;
    }
    // Set this before the code under test opens the popup. The value is not used up: every later
    // popup gets the same answer until the test changes it.
    int Chosen = -1;

private:
    MeasurementCallLog& log_;
};

// The marker readouts and the buttons under the marker results.
class RecordingMeasurementTopics : public mainwindow::MarkerReadouts, public mainwindow::MeasurementButtons {
public:
    explicit RecordingMeasurementTopics(MeasurementCallLog& log) : log_(log) {}
    void DispMarkerPosition() override { log_.Add(QStringLiteral("DispMarkerPosition")); }
    void DispManualResultMask() override { log_.Add(QStringLiteral("DispManualResultMask")); }
    // The four clicks are logged only. No measurement runs behind them, unlike Exec_Measurement in
    // RecordingWindowRoles when its Run is set.
    void CmdExecute_Click() override { log_.Add(QStringLiteral("CmdExecute_Click")); }
    void CmdReturn_Click() override { log_.Add(QStringLiteral("CmdReturn_Click")); }
    void CmdNext_Click() override { log_.Add(QStringLiteral("CmdNext_Click")); }
    void CmdPrior_Click() override { log_.Add(QStringLiteral("CmdPrior_Click")); }

private:
    MeasurementCallLog& log_;
};

// No difference window to redraw.
struct NoDiffWaveRedraw : view::DiffWaveRequest {
    // Always reports that no difference wave is held, and the redraw flag below is dropped, so
    // neither call leaves a trace in a test.
    bool DiffWaveHeld() override { return false; }
    void SetDiffWaveRedraw(bool) override {}
};

// A window context over a bare Qt window with the trace view built on it.
// The application comes before the window.
struct BareWindowContext {
    // Context is built from Window, Ws, Settings and Look. Members are initialised in declaration
    // order, so those four must stay declared above it, whatever the order in this list.
    explicit BareWindowContext(mainwindow::MainLinks links = mainwindow::MainLinks())
        : Context(Window, Ws, Settings, Look, std::move(links)) {
        // The bindings are filled by position, so the entries must follow the field order of
        // TraceViewBindings. The private members they name are already built, since a constructor
        // body runs after all members are initialised.
        const view::TraceViewBindings bindings{
            Ws,          Settings.IniData, Look,  Settings.CursorMode, Context.State.MouseBusy(), eventSort_,
            noDiffWave_, scaleMenu_,       Window};
        Context.Trace = new view::TraceView(bindings, &Area, &Window);
    }
    // The view is created with new in the constructor and freed here. A destructor body runs
    // before the members are destroyed, so the view goes while the window, the workspace and the
    // scale menu it was bound to still exist. If a test puts another view into Context.Trace, that
    // one is deleted instead.
    ~BareWindowContext() { delete Context.Trace; }
    // A copy would hold the same Trace pointer and delete it a second time. Declaring these also
    // rules out moves, so the object has to be built in place.
    BareWindowContext(const BareWindowContext&) = delete;
    BareWindowContext& operator=(const BareWindowContext&) = delete;

    struct Application {
        // Qt needs its application object before any widget is built. Running this from the
        // constructor of the first member puts it ahead of Window without any help from the test.
        Application() { testing_qt::EnsureApplication(); }
    } App;
    QMainWindow Window;
    // A child of Window, declared after it. Members are destroyed in reverse order, so Area goes
    // first and detaches itself, and Window does not try to delete it as a child.
    QWidget Area{&Window};
    model::Workspace Ws;
    mainwindow::MainSettingsState Settings;
    ui::WindowLook Look;
    // Must stay below the four members it is built from.
    mainwindow::WindowContext Context;

private:
    // These three are built after Context but before the constructor body binds them to the view.
    // They are destroyed only after the destructor body has deleted that view.
    NoDiffWaveRedraw noDiffWave_;
    std::int16_t eventSort_ = 0;
    RecordingScaleMenu scaleMenu_;
};

}  // namespace testing_mainwindow
