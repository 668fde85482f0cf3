// The role of the main window as the owner of a subsystem's dialogs: their
// parent, the program's printer, and the floating windows that step out of
// the top layer while a modal window is up (the floating windows' registry
// itself is handed to the subsystem that fills it when it is made).
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace mainwindow {

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // The pair that takes the open floating windows out of the top layer
    // around a modal window and back.
    virtual void ChildWinNoTopMost() = 0;
    virtual void ChildWinTopMost() = 0;
    // The parent of the subsystems' dialogs, and the program's printer.
    virtual QWidget* DialogParent() = 0;
    virtual QPrinter* Printer() = 0;
    // The record's folder (255 bytes) and name (47 bytes) limits for a file
    // of the kind: 0 it fits; 1 it does not (8109 or 8110 was shown).
    virtual int CheckPathLength(const QString& folder, const QString& name, int kind) = 0;
};

}  // namespace mainwindow
