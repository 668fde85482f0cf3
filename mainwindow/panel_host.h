// A frame the main window reserves for a subsystem's panel: a plain widget at
// the panel's designed place (twips), hidden at first. Whenever a control
// placed in it is shown, hidden or taken out, the host is shown exactly while
// one of its controls is not hidden, so that a host never covers the
// window's own controls with nothing to show.
#pragma once

#include <QString>

class QWidget;

namespace mainwindow {

QWidget* MakePanelHost(QWidget* parent, const QString& name, int left, int top, int width, int height);

}  // namespace mainwindow
