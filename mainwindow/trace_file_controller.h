// The main window's trace files: opening, closing and saving the traces of
// its eight slots.
#pragma once

#include <QString>

#include "mainwindow/controller_roles.h"

namespace mainwindow {

struct WindowParts;
class WindowDisplay;

// Opens, closes and saves the window's traces: File > Open from the open
// dialog (or the multi-fibre mode's file set, or the automation's one file
// into one slot), Waveform Clear of one slot, File > Save and Save As of the
// current trace, its group or its dispersion set, and the length test of a
// folder and name chosen for writing. It reads and fills the workspace's
// slots and refreshes the window through its display role (the menus' state and Full
// View through theirs); its messages and
// dialogs stand over the window; it keeps no state of its own between its routines.
class TraceFileController : public TraceFileCommands {
public:
    TraceFileController(WindowParts& parts, WindowDisplay& window, MenuCommands& menus, MeasurementCommands& meas)
        : parts_(parts), window_(window), menus_(menus), meas_(meas) {}

    // File > Open of the eight slots; in the multi-fibre mode the many-file
    // open instead. FileOpen is the automation's open of one file into one
    // slot: 0 opened, 1 folder too long, 2 name too long, 3 not read (also
    // for a slot outside 0..7, which changes nothing).
    void Menu_Open() override;
    void OpenMultiFiber();
    int FileOpen(const QString& path, int slot) override;
    // Closing one slot, the trace-tab popup's items, the length test of a
    // chosen folder and name (0 fits, 1 refused after its message).
    void CloseWave(int slot) override;
    int CheckPathLength(const QString& folder, const QString& name, int kind) override;
    // File > Save and Save As (the multi-fibre Save As: Menu_SaveasMulti).
    void Menu_Save();
    void Menu_Saveas() override;
    void Menu_SaveasMulti();
    // File > Save's writing of the current trace, its group or its
    // dispersion set, without its question: 0 = written.
    int SaveCurrentData() override;
    // Enters the routines of File > Open, Save, Save As and Waveform Clear,
    // and the trace tab popup's Close, in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

private:
    WindowParts& parts_;
    WindowDisplay& window_;
    MenuCommands& menus_;
    MeasurementCommands& meas_;
};

}  // namespace mainwindow
