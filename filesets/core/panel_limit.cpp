/*
 * Judges one result of each fibre against the panel limit, collects the fibres inside or outside
 * it, and converts typed limits to stored ones and back. Limits are stored as integers in 0.001 dB
 * and typed in dB. LimitDlgOk produces the PanelLimit that CollectErrorFiles and LimitText then
 * use. The per-event limits are separate: they are loaded from the settings block and stored back
 * there, with their switches packed into the bits of LimitOn.
 */
#include "filesets/core/panel_limit.h"

#include <algorithm>

#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"

namespace filesets {

namespace {

// The range of a limit that is on, and the bounds any typed limit is held
// to, in 0.001 dB.
constexpr double kOnRange = 100000.0;
constexpr double kKeptRange = 1000000.0;

// A typed limit in 0.001 dB, computed in double so that no entry overflows.
double Typed(const QString& text) { return text.isEmpty() ? 0.0 : 1000.0 * model::ValDecimalComma(text); }

}  // namespace

std::int32_t JudgedValue(const model::TraceRecord& fiber, int item) {
    switch (item) {
    case 0: return fiber.LossResult.Loss;
    case 1: return fiber.LossResult.LossPerDist;
    case 2: return fiber.SpliceResult.SpliceLoss;
    case 3: return fiber.LossResult.TORL;
    default: return model::kNoValue;
    }
}

bool WithinLimit(std::int32_t value, const PanelLimit& limit) {
    // Tested first because the missing-value marker, 2147483647, would otherwise pass a lower
    // limit.
    if (value == model::kNoValue) return false;
    switch (limit.Type) {
    case 1: return value > limit.Lower;
    case 2: return value < limit.Upper;
    case 3: return limit.Lower < value && value < limit.Upper;
    default: return false;
    }
}

std::vector<ErrorFileEntry> CollectErrorFiles(model::Workspace& ws, const PanelLimit& limit, bool out) {
    std::vector<ErrorFileEntry> entries;
    if (limit.Item < 0 || limit.Item > 3 || limit.Type < 0 || limit.Type > 3) return entries;
    // Bounded by both counts, so the loop stays within the smaller one.
    const int fibers = std::min<int>(ws.FiberNum, ws.FiberCount());
    for (int i = 0; i < fibers; ++i) {
        model::TraceRecord& f = ws.FiberWaveRec(i);
        const std::int32_t v = JudgedValue(f, limit.Item);
        // Without a limit, every fibre counts as within, and LimitFlag keeps its earlier value.
        bool collected = !out;
        if (limit.Type != 0) {
            const bool within = WithinLimit(v, limit);
            f.LimitFlag = within ? 0 : -1;
            // Takes the fibres outside when out is true and those within when it is false.
            collected = out != within;
        }
        if (collected) entries.push_back({v, i});
    }
    // The missing-value marker is the largest 32-bit number, so fibres without a value sort to the
    // end; the stable sort keeps equal values in fibre order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ErrorFileEntry& a, const ErrorFileEntry& b) { return a.Value < b.Value; });
    return entries;
}

QString LimitItemName(int item, int langOffset) {
    switch (item) {
    case 0: return platform::ResString(langOffset, 4351);
    case 1: return platform::ResString(langOffset, 4411);
    case 2: return platform::ResString(langOffset, 4413);
    case 3: return platform::ResString(langOffset, 4449);
    default: return {};
    }
}

QString LimitText(const PanelLimit& limit, const model::UnitFormatState& units, int langOffset) {
    const QString name = LimitItemName(limit.Item, langOffset);
    const QString less = QStringLiteral(" < ");
    switch (limit.Type) {
    case 1: return model::FormatDb(units, limit.Lower) + less + name;
    case 2: return name + less + model::FormatDb(units, limit.Upper);
    case 3: return model::FormatDb(units, limit.Lower) + less + name + less + model::FormatDb(units, limit.Upper);
    default: return platform::ResString(langOffset, 4414);
    }
}

QString LimitValueText(std::int32_t value) { return model::GeneralNumberText(value / 1000.0); }

LimitEntryResult LimitDlgOk(const LimitEntry& entry, const PanelLimit& current) {
    double a = Typed(entry.Lower);
    double b = Typed(entry.Upper);
    auto outOfRange = [](double v) { return v > kOnRange || v < -kOnRange; };
    // Tested before the clamping below, so a limit that is on is refused rather than cut. One that
    // is off passes: 250 dB is kept, 1500 dB becomes 1000 dB.
    if ((entry.UpperOn && outOfRange(b)) || (entry.LowerOn && outOfRange(a))) return {false, current};
    a = std::clamp(a, -kKeptRange, kKeptRange);
    b = std::clamp(b, -kKeptRange, kKeptRange);

    PanelLimit l = current;
    // The options skip splice loss, so option 2 means item 3.
    switch (entry.Option) {
    case 0: l.Item = 0; break;
    case 1: l.Item = 1; break;
    case 2: l.Item = 3; break;
    default: break;  // options hidden: the item stays
    }
    l.Type = static_cast<std::int16_t>((entry.LowerOn ? 1 : 0) + (entry.UpperOn ? 2 : 0));
    // Swapped only when both are on; otherwise the unused limit stays in its own box.
    if (entry.LowerOn && entry.UpperOn && a > b) std::swap(a, b);
    l.Lower = model::RoundToInt32(a);
    l.Upper = model::RoundToInt32(b);
    return {true, l};
}

EventLimitEntry LoadEventLimits(const model::SettingsBlock& ini) {
    EventLimitEntry e;
    for (int i = 0; i < model::kLimitCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        e.Values[k] = LimitValueText(ini.Limit100[i]);
        e.Checks[k] = (ini.LimitOn >> i & 1) != 0;
    }
    e.FiberEnd = (ini.LimitOn & 256) != 0;
    return e;
}

void StoreEventLimits(EventLimitEntry& entry, model::SettingsBlock& ini) {
    // Rebuilt from zero, so a switch set earlier survives only if its box is still checked.
    int on = 0;
    for (int i = 0; i < model::kLimitCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Has to run before the bit is set below, so that an emptied box also switches its limit
        // off.
        if (entry.Values[k].isEmpty()) {
            entry.Values[k] = QStringLiteral("0");
            entry.Checks[k] = false;
        }
        const double v = model::ValDecimalComma(entry.Values[k]);
        // Compared in dB before scaling, so the conversion to 32 bits cannot overflow on a large
        // entry.
        if (v > 1000.0)
            ini.Limit100[i] = 1000000;
        else if (v < -1000.0)
            ini.Limit100[i] = -1000000;
        else
            ini.Limit100[i] = model::RoundToInt32(v * 1000.0);
        if (entry.Checks[k]) on |= 1 << i;
    }
    if (entry.FiberEnd) on |= 256;
    ini.LimitOn = static_cast<std::int16_t>(on);
}

}  // namespace filesets
