// Recording stand-ins for the roles the window's topics call: one object
// answers every role, logs each call by name, in order, with its arguments,
// and does nothing else unless a test hooks it.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "view/view_requests.h"
#include "mainwindow/topic_roles.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/trace_opening.h"
#include "mainwindow/refresh_roles.h"
#include "mainwindow/window_panels.h"

namespace testing_mainwindow {

// Every call of a role, by name, in order.
struct CallLog {
    QStringList Calls;
    void Add(const QString& call) { Calls << call; }
};

// The window's refreshes, tab states, floating windows and own routines, the
// measurement's, menus' and trace files' commands, the menu panels, the
// analysis steps' and dialogs' follow-ups, the marker results'
// shows, the menu items' switches and the title line.
class RecordingRoles : public mainwindow::TraceRefreshes,
                       public mainwindow::PanelRefreshes,
                       public mainwindow::TraceTabStates,
                       public mainwindow::FloatingRefreshes,
                       public mainwindow::WindowRoutines,
                       public mainwindow::TraceDisplay,
                       public mainwindow::PanelLayout,
                       public mainwindow::MarkerResultShows,
                       public mainwindow::MeasurementRun,
                       public mainwindow::MarkerReadouts,
                       public mainwindow::ViewCommands,
                       public mainwindow::MeasurementDialogCommands,
                       public mainwindow::MeasurementButtons,
                       public mainwindow::MenuSwitches,
                       public mainwindow::WindowMenuCommands,
                       public mainwindow::CloseCommands,
                       public mainwindow::MenuItemSwitches,
                       public mainwindow::TitleLine,
                       public mainwindow::ReportWizardWatch {
public:
    explicit RecordingRoles(CallLog& log) : log_(log) {}

    // Exec_Measurement runs this measurement, when set, after logging.
    mainwindow::MeasurementRun* Run = nullptr;
    // The trace tabs' states as set.
    std::array<int, 8> Tabs{};
    // A menu item reads as enabled unless the test turned it off here.
    std::map<std::pair<mainwindow::MenuArray, int>, bool> Enabled;
    // Splice & Return Loss, Loss & Total Return Loss and Title, as enabled.
    bool SpliceOn = true;
    bool LossOn = true;
    bool TitleOn = true;

    // The traces shown.
    void WaveDisplay() override { Add(QStringLiteral("WaveDisplay")); }
    void DispScreen() override { Add(QStringLiteral("DispScreen")); }
    void ScreenDisplay() override { Add(QStringLiteral("ScreenDisplay")); }
    void AllWaveClear(std::int16_t flg) override { Add(QStringLiteral("AllWaveClear(%1)").arg(flg)); }
    void SetScreenLayout() override { Add(QStringLiteral("SetScreenLayout")); }
    void InitGridLayout() override { Add(QStringLiteral("InitGridLayout")); }
    void SetCaption() override { Add(QStringLiteral("SetCaption")); }
    void DispEventTable100() override { Add(QStringLiteral("DispEventTable100")); }

    // The panels.
    void DispParameter() override { Add(QStringLiteral("DispParameter")); }
    void DispSampling() override { Add(QStringLiteral("DispSampling")); }
    void DispResult() override { Add(QStringLiteral("DispResult")); }
    void DispResult(std::int16_t displayChanged) override { Add(QStringLiteral("DispResult(%1)").arg(displayChanged)); }
    void DispEventTable() override { Add(QStringLiteral("DispEventTable")); }
    void DispEventComment() override { Add(QStringLiteral("DispEventComment")); }
    void DispZeroPosition() override { Add(QStringLiteral("DispZeroPosition")); }
    void SelectEventRow() override { Add(QStringLiteral("SelectEventRow")); }
    void SetPriorNextState() override { Add(QStringLiteral("SetPriorNextState")); }

    // The marker results.
    void DispMarkerPosition() override { Add(QStringLiteral("DispMarkerPosition")); }
    void DispManualResultMask() override { Add(QStringLiteral("DispManualResultMask")); }
    void DispManualResult(bool masked) override { Add(QStringLiteral("DispManualResult(%1)").arg(masked)); }
    void DispManualResult100(std::int16_t displayChanged) override {
        Add(QStringLiteral("DispManualResult100(%1)").arg(displayChanged));
    }
    void ShowLayout(const mainwindow::LayoutModel&) override { Add(QStringLiteral("ShowLayout")); }
    void ShowPriorNext(const mainwindow::PriorNextModel&) override { Add(QStringLiteral("ShowPriorNext")); }
    void SetButtonTabStops() override { Add(QStringLiteral("SetButtonTabStops")); }
    void FillFiberList(view::FiberListControls&) override {}

    // The trace tabs; each keeps the state last set (Tabs).
    void SSTabWave_State(int index, int value) override {
        Add(QStringLiteral("SSTabWave_State(%1,%2)").arg(index).arg(value));
        if (index >= 0 && index < 8) Tabs[static_cast<std::size_t>(index)] = value;
    }
    int TabState(int index) const override {
        return index >= 0 && index < 8 ? Tabs[static_cast<std::size_t>(index)] : 3;
    }
    void SetTabCaption(int index, const QString& caption) override {
        Add(QStringLiteral("SetTabCaption(%1,%2)").arg(index).arg(caption));
    }
    // Not recorded: the tool tip follows the caption.
    void SetTabToolTip(int, const QString&) override {}
    void SetTabEnabled(int index, bool on) override { Add(QStringLiteral("SetTabEnabled(%1,%2)").arg(index).arg(on)); }

    // The floating windows.
    void ChildWinUnloadAll() override { Add(QStringLiteral("ChildWinUnloadAll")); }
    void RefreshEventWindows(int kind) override { Add(QStringLiteral("RefreshEventWindows(%1)").arg(kind)); }
    void RefreshLandmarkWindows(int n) override { Add(QStringLiteral("RefreshLandmarkWindows(%1)").arg(n)); }
    void RefreshDiffWindows() override { Add(QStringLiteral("RefreshDiffWindows")); }

    // The window's own routines.
    void ShowAboutBox() override { Add(QStringLiteral("ShowAboutBox")); }
    void SetHelpContextID(int id) override { Add(QStringLiteral("SetHelpContextID(%1)").arg(id)); }
    void Activate() override { Add(QStringLiteral("Activate")); }
    bool QueryUnload() override { return true; }
    void Unload() override { Add(QStringLiteral("Unload")); }
    void ShowTitle(const QString& title) override { Add(QStringLiteral("ShowTitle(%1)").arg(title)); }

    // The measurement's commands.
    void Exec_Measurement() override {
        Add(QStringLiteral("Exec_Measurement"));
        if (Run) Run->Exec_Measurement();
    }
    void CmdExecute_Click() override { Add(QStringLiteral("CmdExecute_Click")); }
    void ExecMeasurementKeepingWave() override { Add(QStringLiteral("ExecMeasurementKeepingWave")); }
    void CmdReturn_Click() override { Add(QStringLiteral("CmdReturn_Click")); }
    void CmdNext_Click() override { Add(QStringLiteral("CmdNext_Click")); }
    void CmdPrior_Click() override { Add(QStringLiteral("CmdPrior_Click")); }
    void KeepZeroOffset(std::int32_t offset) override { Add(QStringLiteral("KeepZeroOffset(%1)").arg(offset)); }
    void FullViewCommand() override { Add(QStringLiteral("FullViewCommand")); }
    void ShowPopupMenu() override { Add(QStringLiteral("ShowPopupMenu")); }
    void MarkOverlayStale() override { Add(QStringLiteral("MarkOverlayStale")); }
    void DrawOverlayOnCopy() override { Add(QStringLiteral("DrawOverlayOnCopy")); }
    void ToggleLsa2Pa() override { Add(QStringLiteral("ToggleLsa2Pa")); }
    void Menu_SpliceReturnLoss() override { Add(QStringLiteral("Menu_SpliceReturnLoss")); }
    void Menu_LossTORL() override { Add(QStringLiteral("Menu_LossTORL")); }
    void Menu_MeasParameter() override { Add(QStringLiteral("Menu_MeasParameter")); }

    // The menus' commands and the trace files'.
    void SetMenuState() override { Add(QStringLiteral("SetMenuState")); }
    void Menu_FiberEnd() override { Add(QStringLiteral("Menu_FiberEnd")); }
    void ApplyFiberEnd() override { Add(QStringLiteral("ApplyFiberEnd")); }
    void Menu_Title() override { Add(QStringLiteral("Menu_Title")); }
    void CloseWave(int slot) override { Add(QStringLiteral("CloseWave(%1)").arg(slot)); }
    void ReportWizardOpened() override { Add(QStringLiteral("ReportWizardOpened")); }
    void ReportWizardClosed() override { Add(QStringLiteral("ReportWizardClosed")); }

    // The menu items' switches.
    void SetItemEnabled(mainwindow::MenuArray a, int i, bool on) override {
        Add(QStringLiteral("SetItemEnabled"), a, i, on);
    }
    bool ItemEnabled(mainwindow::MenuArray a, int i) const override {
        const auto it = Enabled.find({a, i});
        return it == Enabled.end() || it->second;
    }
    void SetItemVisible(mainwindow::MenuArray a, int i, bool on) override {
        Add(QStringLiteral("SetItemVisible"), a, i, on);
    }
    void SetItemText(mainwindow::MenuArray a, int i, const QString& text) override {
        Add(QStringLiteral("SetItemText(%1,%2,%3)").arg(static_cast<int>(a)).arg(i).arg(text));
    }
    void SetMenuTitle(mainwindow::MenuArray a, const QString& title) override {
        Add(QStringLiteral("SetMenuTitle(%1,%2)").arg(static_cast<int>(a)).arg(title));
    }
    void SetMenuVisible(mainwindow::MenuArray a, bool visible) override {
        Add(QStringLiteral("SetMenuVisible(%1,%2)").arg(static_cast<int>(a)).arg(visible));
    }

    // The menu items by what they are: no step is checked.
    bool AutoSearchChecked() const override { return false; }
    bool MixTableChecked() const override { return false; }
    bool AutoZoomChecked() const override { return false; }
    bool EditEventsChecked() const override { return false; }
    bool HorizontalOffsetChecked() const override { return false; }
    bool SpliceEnabled() const override { return SpliceOn; }
    bool LossEnabled() const override { return LossOn; }
    bool TitleEnabled() const override { return TitleOn; }
    void EnablePriorNext(bool next, bool prior) override {
        Add(QStringLiteral("EnablePriorNext(%1,%2)").arg(next).arg(prior));
    }
    void EnableAutoZoom(bool on) override { Add(QStringLiteral("EnableAutoZoom(%1)").arg(on)); }
    void DisableEventItems() override { Add(QStringLiteral("DisableEventItems")); }
    void CheckSize(int size) override { Add(QStringLiteral("CheckSize(%1)").arg(size)); }

private:
    void Add(const QString& call) { log_.Add(call); }
    void Add(const QString& what, mainwindow::MenuArray a, int i, bool on) {
        log_.Add(QStringLiteral("%1(%2,%3,%4)").arg(what).arg(static_cast<int>(a)).arg(i).arg(on));
    }
    CallLog& log_;
};

// A popup menu a topic holds: logs its showing by its name and its items'
// switches ("<name>.SetItemEnabled(2,1)"), and answers Chosen (-1: closed
// with no item chosen).
class RecordingPopup : public mainwindow::PopupMenu {
public:
    RecordingPopup(CallLog& log, QString name) : log_(log), name_(std::move(name)) {}
    int Chosen = -1;
    int PopUp() override {
        log_.Add(name_);
        return Chosen;
    }
    void SetItemEnabled(int index, bool on) override { Add(QStringLiteral("SetItemEnabled"), index, on); }
    void SetItemVisible(int index, bool on) override { Add(QStringLiteral("SetItemVisible"), index, on); }
    void SetItemText(int index, const QString& text) override {
        log_.Add(QStringLiteral("%1.SetItemText(%2,%3)").arg(name_).arg(index).arg(text));
    }

private:
    void Add(const QString& what, int index, bool on) {
        log_.Add(QStringLiteral("%1.%2(%3,%4)").arg(name_, what).arg(index).arg(on));
    }
    CallLog& log_;
    QString name_;
};

// Gives `topic` a recording popup named `name` and answers it, for the
// test to set its answer.
template <class Topic>
RecordingPopup& AttachRecordingPopup(Topic& topic, CallLog& log, const QString& name) {
    auto popup = std::make_unique<RecordingPopup>(log, name);
    RecordingPopup& held = *popup;
    topic.AttachPopup(std::move(popup));
    return held;
}

// A trace opening whose announcements reach the recording roles, as the
// window connects them: the floating windows closed, the menus' state, Full
// View.
class RecordedOpening : public mainwindow::TraceOpening {
public:
    RecordedOpening(mainwindow::WindowContext& ctx, mainwindow::TraceRefreshes& refreshes,
                    mainwindow::TraceTabStates& tabs, RecordingRoles& roles)
        : TraceOpening(ctx, refreshes, tabs) {
        connect(this, &TraceOpening::NoTraceLeft, this, [&roles] { roles.ChildWinUnloadAll(); });
        connect(this, &TraceOpening::TracesChanged, this, [&roles] { roles.SetMenuState(); });
        connect(this, &TraceOpening::FullViewWanted, this, [&roles] { roles.FullViewCommand(); });
    }
};

// The routines a topic enters, by name.
struct RoutineTable : mainwindow::MenuRoutineTable {
    void EnterMenuRoutine(const QString& name, std::unique_ptr<mainwindow::MenuRoutine> routine) override {
        Routines[name] = [r = std::shared_ptr<mainwindow::MenuRoutine>(std::move(routine))] { r->Run(); };
    }
    std::map<QString, std::function<void()>> Routines;
};

// The Scale menu's switches as the trace view throws them.
class RecordingScaleMenu : public view::ScaleMenuItems {
public:
    void SetScaleItemEnabled(int index, bool on) override {
        Switched << QStringLiteral("%1:%2").arg(index).arg(int(on));
    }
    QStringList Switched;
};

// No difference window to redraw.
struct NoDiffWave : view::DiffWaveRequest {
    bool DiffWaveHeld() override { return false; }
    void SetDiffWaveRedraw(bool) override {}
};

}  // namespace testing_mainwindow
