/*
 * Works out the T.Loss of one event from the cumulative and splice losses of its record. One
 * overload holds the rule and takes the start choice, connection bits and shown range as plain
 * arguments; the other picks these from the settings and the view state and passes them on. Reads
 * of the losses go through one checker that notes a missing value, so the arithmetic runs through
 * and the result is judged once at the end.
 */
#include "view/core/total_loss.h"

#include <limits>

#include "model/settings_block.h"
#include "model/workspace.h"
#include "view/core/event_order.h"
#include "view/core/view_refs.h"

namespace view {

using model::kNoValue;

std::int32_t CalcTLoss(const model::EventEntry* events, int index, std::int16_t tLossStart,
                       std::int16_t tLossConnection, int first, int count) {
    const int i = index;
    const int s = first;
    if (events == nullptr || i < 0 || i >= model::kMaxEvents) return kNoValue;
    const bool front = tLossStart != 0 && (tLossConnection & 1) != 0;
    const bool back = (tLossConnection & 2) != 0;

    if (i < s - 1) return kNoValue;
    if (back && i == s + count - 1) return kNoValue;

    // Reads of the rule; any missing value makes the result missing.
    bool missing = false;
    // The sums are 64-bit because a missing value enters them as 2147483647 before the flag is
    // tested.
    auto read = [&](int k, bool splice) -> std::int64_t {
        if (k < 0 || k >= model::kMaxEvents) {
            missing = true;
            return 0;
        }
        const std::int32_t v = splice ? events[k].SpliceLoss : events[k].CumLoss;
        if (v == kNoValue) missing = true;
        return v;
    };
    auto cum = [&](int k) { return read(k, false); };
    auto spl = [&](int k) { return read(k, true); };

    std::int64_t result = 0;
    if (tLossStart == 2) {
        if (i == s) {
            result = cum(s);
        } else {
            if (i - 1 < 0) return kNoValue;
            result = cum(i) - cum(i - 1);
            if (!(front && i > s)) result -= spl(i - 1);
        }
    } else if (tLossStart == 1) {
        if (i == s) return kNoValue;
        // With first 2, index 5, CumLoss 1000 and 3500 there, and SpliceLoss 200 at the first
        // event, this is 2500; leaving out the front connection makes it 2300.
        result = cum(i) - cum(s);
        if (!front) result -= spl(s);
    } else {
        result = cum(i);
    }
    if (back) result += spl(i);

    if (missing || result >= kNoValue || result < std::numeric_limits<std::int32_t>::min()) return kNoValue;
    return static_cast<std::int32_t>(result);
}

std::int32_t CalcTLoss(const model::Workspace& ws, const EventOrderState& ev, const model::SettingsBlock& settings,
                       const model::EventEntry* events, int index) {
    const bool mix = detail::CurMeasMode(ws) == model::StepMixTable;
    const int first = mix ? ev.MixDispStart : ev.EventDispRange[0];
    const int count = mix ? ev.MixDispCount : ev.EventDispRange[1];
    return CalcTLoss(events, index, settings.TLossStart, settings.TLossConnection, first, count);
}

}  // namespace view
