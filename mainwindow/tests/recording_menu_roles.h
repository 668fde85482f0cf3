// Recording stand-ins for the roles the menu bar and the menus' commands
// call: each call is logged by name, in order, with its arguments.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "mainwindow/analysis_step_commands.h"
#include "mainwindow/dialog_commands.h"
#include "mainwindow/menu_bar.h"
#include "mainwindow/window_display.h"
#include "view/view_requests.h"

namespace testing_mainwindow {

// Logs the calls a menu bar makes on its panels. Like the other recorders here that take a
// QStringList, it appends straight to the test's own list, with no log type in between.
class RecordingMenuPanels : public mainwindow::MenuPanels {
public:
    // The list is held by reference and must outlive the recorder. Handing one list to several
    // recorders gives a single sequence across their roles.
    explicit RecordingMenuPanels(QStringList& log) : log_(log) {}
    void SetPanelCaptions(int langOffset) override { log_ << QStringLiteral("SetPanelCaptions(%1)").arg(langOffset); }
    // The cast writes the bool as 1 or 0: showing panel 2 gives "ShowMenuPanel(2,1)" and hiding it
    // gives "ShowMenuPanel(2,0)".
    void ShowMenuPanel(int panel, bool shown) override {
        log_ << QStringLiteral("ShowMenuPanel(%1,%2)").arg(panel).arg(int(shown));
    }
    // Only the flag is logged, as 1 for custom and 0 otherwise; no pointer is changed.
    void SetConditionPointer(bool custom) override {
        log_ << QStringLiteral("SetConditionPointer(%1)").arg(int(custom));
    }
    void PlaceMarkerFrame() override { log_ << QStringLiteral("PlaceMarkerFrame"); }

private:
    QStringList& log_;
};

// Several entries, such as SetCaption, DispScreen and RefreshWave, have the same text as those of
// RecordingWindow. If both share a list, the log cannot tell which role was called, so give them
// separate lists when that matters.
class RecordingStepRefreshes : public mainwindow::StepRefreshes {
public:
    explicit RecordingStepRefreshes(QStringList& log) : log_(log) {}
    void SetCaption() override { log_ << QStringLiteral("SetCaption"); }
    void DispScreen() override { log_ << QStringLiteral("DispScreen"); }
    void DispSampling() override { log_ << QStringLiteral("DispSampling"); }
    void RefreshWave(std::int16_t target) override { log_ << QStringLiteral("RefreshWave(%1)").arg(target); }
    void RefreshEventWindows(int kind) override { log_ << QStringLiteral("RefreshEventWindows(%1)").arg(kind); }
    // Singular and without an argument, so its entry differs from the "RefreshLandmarkWindows(n)"
    // that RecordingWindow writes. Expected strings must use the right one.
    void RefreshLandmarkWindow() override { log_ << QStringLiteral("RefreshLandmarkWindow"); }
    void SetHelpContextID(int id) override { log_ << QStringLiteral("SetHelpContextID(%1)").arg(id); }
    void SetMenuState() override { log_ << QStringLiteral("SetMenuState"); }

private:
    QStringList& log_;
};

// Records what is asked for after a dialog. Its RefreshWave and SetMenuState entries read the same
// as those of RecordingStepRefreshes.
class RecordingDialogFollowUps : public mainwindow::DialogFollowUps {
public:
    explicit RecordingDialogFollowUps(QStringList& log) : log_(log) {}
    void RefreshWave(std::int16_t target) override { log_ << QStringLiteral("RefreshWave(%1)").arg(target); }
    void SetMenuState() override { log_ << QStringLiteral("SetMenuState"); }
    // Logged only: there is no hook to run a real measurement from this recorder.
    void Exec_Measurement() override { log_ << QStringLiteral("Exec_Measurement"); }
    // The title goes in unquoted, so an empty title gives "ShowTitle()".
    void ShowTitle(const QString& title) override { log_ << QStringLiteral("ShowTitle(%1)").arg(title); }

private:
    QStringList& log_;
};

// The window's refreshes and own routines the menus' commands call.
class RecordingWindow : public mainwindow::WindowDisplay {
public:
    // Keeps a reference to the caller's list, so the list has to be declared before the recorder.
    explicit RecordingWindow(QStringList& log) : log_(log) {}
    void WaveDisplay() override { log_ << QStringLiteral("WaveDisplay"); }
    void DispScreen() override { log_ << QStringLiteral("DispScreen"); }
    void ScreenDisplay() override { log_ << QStringLiteral("ScreenDisplay"); }
    void AllWaveClear(std::int16_t flg) override { log_ << QStringLiteral("AllWaveClear(%1)").arg(flg); }
    void SetScreenLayout() override { log_ << QStringLiteral("SetScreenLayout"); }
    void InitGridLayout() override { log_ << QStringLiteral("InitGridLayout"); }
    void SetCaption() override { log_ << QStringLiteral("SetCaption"); }
    void RefreshWave(std::int16_t target) override { log_ << QStringLiteral("RefreshWave(%1)").arg(target); }
    void DispParameter() override { log_ << QStringLiteral("DispParameter"); }
    void DispSampling() override { log_ << QStringLiteral("DispSampling"); }
    void DispResult() override { log_ << QStringLiteral("DispResult"); }
    void DispEventTable() override { log_ << QStringLiteral("DispEventTable"); }
    void DispEventComment() override { log_ << QStringLiteral("DispEventComment"); }
    void DispZeroPosition() override { log_ << QStringLiteral("DispZeroPosition"); }
    void SelectEventRow() override { log_ << QStringLiteral("SelectEventRow"); }
    // Both numbers go into the entry and nothing is stored, so a test reads a tab's last state
    // from the last matching entry.
    void SSTabWave_State(int index, int value) override {
        log_ << QStringLiteral("SSTabWave_State(%1,%2)").arg(index).arg(value);
    }
    // The caption is substituted last, which keeps any "%1" inside it unexpanded.
    void SetTabCaption(int index, const QString& caption) override {
        log_ << QStringLiteral("SetTabCaption(%1,%2)").arg(index).arg(caption);
    }
    void SetTabEnabled(int index, bool on) override {
        log_ << QStringLiteral("SetTabEnabled(%1,%2)").arg(index).arg(on);
    }
    void SetPriorNextState() override { log_ << QStringLiteral("SetPriorNextState"); }
    void ChildWinUnloadAll() override { log_ << QStringLiteral("ChildWinUnloadAll"); }
    void RefreshEventWindows(int kind) override { log_ << QStringLiteral("RefreshEventWindows(%1)").arg(kind); }
    void RefreshLandmarkWindows(int n) override { log_ << QStringLiteral("RefreshLandmarkWindows(%1)").arg(n); }
    void RefreshDiffWindows() override { log_ << QStringLiteral("RefreshDiffWindows"); }
    void ShowAboutBox() override { log_ << QStringLiteral("ShowAboutBox"); }
    void SetHelpContextID(int id) override { log_ << QStringLiteral("SetHelpContextID(%1)").arg(id); }
    void Activate() override { log_ << QStringLiteral("Activate"); }
    // Answers true without an entry, so a sequence that asks first and then unloads shows only
    // "Unload" in the log.
    bool QueryUnload() override { return true; }
    void Unload() override { log_ << QStringLiteral("Unload"); }
    // Does nothing and leaves no entry, so a test cannot see from the log whether it was called.
    void BuildLatePanels() override {}
    // Gives a null rectangle for every name: position 0,0 with width and height 0. Code that
    // places something by a control's rectangle works from those zeros.
    QRect ControlRect(const QString&) override { return {}; }

private:
    QStringList& log_;
};

// Logs the report wizard's opening and closing. The two entries carry no arguments, so only their
// order and number can be checked.
class RecordingWizard : public mainwindow::ReportWizardWatch {
public:
    explicit RecordingWizard(QStringList& log) : log_(log) {}
    void ReportWizardOpened() override { log_ << QStringLiteral("ReportWizardOpened"); }
    void ReportWizardClosed() override { log_ << QStringLiteral("ReportWizardClosed"); }

private:
    QStringList& log_;
};

// The Scale menu's switches as the trace view throws them.
class RecordingScaleMenu : public view::ScaleMenuItems {
public:
    // Switching item 3 on is kept as "3:1" and switching it off as "3:0".
    void SetScaleItemEnabled(int index, bool on) override {
        Switched << QStringLiteral("%1:%2").arg(index).arg(int(on));
    }
    // Held by the recorder itself, not in a shared log, so these switches cannot be ordered
    // against the calls other recorders log.
    QStringList Switched;
};

// No difference window to redraw.
struct NoDiffWave : view::DiffWaveRequest {
    // Always false, and the setter below ignores its flag, so a redraw request has no effect that
    // a test could observe.
    bool DiffWaveHeld() override { return false; }
    void SetDiffWaveRedraw(bool) override {}
};

}  // namespace testing_mainwindow
