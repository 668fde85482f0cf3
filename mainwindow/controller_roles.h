// What the window's controllers and role parts ask of one another: each
// controller implements its role, and the window hands each part the roles
// it calls.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace mainwindow {

// The menus' routines by name (kept by the menu controller): each
// controller enters the routines of its own commands.
class MenuRoutineTable {
public:
    virtual ~MenuRoutineTable() = default;
    virtual void RegisterMenuRoutine(const QString& name, std::function<void()> routine) = 0;
};

// Done by the measurement controller.
class MeasurementCommands {
public:
    virtual ~MeasurementCommands() = default;
    // The analysis of the state in effect on the current trace with its
    // refresh; Execute finishing or repeating that state; Full View.
    virtual void Exec_Measurement() = 0;
    virtual void CmdExecute_Click() = 0;
    virtual void FullViewCommand() = 0;
    // The event table's and the waveform's popup menus at the mouse.
    virtual void ShowPopupMenu() = 0;
    virtual void ShowWavePopupMenu() = 0;
    virtual void ToggleLsa2Pa() = 0;
    // The marker position and the masked marker results.
    virtual void DispMarkerPosition() = 0;
    virtual void DispManualResultMask() = 0;
    // The measurement dialogs the result tabs and labels open.
    virtual void Menu_SpliceReturnLoss() = 0;
    virtual void Menu_LossTORL() = 0;
    virtual void Menu_MeasParameter() = 0;
    // The zero offset Return and Undo go back to.
    virtual void KeepZeroOffset(std::int32_t offset) = 0;
};

// Done by the menu controller.
class MenuCommands {
public:
    virtual ~MenuCommands() = default;
    virtual void SetMenuState() = 0;
    virtual void Menu_FiberEnd() = 0;
    virtual void Menu_Title() = 0;
    // The landmark window follows the current trace.
    virtual void RefreshLandmarkWindow() = 0;
};

// Done by the trace file controller.
class TraceFileCommands {
public:
    virtual ~TraceFileCommands() = default;
    virtual void Menu_Open() = 0;
    virtual void Menu_Saveas() = 0;
    virtual void CloseWave(int slot) = 0;
    virtual int CheckPathLength(const QString& folder, const QString& name, int kind) = 0;
    virtual int SaveCurrentData() = 0;
    virtual int FileOpen(const QString& path, int slot) = 0;
};

// Done by the pointer controller.
class PointerCommands {
public:
    virtual ~PointerCommands() = default;
    virtual bool AskPosition(const QString& text) = 0;
    virtual void FrmGraph_MouseMove() = 0;
    virtual bool ShortCutMatches(bool doubleClick) const = 0;
};

// Told by the menu's report wizard command: the wizard opened, and closed.
class ReportWizardWatch {
public:
    virtual ~ReportWizardWatch() = default;
    virtual void ReportWizardOpened() = 0;
    virtual void ReportWizardClosed() = 0;
};

}  // namespace mainwindow
