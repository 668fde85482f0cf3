// What the main window does for the subsystems' dialogs: it is their
// parent, lends the program's printer, and takes the open floating windows
// out of the top layer around a modal window and back. The length test of
// a chosen folder and name is the window's own routine.
#pragma once

#include "mainwindow/core/dialog_host.h"

namespace mainwindow {

class MainForm;

// A base of MainForm; implemented in form_dialog_host.cpp.
class FormDialogHost : public DialogHost {
public:
    void ChildWinNoTopMost() override;
    void ChildWinTopMost() override;
    QWidget* DialogParent() override;
    QPrinter* Printer() override;

private:
    MainForm& Form();
};

}  // namespace mainwindow
