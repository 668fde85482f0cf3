// Three events of the current trace shown in the view in file order: at
// 12000 (x 40 of the pictures' view), 20000 (x 200) and 40000 (right of the
// view), numbered 1 to 3.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/trace_record.h"
#include "view/core/event_order.h"

namespace testsupport {

inline void PlaceThreeEvents(model::TraceRecord& r, view::EventOrderState& events) {
    r.EventCount = 3;
    const std::int32_t pos[] = {12000, 20000, 40000};
    for (int i = 0; i < 3; ++i) {
        r.Events[i].Position[0] = pos[i];
        events.EventDispOrder[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
        events.EventDispNo[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
    }
    events.EventDispRange = {0, 3};
}

}  // namespace testsupport
