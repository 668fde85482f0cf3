// File > Save and Save As of the window's current trace, its group or its
// dispersion set, and the length test of a folder and name chosen for
// writing.
#pragma once

#include <QString>

#include "mainwindow/topic_roles.h"

namespace mainwindow {

struct WindowContext;

// Saves the window's traces: File > Save and Save As of the current trace,
// its group or its dispersion set (in the multi-fibre mode the fibre set),
// and the length test of a folder and name chosen for writing. It reads the
// workspace's slots and writes through the file library and the subsystems'
// links; its messages and dialogs stand over the window; it keeps no state
// of its own between its routines.
class TraceSaving : public SaveCommands {
public:
    explicit TraceSaving(WindowContext& ctx) : ctx_(ctx) {}

    // File > Save and Save As (the multi-fibre Save As: Menu_SaveasMulti).
    void Menu_Save();
    bool Menu_Saveas() override;
    bool Menu_SaveasMulti();
    // File > Save's writing of the current trace, its group or its
    // dispersion set, without its question: 0 = written.
    int SaveCurrentData() override;
    // The length test of a chosen folder and name (0 fits, 1 refused after
    // its message).
    int CheckPathLength(const QString& folder, const QString& name, int kind) override;
    // Enters File > Save and Save As in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

private:
    QString ChangedFileNames() const;
    void TakeWorkIdentity(int cur);

    WindowContext& ctx_;
};

}  // namespace mainwindow
