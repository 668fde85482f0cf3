// What the main window does for the subsystems' dialogs: it is their
// parent, lends the program's printer, and takes the open floating windows
// out of the top layer around a modal window and back. The length test of
// a chosen folder and name is the trace files' routine.
#pragma once

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/dialog_host.h"

namespace mainwindow {

struct WindowContext;

// The dialogs' host over the window's context and the trace files' saving.
class DialogHostOverWindow : public DialogHost {
public:
    DialogHostOverWindow(WindowContext& ctx, SaveCommands& saving) : ctx_(ctx), saving_(saving) {}
    void ChildWinNoTopMost() override;
    void ChildWinTopMost() override;
    QWidget* DialogParent() override;
    QPrinter* Printer() override;
    int CheckPathLength(const QString& folder, const QString& name, int kind) override {
        return saving_.CheckPathLength(folder, name, kind);
    }

private:
    WindowContext& ctx_;
    SaveCommands& saving_;
};

}  // namespace mainwindow
