// Small helpers the event grids share: number and value texts, heading
// alignment, the current-event highlight, keeping a row in view and what a
// fill works on.
#pragma once

#include <QString>
#include <cstdint>

#include "model/model_fwd.h"

namespace platform {
class FlexGrid;
}

namespace view {

struct EventOrderState;
struct EventTableEnv;

namespace cells {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
// Data rows the event table shows at once.
inline constexpr int kVisibleRows = 6;

// n in the format "00": at least two digits, a minus sign in front.
QString Num00(int n);
// " " + text + " ".
QString Padded(const QString& text);
// Heading row 0 of column c centred.
void CentreHeading(platform::FlexGrid& g, int c);
// Columns 1 .. lastCol of row: their backgrounds saved in SelRowBackColors,
// then painted in the selection colour with white text. Column 0 stays.
void HighlightRow(platform::FlexGrid& g, EventOrderState& ev, int row, int lastCol);
// Columns 1 .. lastCol of row get their saved backgrounds back (and, with
// restoreFore, the grid's text colour).
void RestoreRow(platform::FlexGrid& g, const EventOrderState& ev, int row, int lastCol, bool restoreFore);
// Scrolls so that row lies among the six rows shown (grids of more than six rows).
void KeepRowInView(platform::FlexGrid& g, int row);
// Widens column 0 until every number in it, marks included, shows whole as
// the grid draws it (never narrows it); the pixels it added.
int FitNumberColumn(platform::FlexGrid& g);

// What a fill of an event grid works on, taken from its surroundings once.
struct GridFill {
    explicit GridFill(EventTableEnv& env);

    EventTableEnv& env_;
    model::Workspace& ws_;
    EventOrderState& ev_;
    platform::FlexGrid& g_;
    model::TraceRecord& cur_;
    const model::UnitFormatState& units_;
    int lang_;
};

}  // namespace cells
}  // namespace view
