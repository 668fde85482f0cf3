/*
 * Computes the event information window's layout from plain numbers. The visible row count and the
 * row pitch measured at load give the grid height, which in turn gives the window height; the
 * scroll position and current row are worked out separately.
 */
#include "dialogs/core/event_info_window_rules.h"

#include "model/rounding.h"
#include "platform/conversions.h"

namespace dialogs {

int EventWinVisibleRows(int shownEvents) { return shownEvents >= 6 ? 7 : shownEvents + 1; }

EventWinColumns EventWinColumnWidths(int rows, double sizeFactorX, int sizeMode) {
    EventWinColumns c;
    c.Width[0] = model::RoundToInt32(360 * sizeFactorX);
    c.Width[1] = model::RoundToInt32(1100 * sizeFactorX);
    // The comment column takes the room of the scroll bar while none is needed.
    c.Width[2] = model::RoundToInt32(7485 * sizeFactorX + (rows > 7 ? 0 : 240));
    if (sizeMode == 1) {
        c.Width[2] += 60;
    } else if (sizeMode == 2) {
        c.GridExtraPixels = 5;
        c.Width[2] += 230;
    }
    return c;
}

int EventWinGridHeight(int lineWidth, int visibleRows, const EventWinGeomValues& geom) {
    return 2 * lineWidth + visibleRows * geom[0];
}

double EventWinHeightTwips(const EventWinGeomValues& geom, int gridHeightPixels) {
    // Only the difference in client height is converted, which keeps the frame's share of the
    // outer height: a client of 150 pixels over a grid of 120 shrinks the window by 30 pixels'
    // worth of twips.
    return geom[1] - (geom[2] - gridHeightPixels) * platform::kTwipsPerPixel;
}

int EventWinTopRow(int r, int rows, int top) {
    if (rows <= 7) return top;
    // Row r becomes the last of the six in view: with top 1, row 7 moves top to 2.
    if (r >= top + 6) return r - 5;
    if (r < top) return r;
    return top;
}

int EventWinCurrentRow(int curEvent, const std::array<std::int16_t, 100>& eventDispNo) {
    if (curEvent < 1 || curEvent > static_cast<int>(eventDispNo.size())) return 0;
    return eventDispNo[static_cast<std::size_t>(curEvent - 1)];
}

}  // namespace dialogs
