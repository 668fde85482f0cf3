// What the main window does for the dispersion views' layouts: menu items
// by array and index, groups of controls shown or hidden, the marker frame,
// the scale and shift frame, the set's file name line and the pointers.
// The graph frame's mouse is the pointer's routine.
#pragma once

#include <QPoint>
#include <QRect>

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/dispersion_layout_host.h"

namespace mainwindow {

struct WindowParts;
class WindowRoutines;

// A part of MainForm over its parts, its controls by name and the pointer's
// routines; implemented in form_dispersion_layout_host.cpp.
class FormDispersionLayoutHost : public DispersionLayoutHost {
public:
    FormDispersionLayoutHost(WindowParts& parts, WindowRoutines& window, PointerCommands& pointer)
        : parts_(parts), window_(window), pointer_(pointer) {}
    void FrmGraph_MouseMove() override { pointer_.FrmGraph_MouseMove(); }
    void SetMenuItemVisible(MenuArray menu, int index, bool visible) override;
    void SetMenuItemEnabled(MenuArray menu, int index, bool enabled) override;
    bool MenuItemEnabled(MenuArray menu, int index) override;
    void SetControlsVisible(LayoutControls group, bool visible) override;
    void PlaceDispersionMarkerFrame(bool graphView, bool visible) override;
    void SetScaleButtonState() override;
    void ShowScaleOffsetRow() override;
    QRect AnchorRect(LayoutAnchor anchor) override;
    void PlaceDispersionFileName(QPoint title, QPoint name) override;
    void SetWavePointerDefault() override;
    void SetIorLabelsCustomPointer() override;

private:
    WindowParts& parts_;
    WindowRoutines& window_;
    PointerCommands& pointer_;
};

}  // namespace mainwindow
