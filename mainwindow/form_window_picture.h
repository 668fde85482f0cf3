// What the main window does for the pictures and printed pages made of it:
// its controls' captions, the graph and line controls, the event table and
// the language's middle dot. The trace view they draw from is the window's
// own.
#pragma once

#include <QChar>

#include "mainwindow/core/window_picture.h"

namespace mainwindow {

class MainForm;

// A base of MainForm; implemented in window_snapshot.cpp.
class FormWindowPicture : public WindowPicture {
public:
    std::unique_ptr<WindowCaptions> Captions() override;
    GraphControls Graph() override;
    WaveLines Lines() override;
    std::vector<QStringList> EventTable() override;
    QChar MidDotChar() override;

private:
    MainForm& Form();
};

}  // namespace mainwindow
