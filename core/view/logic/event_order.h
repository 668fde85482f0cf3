// The display order of the current trace's events and the mix event table,
// as far as the view geometry reads them: whether events are shown and the
// mix row that holds the current event. The event list builder fills it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/trace_record.h"

namespace model {
class Workspace;
}

namespace view {

struct EventOrderState {
    // (0) events hidden at or before the zero offset, (1) events shown.
    std::array<std::int16_t, 2> EventDispRange{};
    // Rows of the mix event table shown; 0 when it is empty.
    std::int16_t MixDispCount = 0;
    // The mix event table, one event a row, and the slot of the trace each
    // row comes from, in the data library's row order.
    std::vector<model::EventEntry> MixEvents;
    std::vector<std::int16_t> MixTrace;
};

// Mix row number (1-based) of the eventNo-th row that belongs to the current
// slot CurWave(0); rows + 1 when there is none.
int GetMixRow(const model::Workspace& ws, const EventOrderState& ev, int eventNo);

}  // namespace view
