// The main window's roles the dispersion views reach it through: the trace
// refreshes, the dialogs' parent, the menus and controls of the layouts, the
// views' flags and overlay, and the window's middle dot and captions.
#pragma once

namespace mainwindow {
class DialogHost;
class DispersionLayoutHost;
class DispersionViewHost;
class TraceDisplay;
class WindowPicture;
}  // namespace mainwindow

namespace dispersion {

struct WindowRoles {
    mainwindow::TraceDisplay& Display;
    mainwindow::DialogHost& Dialogs;
    mainwindow::DispersionLayoutHost& Layout;
    mainwindow::DispersionViewHost& Host;
    mainwindow::WindowPicture& Picture;
};

}  // namespace dispersion
