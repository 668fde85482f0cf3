// What the main window does for the pictures and printed pages made of it:
// the snapshot of its controls and the language's middle dot. The trace
// view they draw from is the window's own.
#pragma once

#include <QChar>

#include "mainwindow/core/window_picture.h"

namespace mainwindow {

class MainForm;

// A base of MainForm; implemented in window_snapshot.cpp.
class FormWindowPicture : public WindowPicture {
public:
    WindowSnapshot Snapshot() override;
    QChar MidDotChar() override;

private:
    MainForm& Form();
};

}  // namespace mainwindow
