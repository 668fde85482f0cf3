// The role of the main window toward the multi-fibre sets: the refreshes
// when a set is read or another fibre chosen, the fibre list Files100,
// what the engine reads and checks of the view's event order, and the loss
// method label's clicks. The panel limit and its item are the file sets'
// own; the user's pick in Files100 reaches them through their link.
#pragma once

#include <QString>

#include "view/core/event_order.h"
#include "view/core/markers.h"

namespace mainwindow {

class MultiFiberView {
public:
    virtual ~MultiFiberView() = default;
    // The window's refresh after the multi-fibre engine made another fibre
    // current (`previous` was current before): the parameter panel, the
    // scales from the current trace, the caption, the redraw of the previous
    // and the current fibre with the back buffer copied onto the waveform,
    // the full waveform window's redraw request, the marker offset reset and
    // the screen.
    virtual void ShowSwitchedFiber(int previous) = 0;
    // The "No Wave Data" label hidden once a set is read.
    virtual void HideNoWaveLabel() = 0;
    // The refresh of a batch-printed trace shown in the window's current
    // display (start, scales, vertical offset): ranges, unit format,
    // parameters, waveform, the event list and markers in the event-table
    // views, the marker offset and the screen.
    virtual void ScreenDisplay() = 0;
    // The fibre list Files100: emptied, a name added, an item selected by
    // code with the list's Tag set to `tag` meanwhile (its Click then does
    // nothing).
    virtual void Files100Clear() = 0;
    virtual void Files100AddItem(const QString& name) = 0;
    virtual void Files100Select(int index, const QString& tag) = 0;
    // The view's event order (shown range and rows, the marker range flag).
    virtual const view::EventOrderState& EventOrder() const = 0;
    // No event row shown until the new set is searched.
    virtual void ClearEventDispRange() = 0;
    // Checks the working record's markers against its points (the marker
    // range flag); true when every marker lies inside.
    virtual bool CheckMarkerRange() = 0;
    // The markers' state: the sides of a placed pattern without room to
    // measure on.
    virtual const view::MarkerState& MarkerPlacement() const = 0;
    // The distance the waveform shows across (the view's width, its centre
    // is the vertical adjust's position in the event views).
    virtual double ViewDistWidth() const = 0;
    // The spacing of the view's grid, which the markers stand on.
    virtual double ViewSnapDist() const = 0;
    // Makes `row` (1-based) the current row of the event table, as a click
    // there would, and selects its event.
    virtual void ShowEventRow(int row) = 0;
    // The loss method switch of the manual measurement, and whether a click
    // (false) or double click (true) opens a label's dialog.
    virtual void ToggleLsa2Pa() = 0;
    virtual bool ShortCutMatches(bool doubleClick) const = 0;
};

}  // namespace mainwindow
