// The event-type dialog's rule without a window: the type it proposes for
// the event being added, moved or re-typed, and whether it offers Group Event.
#pragma once

#include <cstdint>

#include "model/trace_record.h"

namespace dialogs {

// The event-type dialog's proposal and its Group Event offer. shownEvents is
// EventDispRange(1). The proposal keeps `previous` where it proposes nothing.
struct EventTypeProposal {
    std::int16_t Choice = 0;
    bool GroupEnabled = true;
};
EventTypeProposal ProposeEventType(const model::TraceRecord& r, std::int16_t shownEvents, std::int16_t previous);

}  // namespace dialogs
