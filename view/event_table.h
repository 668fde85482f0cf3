// The grids under the waveform: the event table (or the mix event table of
// a group), the multi-fibre event list and the two auto-zoom result grids,
// and the selection of an event from a row or from the waveform.
#pragma once

#include <QColor>
#include <QPixmap>
#include <array>
#include <cstdint>

#include "view/core/event_order.h"
#include "view/event_table_env.h"

class QLabel;
class QPixmap;
class QWidget;

namespace platform {
class FlexGrid;
}

namespace view {

// The grids under the waveform: the event table, the two auto-zoom grids
// and the two lines of the current event's comment under them.
class EventGridsPanel {
public:
    // Builds them into `area` at their designed places (twips before the
    // size scaling).
    explicit EventGridsPanel(QWidget* area);
    EventGridsPanel(const EventGridsPanel&) = delete;
    EventGridsPanel& operator=(const EventGridsPanel&) = delete;

    platform::FlexGrid* EventTbl = nullptr;
    platform::FlexGrid* EventZoom = nullptr;
    platform::FlexGrid* ZoomResult = nullptr;
    std::array<QLabel*, 2> ZoomCmtLabel{};
};

// Fills EventTbl: headings, one row per shown event (or shown mix row in
// the Mix Event Table state), pictures, warning colours and the highlight
// of the current event. In multi-fibre mode fills the multi-fibre list.
// The grid must already have shown rows + 1 rows.
void DispEventTable(EventTableEnv& env);

// Fills EventTbl with the multi-fibre event list of the current fibre.
void DispEventTable100(EventTableEnv& env);

// Makes the event of EventTbl.Row current, moves the highlight there and,
// when the event changed, updates the markers and the other windows.
void SelectEventRow(EventTableEnv& env);

// A click on the waveform at a position with a mouse button (1 left,
// 2 right: asks first): selects the event that owns the position.
void SelectEventAtPos(EventTableEnv& env, std::int32_t position, int button);

// Fills EventZoom and ZoomResult for the current event in the Auto Zoom state.
void DispZoomResult(EventTableEnv& env);

// Picture 1..6 (28 x 16 window pixels, black on white) at `ratio` screen
// pixels to a window pixel, in `fore` on `back` (InColors), the same pixmap
// at every call with the same ratio and colours; a null pixmap for any other
// number.
QPixmap EventPicture(int number, double ratio = 1.0, const QColor& back = Qt::white, const QColor& fore = Qt::black);

}  // namespace view
