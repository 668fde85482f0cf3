// The event information window's arithmetic: its rows and column widths,
// the grid and window heights, and which rows scroll into view. Plain
// numbers; the window applies them.
#pragma once

#include <array>
#include <cstdint>

#include "dialogs/core/event_info_window_geom.h"

namespace dialogs {

// Rows the window shows: the header and the shown events, at most 6 events.
int EventWinVisibleRows(int shownEvents);

// Column widths in twips for a grid of `rows` rows (header included), and
// the pixels the grid itself grows by (size mode 2 only).
struct EventWinColumns {
    std::array<std::int32_t, 3> Width{};
    int GridExtraPixels = 0;
};
EventWinColumns EventWinColumnWidths(int rows, double sizeFactorX, int sizeMode);

// The grid's height in pixels: its two outer lines and the visible rows.
int EventWinGridHeight(int lineWidth, int visibleRows, const EventWinGeomValues& geom);
// The window's outer height in twips that ends its client area at the
// grid's bottom edge.
double EventWinHeightTwips(const EventWinGeomValues& geom, int gridHeightPixels);

// The first visible scrolling row after row r is made current, with `top`
// the first visible row now; rows counts the header. Unchanged while r is
// among the six event rows in view or the grid has no more than 6 events.
int EventWinTopRow(int r, int rows, int top);

// The grid row (1-based) of the current event (1-based, 0 none): its shown
// number, 0 when it is not a shown event.
int EventWinCurrentRow(int curEvent, const std::array<std::int16_t, 100>& eventDispNo);

}  // namespace dialogs
