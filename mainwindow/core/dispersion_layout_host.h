// The role of the main window toward the dispersion views' layouts: the
// menu items and controls they show, hide and place.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>

#include "mainwindow/core/menu_table.h"

namespace mainwindow {

class DispersionLayoutHost {
public:
    virtual ~DispersionLayoutHost() = default;
    // The mouse moved over the dispersion graph's frame.
    virtual void FrmGraph_MouseMove() = 0;

    // A menu item by its array and index: shown or hidden, enabled or not,
    // and whether it is enabled. An index outside the array is passed over.
    virtual void SetMenuItemVisible(MenuArray menu, int index, bool visible) = 0;
    virtual void SetMenuItemEnabled(MenuArray menu, int index, bool enabled) = 0;
    virtual bool MenuItemEnabled(MenuArray menu, int index) = 0;
    // A control of the main window by its object name ("EventTbl",
    // "MarkerLine(0)"), shown or hidden; a name it does not have is passed
    // over.
    virtual void SetControlVisible(const QString& name, bool visible) = 0;
    // The marker frame shown or hidden; placed where the fibre-end view has
    // it (at the result panel) or the graph view (its bottom on the scale
    // caption's). Then the scale buttons' states.
    virtual void PlaceDispersionMarkerFrame(bool graphView, bool visible) = 0;
    virtual void SetScaleButtonState() = 0;
    // The scale and shift frame lengthened to hold its vertical offset row,
    // which is shown (nothing when it holds it already).
    virtual void ShowScaleOffsetRow() = 0;
    // A control's rectangle in the window's coordinates, by its object name;
    // a null rectangle for a name the window does not have.
    virtual QRect ControlRect(const QString& name) = 0;
    // The set's file name line: its title's and the name's top-left corners
    // at these points of the window.
    virtual void PlaceDispersionFileName(QPoint title, QPoint name) = 0;
    // The waveform picture's pointer back to the default one; the IOR labels
    // of the parameter panel to the custom pointer of the settings.
    virtual void SetWavePointerDefault() = 0;
    virtual void SetIorLabelsCustomPointer() = 0;
};

}  // namespace mainwindow
