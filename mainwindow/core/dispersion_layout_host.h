// The role of the main window toward the dispersion views' layouts: the
// menu items and controls they show, hide and place.
#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>

#include "mainwindow/core/menu_table.h"

namespace mainwindow {

// The groups of the window's controls the dispersion layouts show or hide.
enum class LayoutControls {
    // The title line, the parameter and scale frames and the marker strip.
    TraceHeader,
    // The position readout under the waveform and its title.
    PositionReadout,
    // The position bars, the zoom buttons and the spins of the trace view.
    ZoomAndBars,
    // The trace view's own controls neither dispersion view shows: the
    // marker and zero lines, the event and result tables, the zoom results,
    // the manual result tabs and their commands, the fibre list.
    TraceViewOnly,
};

// The controls whose places the dispersion layouts place the file name line by.
enum class LayoutAnchor {
    FiberListTitle,  // the fibre list's title (hidden in the fibre-end view)
    HBar,            // the horizontal position bar
    FileNameTitle,   // the file name line's title
    RefWavelength,   // the graph view's reference wavelength selector
    FormulaTitle,    // the graph view's formula title
    FormulaList,     // the graph view's formula selector
};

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
    // A group of the window's controls shown or hidden.
    virtual void SetControlsVisible(LayoutControls group, bool visible) = 0;
    // The marker frame shown or hidden; placed where the fibre-end view has
    // it (at the result panel) or the graph view (its bottom on the scale
    // caption's). Then the scale buttons' states.
    virtual void PlaceDispersionMarkerFrame(bool graphView, bool visible) = 0;
    virtual void SetScaleButtonState() = 0;
    // The scale and shift frame lengthened to hold its vertical offset row,
    // which is shown (nothing when it holds it already).
    virtual void ShowScaleOffsetRow() = 0;
    // An anchor control's rectangle in the window's coordinates.
    virtual QRect AnchorRect(LayoutAnchor anchor) = 0;
    // The set's file name line: its title's and the name's top-left corners
    // at these points of the window.
    virtual void PlaceDispersionFileName(QPoint title, QPoint name) = 0;
    // The waveform picture's pointer back to the default one; the IOR labels
    // of the parameter panel to the custom pointer of the settings.
    virtual void SetWavePointerDefault() = 0;
    virtual void SetIorLabelsCustomPointer() = 0;
};

}  // namespace mainwindow
