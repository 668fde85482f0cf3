// What the main window does for the dispersion views' layouts: menu items
// by array and index, groups of controls shown or hidden, the marker frame,
// the scale and shift frame, the set's file name line and the pointers.
// The graph frame's mouse is the window's own routine.
#pragma once

#include <QPoint>
#include <QRect>

#include "mainwindow/core/dispersion_layout_host.h"

namespace mainwindow {

class MainForm;

// A base of MainForm; implemented in form_dispersion_layout_host.cpp.
class FormDispersionLayoutHost : public DispersionLayoutHost {
public:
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
    MainForm& Form();
};

}  // namespace mainwindow
