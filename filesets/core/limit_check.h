// The per-event pass/fail limits of a fibre set (kept in the settings
// block): the check that writes each fibre's out-of-limit codes, the lines
// the out-of-limit list shows for them, and where a line's code points to.
//
// Codes are 4 characters each, without separators, in row order: "SP" + row
// (splice loss), "RL" + row (return loss), then "tRL0" (total return loss)
// and "tLOS" (total loss); row is the 1-based event-table row in two digits.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "model/model_fwd.h"

namespace view {
struct EventOrderState;
}

namespace filesets {

// LimitOn's bits: bit i switches Limit100(i) on; 256 judges the fibre-end
// event too.
inline constexpr std::int16_t kLimitFiberEnd = 256;

// The limits in effect, by pair: 0 splice loss, 1 return loss, 2 total
// return loss, 3 total loss. A limit switched off keeps its default, so the
// return losses' lower limit stays 0.
struct EventLimits {
    std::array<std::int32_t, 4> Lower{};
    std::array<std::int32_t, 4> Upper{};
    std::int16_t On = 0;

    bool Checks(int pair) const { return (On >> (2 * pair) & 3) != 0; }
    // Inside when within both limits (a value equal to a limit passes); a
    // missing value is never outside.
    bool Outside(int pair, std::int32_t value) const;
};
EventLimits LimitsInEffect(const model::SettingsBlock& ini);

// How many event-table rows are checked: the rows shown, less the fibre end
// unless LimitOn includes it or the trace has no fibre end.
int CheckedRows(std::int16_t limitOn, const view::EventOrderState& ev, std::int32_t fiberEndPos);

// The codes of one fibre over the first `rows` rows of the event table.
QString FiberLimitCodes(const model::TraceRecord& fiber, const EventLimits& limits, const view::EventOrderState& ev,
                        int rows);

// Every fibre of the set against the limits of the settings, with the
// current trace's event table shape (every fibre shares it); codes of the
// entries beyond the set are cleared.
void MakeErrorList(const model::Workspace& ws, const model::SettingsBlock& ini, const view::EventOrderState& ev,
                   std::array<QString, 200>& codes);

// One line of the out-of-limit list: its text, the fibre it names and its code.
struct ErrorLine {
    QString Text;
    int Fiber = 0;
    QString Code;
};
// The lines for the codes, fibre by fibre: the fibre's name padded or cut
// to 14 characters before its first line, 14 blanks before the others.
std::vector<ErrorLine> ErrorListLines(const model::Workspace& ws, const view::EventOrderState& ev,
                                      const std::array<QString, 200>& codes);

// Where a code points: the event-table row (0 for the fibre's totals) and
// the event item option to choose (0 splice loss, 1 return loss, 5 the list
// of items).
struct CodeTarget {
    int Row = 0;
    int OptItem = 5;
};
CodeTarget TargetOfCode(const QString& code);

}  // namespace filesets
