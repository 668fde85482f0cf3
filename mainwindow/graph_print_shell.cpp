// What the printed graphs and the dispersion graph picture read of the
// window: the position bars' and marker strip's pictures, whether a control
// is shown, and a control's font face.
#include <QWidget>

#include "mainwindow/main_form.h"
#include "view/trace_view.h"

namespace mainwindow {

const view::Picture* MainForm::ControlPicture(const QString& name) {
    if (name == QLatin1String("HBar")) return &Trace->Overlay.HBarPic;
    if (name == QLatin1String("VBarA")) return &Trace->Overlay.VBarPic;
    if (name == QLatin1String("PosMarker")) return &Trace->Overlay.PosMarkerPic;
    return nullptr;
}

bool MainForm::ControlShown(const QString& name) {
    const QWidget* w = findChild<QWidget*>(name);
    return w && w->isVisibleTo(this);
}

QString MainForm::ControlFontName(const QString& name) {
    const QWidget* w = findChild<QWidget*>(name);
    return w ? w->font().family() : QString();
}

}  // namespace mainwindow
