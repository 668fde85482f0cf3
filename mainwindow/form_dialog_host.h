// What the main window does for the subsystems' dialogs: it is their
// parent, lends the program's printer, and takes the open floating windows
// out of the top layer around a modal window and back. The length test of
// a chosen folder and name is the trace files' routine.
#pragma once

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/dialog_host.h"

namespace mainwindow {

struct WindowParts;

// A part of MainForm over its parts; implemented in form_dialog_host.cpp.
class FormDialogHost : public DialogHost {
public:
    FormDialogHost(WindowParts& parts, TraceFileCommands& files) : parts_(parts), files_(files) {}
    void ChildWinNoTopMost() override;
    void ChildWinTopMost() override;
    QWidget* DialogParent() override;
    QPrinter* Printer() override;
    int CheckPathLength(const QString& folder, const QString& name, int kind) override {
        return files_.CheckPathLength(folder, name, kind);
    }

private:
    WindowParts& parts_;
    TraceFileCommands& files_;
};

}  // namespace mainwindow
