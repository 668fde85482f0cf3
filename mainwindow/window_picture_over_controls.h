// What the main window does for the pictures and printed pages made of it:
// its controls' captions, the graph and line controls, the event table and
// the language's middle dot; and a control's caption, rectangle and line
// state by its name. The trace view they draw from is the window's own.
#pragma once

#include <QChar>
#include <QRect>
#include <QString>

#include "mainwindow/core/window_picture.h"

namespace mainwindow {

struct WindowContext;
class LatePanelHosts;

// The window's picture over its controls, found by name; the late panels are
// built first, so every control name is there.
class WindowPictureOverControls : public WindowPicture {
public:
    WindowPictureOverControls(WindowContext& ctx, LatePanelHosts& late) : ctx_(ctx), late_(late) {}
    std::unique_ptr<WindowCaptions> Captions() override;
    GraphControls Graph() override;
    WaveLines Lines() override;
    std::vector<QStringList> EventTable() override;
    QChar MidDotChar() override;

    // A control's rectangle in the window's coordinates by its object name
    // (a null rectangle for a name it does not have) and the text it shows
    // (see WindowCaptions).
    QRect ControlRect(const QString& name);
    QString ControlCaption(const QString& name);

private:
    WindowContext& ctx_;
    LatePanelHosts& late_;
};

}  // namespace mainwindow
