// What the window's controllers and role parts ask of one another: each
// controller implements its role, and the window hands each part the roles
// it calls.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "mainwindow/core/menu_table.h"

namespace mainwindow {

// The menus' routines by name (kept by the menu controller): each
// controller enters the routines of its own commands.
class MenuRoutineTable {
public:
    virtual ~MenuRoutineTable() = default;
    virtual void RegisterMenuRoutine(const QString& name, std::function<void()> routine) = 0;
};

// The measurement's roles, each for one kind of caller (the measurement
// controller does them all, through MeasurementCommands, until its topics
// stand apart).
// The analysis of the state in effect on the current trace with its
// refresh; Execute finishing or repeating that state.
class MeasurementRun {
public:
    virtual ~MeasurementRun() = default;
    virtual void Exec_Measurement() = 0;
    virtual void CmdExecute_Click() = 0;
};

// The marker position and the masked marker results.
class MarkerReadouts {
public:
    virtual ~MarkerReadouts() = default;
    virtual void DispMarkerPosition() = 0;
    virtual void DispManualResultMask() = 0;
};

// Full View, and the event table's and the waveform's popup menus at the
// mouse.
class ViewCommands {
public:
    virtual ~ViewCommands() = default;
    virtual void FullViewCommand() = 0;
    virtual void ShowPopupMenu() = 0;
    virtual void ShowWavePopupMenu() = 0;
};

// The measurement dialogs the result tabs and labels open, the LSA/2PA
// switch, and the zero offset Return and Undo go back to.
class MeasurementDialogCommands {
public:
    virtual ~MeasurementDialogCommands() = default;
    virtual void ToggleLsa2Pa() = 0;
    virtual void Menu_SpliceReturnLoss() = 0;
    virtual void Menu_LossTORL() = 0;
    virtual void Menu_MeasParameter() = 0;
    virtual void KeepZeroOffset(std::int32_t offset) = 0;
};

class MeasurementCommands : public MeasurementRun,
                            public MarkerReadouts,
                            public ViewCommands,
                            public MeasurementDialogCommands {};

// The menu items as other topics switch them: the menu bar owns the items
// and alone reaches them; an index outside its array changes nothing and
// reads as disabled.
class MenuItemSwitches {
public:
    virtual ~MenuItemSwitches() = default;
    virtual void SetItemEnabled(MenuArray array, int index, bool on) = 0;
    virtual bool ItemEnabled(MenuArray array, int index) const = 0;
    virtual void SetItemVisible(MenuArray array, int index, bool on) = 0;
    virtual void SetItemText(MenuArray array, int index, const QString& text) = 0;
    virtual void SetItemChecked(MenuArray array, int index, bool on) = 0;
    // A whole menu's title and whether the bar shows it.
    virtual void SetMenuTitle(MenuArray array, const QString& title) = 0;
    virtual void SetMenuVisible(MenuArray array, bool visible) = 0;
    // A popup menu (Popup, WavePopup, FilePopup) at the mouse, until closed.
    virtual void PopUp(MenuArray popup) = 0;
};

// The menus' roles (the menu controller does both, through MenuCommands,
// until its topics stand apart): every item's state in line with the
// display; the commands other topics run.
class MenuState {
public:
    virtual ~MenuState() = default;
    virtual void SetMenuState() = 0;
};

class WindowMenuCommands {
public:
    virtual ~WindowMenuCommands() = default;
    virtual void Menu_FiberEnd() = 0;
    virtual void Menu_Title() = 0;
    // The landmark window follows the current trace.
    virtual void RefreshLandmarkWindow() = 0;
};

class MenuCommands : public MenuState, public WindowMenuCommands {};

// The trace files' roles (the trace file controller does them all, through
// TraceFileCommands, until its topics stand apart).
class OpenCommands {
public:
    virtual ~OpenCommands() = default;
    virtual void Menu_Open() = 0;
    virtual int FileOpen(const QString& path, int slot) = 0;
};

class SaveCommands {
public:
    virtual ~SaveCommands() = default;
    virtual void Menu_Saveas() = 0;
    virtual int SaveCurrentData() = 0;
    virtual int CheckPathLength(const QString& folder, const QString& name, int kind) = 0;
};

class CloseCommands {
public:
    virtual ~CloseCommands() = default;
    virtual void CloseWave(int slot) = 0;
};

class TraceFileCommands : public OpenCommands, public SaveCommands, public CloseCommands {};

// Done by the waveform's mouse: the marker-move question (OK and Cancel;
// true for OK), and the readout shown while the pointer is over the graph's
// frame.
class PointerCommands {
public:
    virtual ~PointerCommands() = default;
    virtual bool AskPosition(const QString& text) = 0;
    virtual void FrmGraph_MouseMove() = 0;
};

// Told by the menu's report wizard command: the wizard opened, and closed.
class ReportWizardWatch {
public:
    virtual ~ReportWizardWatch() = default;
    virtual void ReportWizardOpened() = 0;
    virtual void ReportWizardClosed() = 0;
};

}  // namespace mainwindow
