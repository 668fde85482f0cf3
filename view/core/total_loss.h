// The T.Loss value of one event: the one rule the event tables, the text
// output, the reports and the multi-fibre re-search share.
#pragma once

#include <cstdint>

#include "model/trace_record.h"

namespace model {
class Workspace;
struct SettingsBlock;
}  // namespace model

namespace view {

struct EventOrderState;

// T.Loss of event `index` (0-based) of `events` (the 99 events of one
// record) in 0.001 dB, 2147483647 when it has no value. tLossStart: 0 from
// 0, 1 from the first shown event, 2 each event; tLossConnection bit 1 the
// front-end connection loss (counted only when tLossStart is not 0), bit 2
// the back-end one. first and count are the index of the first shown event
// and the number of shown events.
std::int32_t CalcTLoss(const model::EventEntry* events, int index, std::int16_t tLossStart,
                       std::int16_t tLossConnection, int first, int count);

// The same with the settings' T.Loss rule and the shown range of the state
// in force: the mix rows shown in the Mix Event Table state, else the
// events shown. `events` may belong to another trace than the current one.
std::int32_t CalcTLoss(const model::Workspace& ws, const EventOrderState& ev, const model::SettingsBlock& settings,
                       const model::EventEntry* events, int index);

}  // namespace view
