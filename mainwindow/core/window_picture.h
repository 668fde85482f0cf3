// The role of the main window toward the pictures and printed pages made
// of it: what its controls show.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

#include "mainwindow/core/window_parts.h"

namespace view {
struct Picture;
}  // namespace view

namespace mainwindow {

class WindowPicture {
public:
    virtual ~WindowPicture() = default;
    // A line control over the waveform by name ("MarkerLine(0)" to
    // "MarkerLine(5)", "ZeroLine"); a name it does not have reads hidden.
    virtual LineControlState LineControl(const QString& name) = 0;
    // The text a label, button or grid cell of the window shows, by object
    // name ("Wavelength", "MarkPosition(1)"), or with ".Tag" the Tag text a
    // control carries; empty for a name it does not have.
    virtual QString ControlCaption(const QString& name) = 0;

    // ---- Graphs on the printed page and the dispersion graph picture ----
    // The picture a control shows as the window draws it ("HBar", "VBarA",
    // "PosMarker"); nullptr for a name without one.
    virtual const view::Picture* ControlPicture(const QString& name) = 0;
    // Whether a control is shown (not hidden), by object name.
    virtual bool ControlShown(const QString& name) = 0;
    // The font face of a control by object name; empty for a name it does not have.
    virtual QString ControlFontName(const QString& name) = 0;
    // MidDot(0): the language's middle dot.
    virtual QChar MidDotChar() = 0;
};

}  // namespace mainwindow
