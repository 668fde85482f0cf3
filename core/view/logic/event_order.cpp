/*
 * Finds which mix table row holds the current slot's n-th event.
 */
#include "core/view/logic/event_order.h"

#include "core/model/workspace.h"

namespace view {

int GetMixRow(const model::Workspace& ws, const EventOrderState& ev, int eventNo) {
    const int rows = static_cast<int>(ev.MixTrace.size());
    int seen = 0;
    for (int k = 0; k < rows; ++k) {
        if (ev.MixTrace[static_cast<std::size_t>(k)] != ws.SelState.CurWave[0]) continue;
        // With slots 2, 5, 2 and current slot 2, eventNo 2 returns row 3.
        if (++seen == eventNo) return k + 1;
    }
    return rows + 1;
}

}  // namespace view
