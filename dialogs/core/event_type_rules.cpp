/*
 * Proposes an event type from the pending edit and the current event's flags, then tests whether a
 * group is possible there. The group test runs second because it can withdraw a proposal of type
 * 3.
 */
#include "dialogs/core/event_type_rules.h"

#include <algorithm>

namespace dialogs {

EventTypeProposal ProposeEventType(const model::TraceRecord& r, std::int16_t shownEvents, std::int16_t previous) {
    EventTypeProposal p;
    p.Choice = previous;
    const bool hasCurrent = r.CurEvent >= 1 && r.CurEvent <= model::kMaxEvents;
    if (r.EditOp == 0) {
        p.Choice = 0;
    } else if ((r.EditOp == 2 || r.EditOp == 3) && hasCurrent) {
        const model::EventEntry& e = r.Events[r.CurEvent - 1];
        // The ghost flag is tested before the group flag, so an event carrying both is proposed as
        // 4. EventType counts only when neither applies.
        if (e.GhostFlag == 1) {
            p.Choice = 4;
        } else if (e.GroupFlag != 0) {
            p.Choice = 3;
        } else {
            switch (e.EventType) {
            case 0: p.Choice = 1; break;
            case 1:
            case 2:
            case 3: p.Choice = 0; break;
            case 4: p.Choice = 2; break;
            default: break;
            }
        }
    }
    if (r.EditOp != 0) {
        bool allowed = false;
        if (hasCurrent && r.CurEvent != shownEvents) {
            const model::EventEntry& cur = r.Events[r.CurEvent - 1];
            const std::int32_t from = cur.Position[0];
            const std::int32_t to = cur.Position[3];
            const int n = std::min<int>(shownEvents, model::kMaxEvents);
            for (int i = 0; i < n && !allowed; ++i) {
                // The event's own start would satisfy the range test and allow a group with no
                // second event in it.
                if (i == r.CurEvent - 1) continue;
                const std::int32_t pos = r.Events[i].Position[0];
                // One other start within the span, both ends included, is enough: a span of 100 to
                // 180 accepts a start at 180 but not at 181.
                allowed = pos >= from && pos <= to;
            }
        }
        p.GroupEnabled = allowed;
        if (!allowed && p.Choice == 3) p.Choice = 0;
    }
    return p;
}

}  // namespace dialogs
