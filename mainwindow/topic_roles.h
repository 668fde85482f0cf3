// What the window's topics ask of one another: each topic implements its
// role, and the window hands each topic the roles it calls.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>

#include "mainwindow/core/menu_table.h"
#include "model/dialog_answer.h"

namespace mainwindow {

// One routine a menu item runs.
class MenuRoutine {
public:
    virtual ~MenuRoutine() = default;
    virtual void Run() = 0;
};

// The menus' routines by name (kept by the menu bar): each topic enters the
// routines of its own commands. An entry replaces one of the same name.
class MenuRoutineTable {
public:
    virtual ~MenuRoutineTable() = default;
    virtual void EnterMenuRoutine(const QString& name, std::unique_ptr<MenuRoutine> routine) = 0;

    // Enters a callable (a topic's lambda) as a routine.
    template <class Call>
    void RegisterMenuRoutine(const QString& name, Call call) {
        struct Routine final : MenuRoutine {
            explicit Routine(Call c) : call(std::move(c)) {}
            void Run() override { call(); }
            Call call;
        };
        EnterMenuRoutine(name, std::make_unique<Routine>(std::move(call)));
    }
    template <class Call>
    void RegisterMenuRoutine(const char* name, Call call) {
        RegisterMenuRoutine(QString::fromLatin1(name), std::move(call));
    }
};

// The measurement's roles, each for one kind of caller.
// The analysis of the state in effect on the current trace with its
// refresh; Execute finishing or repeating that state; the zero offset kept
// when Horizontal Offset is entered, which Execute compares with and Return
// and Undo go back to.
class MeasurementRun {
public:
    virtual ~MeasurementRun() = default;
    virtual void Exec_Measurement() = 0;
    // Exec_Measurement with the waveform left as drawn: a marker or the zero
    // offset moved by the pointer or the spins is measured without a redraw.
    virtual void ExecMeasurementKeepingWave() = 0;
    virtual void CmdExecute_Click() = 0;
    virtual void KeepZeroOffset(std::int32_t offset) = 0;
};

// The buttons under the marker results: Execute, Return (gives the state
// up), and Next and Prior (the event after or before the current one in the
// shown order, measured).
class MeasurementButtons {
public:
    virtual ~MeasurementButtons() = default;
    virtual void CmdExecute_Click() = 0;
    virtual void CmdReturn_Click() = 0;
    virtual void CmdNext_Click() = 0;
    virtual void CmdPrior_Click() = 0;
};

// The marker position and the masked marker results.
class MarkerReadouts {
public:
    virtual ~MarkerReadouts() = default;
    virtual void DispMarkerPosition() = 0;
    virtual void DispManualResultMask() = 0;
};

// Full View, and the event popup at the mouse (the view controls hold it;
// the result labels and the subsystems ask them to show it).
class ViewCommands {
public:
    virtual ~ViewCommands() = default;
    virtual void FullViewCommand() = 0;
    virtual void ShowPopupMenu() = 0;
};

// A popup menu of the menus (the event popup, the waveform's, the trace
// tab's), held by the topic that shows it: at the mouse until closed,
// answering the index of the item chosen (-1 none), and its items switched
// by their place. The menu state keeps the items the display rules name in
// line with the display.
class PopupMenu {
public:
    virtual ~PopupMenu() = default;
    virtual int PopUp() = 0;
    virtual void SetItemEnabled(int index, bool on) = 0;
    virtual void SetItemVisible(int index, bool on) = 0;
    virtual void SetItemText(int index, const QString& text) = 0;
};

// The measurement dialogs the result tabs and labels open, and the LSA/2PA
// switch.
class MeasurementDialogCommands {
public:
    virtual ~MeasurementDialogCommands() = default;
    virtual void ToggleLsa2Pa() = 0;
    virtual void Menu_SpliceReturnLoss() = 0;
    virtual void Menu_LossTORL() = 0;
    virtual void Menu_MeasParameter() = 0;
};

// The menu items by their place, as the hosts of the subsystems switch the
// items their subsystems name (the automation's menu, the dispersion
// layouts' items): the menu bar owns the items and alone reaches them; an
// index outside its array changes nothing and reads as disabled.
class MenuItemSwitches {
public:
    virtual ~MenuItemSwitches() = default;
    virtual void SetItemEnabled(MenuArray array, int index, bool on) = 0;
    virtual bool ItemEnabled(MenuArray array, int index) const = 0;
    virtual void SetItemVisible(MenuArray array, int index, bool on) = 0;
    virtual void SetItemText(MenuArray array, int index, const QString& text) = 0;
    // A whole menu's title and whether the bar shows it.
    virtual void SetMenuTitle(MenuArray array, const QString& title) = 0;
    virtual void SetMenuVisible(MenuArray array, bool visible) = 0;
};

// The menus' roles: every item's state in line with the display (the menu
// bar); the dialogs over the current trace other topics run (the trace
// dialog commands).
class MenuState {
public:
    virtual ~MenuState() = default;
    virtual void SetMenuState() = 0;
};

// The menu items as the window's topics switch and read them, each by what
// it is (the menu bar's state).
class MenuSwitches : public MenuState {
public:
    // The check marks of Measurement's steps (Auto Search, Mix Event Table,
    // Auto Zoom, Editing Events, Horizontal Offset): the step in force.
    virtual bool AutoSearchChecked() const = 0;
    virtual bool MixTableChecked() const = 0;
    virtual bool AutoZoomChecked() const = 0;
    virtual bool EditEventsChecked() const = 0;
    virtual bool HorizontalOffsetChecked() const = 0;
    // Whether Splice & Return Loss, Loss & Total Return Loss and Title can
    // be chosen.
    virtual bool SpliceEnabled() const = 0;
    virtual bool LossEnabled() const = 0;
    virtual bool TitleEnabled() const = 0;
    // Next and Prior Event/Marker, and Auto Zoom, enabled or not.
    virtual void EnablePriorNext(bool next, bool prior) = 0;
    virtual void EnableAutoZoom(bool on) = 0;
    // The items that need a shown event disabled: Auto Zoom, Event
    // Comments, Landmark, the Event and Landmark Information windows and the
    // event information's copy.
    virtual void DisableEventItems() = 0;
    // Size's item `size` (0 large, 1 middle, 2 small) checked, the others
    // not.
    virtual void CheckSize(int size) = 0;
};

class WindowMenuCommands {
public:
    virtual ~WindowMenuCommands() = default;
    // Fiber End: the fibre-end dialog, and after an OK the new end applied;
    // ApplyFiberEnd applies an end chosen on the waveform without the dialog.
    virtual void Menu_FiberEnd() = 0;
    virtual void ApplyFiberEnd() = 0;
    virtual void Menu_Title() = 0;
};

// The trace files' roles: opening (TraceOpening), saving (TraceSaving) and
// closing (TraceClosing).
class OpenCommands {
public:
    virtual ~OpenCommands() = default;
    virtual void Menu_Open() = 0;
    virtual int FileOpen(const QString& path, int slot) = 0;
};

class SaveCommands {
public:
    virtual ~SaveCommands() = default;
    // True when it wrote.
    virtual bool Menu_Saveas() = 0;
    virtual int SaveCurrentData() = 0;
    virtual int CheckPathLength(const QString& folder, const QString& name, int kind) = 0;
};

class CloseCommands {
public:
    virtual ~CloseCommands() = default;
    virtual void CloseWave(int slot) = 0;
};

// Done by the waveform's popup (which holds its menu): the menu at the
// mouse, answering as WavePopup::ShowWavePopupMenu does, and the
// marker-move question (OK and Cancel; true for OK).
class WavePopupQuestions {
public:
    virtual ~WavePopupQuestions() = default;
    virtual model::DlgResult ShowWavePopupMenu() = 0;
    virtual bool AskPosition(const QString& text) = 0;
};

// Told by File > Batch's report wizard command: the wizard opened, and closed.
class ReportWizardWatch {
public:
    virtual ~ReportWizardWatch() = default;
    virtual void ReportWizardOpened() = 0;
    virtual void ReportWizardClosed() = 0;
};

}  // namespace mainwindow
