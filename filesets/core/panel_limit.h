// The panel limit of the multi-fibre list: one result of every fibre judged
// against a lower and an upper limit, the list of the fibres outside (or
// within) it, its text, and the entry rules of the two limit dialogs (the
// panel limit's and the per-event limits of the settings).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "model/model_fwd.h"

namespace filesets {

// Item: 0 Loss, 1 Fiber Loss, 2 Splice Loss, 3 T.R.Loss. Type: bit 0 the
// lower limit is on, bit 1 the upper one. Limits in 0.001 dB.
struct PanelLimit {
    std::int16_t Item = 0;
    std::int16_t Type = 0;
    std::int32_t Lower = 0;
    std::int32_t Upper = 0;
};

// The fibre's value the item judges; 2147483647 for none (also for an
// unknown item).
std::int32_t JudgedValue(const model::TraceRecord& fiber, int item);

// Within the limit: strictly between the limits that are on. A fibre without
// a value is never within.
bool WithinLimit(std::int32_t value, const PanelLimit& limit);

// One fibre of the out-of-limit file list.
struct ErrorFileEntry {
    std::int32_t Value = 0;
    int Fiber = 0;
};
// The fibres outside the limit (out) or within it, smallest value first
// (equal values in fibre order, no value last). With a limit set, every
// fibre's LimitFlag becomes -1 outside and 0 within; with none, no fibre is
// outside and every fibre is within.
std::vector<ErrorFileEntry> CollectErrorFiles(model::Workspace& ws, const PanelLimit& limit, bool out);

// The item's name on the panel ("Loss", "F.Loss", ...; empty for another).
QString LimitItemName(int item, int langOffset);
// The limit as the panel shows it: "No Limit", "lower < item", "item <
// upper" or "lower < item < upper", the values in the level format.
QString LimitText(const PanelLimit& limit, const model::UnitFormatState& units, int langOffset);

// A limit value in dB as the limit boxes show it.
QString LimitValueText(std::int32_t value);

// What the panel limit's dialog holds at OK. Option: the item option chosen
// (0 Loss, 1 Fiber Loss, 2 T.R.Loss; -1 while the options are hidden).
struct LimitEntry {
    QString Lower;
    QString Upper;
    bool LowerOn = false;
    bool UpperOn = false;
    int Option = -1;
};
struct LimitEntryResult {
    bool Accepted = false;  // false: out of range, the dialog stays open
    PanelLimit Limit;
};
// A limit that is on must lie within +-100 dB; one that is off is kept up to
// +-1000 dB. Both on and reversed: stored swapped.
LimitEntryResult LimitDlgOk(const LimitEntry& entry, const PanelLimit& current);

// The eight per-event limit boxes and their check boxes (index i belongs to
// Limit100(i) and bit i of LimitOn), and "Apply for Fiber End Event".
struct EventLimitEntry {
    std::array<QString, 8> Values;
    std::array<bool, 8> Checks{};
    bool FiberEnd = false;
};
// The boxes as the dialog loads them from the settings.
EventLimitEntry LoadEventLimits(const model::SettingsBlock& ini);
// OK: an empty box becomes "0" and its limit off (the entry shows it so);
// values are limited to +-1000 dB.
void StoreEventLimits(EventLimitEntry& entry, model::SettingsBlock& ini);

}  // namespace filesets
