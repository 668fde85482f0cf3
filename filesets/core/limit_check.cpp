/*
 * Judges the fibres' losses against the limits switched on in the settings, writes each breach as
 * a short code into one string per fibre, and turns those strings into text lines. MakeErrorList
 * works out the limits and the row count once and applies them to the whole set. ErrorListLines
 * runs after it and reads the values afresh from the fibre records, so the event order and the
 * fibre entries must still be the ones the codes were made from.
 */
#include "filesets/core/limit_check.h"

#include <algorithm>
#include <limits>

#include "model/file_name_field.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "view/core/event_order.h"
#include "platform/strings.h"

namespace filesets {

namespace {

constexpr int kPrefix = 14;

QString Row00(int row) { return QString::number(row).rightJustified(2, QLatin1Char('0')); }

// The event shown in row r (0-based), or -1 when the order names none.
int EventOfRow(const view::EventOrderState& ev, int r) {
    // Both the row and the event number it yields are range-checked, so a result other than -1 can
    // index a record's Events directly.
    if (r < 0 || r >= static_cast<int>(ev.EventDispOrder.size())) return -1;
    const int e = ev.EventDispOrder[static_cast<std::size_t>(r)];
    return e >= 0 && e < model::kMaxEvents ? e : -1;
}

}  // namespace

// The limits themselves count as inside: with 0 and 500, the value 500 is inside and 501 outside.
// A missing value is never outside.
bool EventLimits::Outside(int pair, std::int32_t value) const {
    if (value == model::kNoValue) return false;
    const auto p = static_cast<std::size_t>(pair);
    return value < Lower[p] || value > Upper[p];
}

EventLimits LimitsInEffect(const model::SettingsBlock& ini) {
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    EventLimits l;
    // A side that is not switched on keeps these bounds. Pairs 1 and 2 start at 0, so a negative
    // value there is outside even when just the upper limit is on.
    l.Lower = {lowest, 0, 0, lowest};
    l.Upper = {highest, highest, highest, highest};
    l.On = ini.LimitOn;
    for (int i = 0; i < model::kLimitCount; ++i) {
        if ((ini.LimitOn >> i & 1) == 0) continue;
        // Even bits are lower limits and odd bits upper ones, two to a pair: bit 3 sets Upper[1],
        // the return loss maximum.
        auto& side = i % 2 == 0 ? l.Lower : l.Upper;
        side[static_cast<std::size_t>(i / 2)] = ini.Limit100[i];
    }
    return l;
}

int CheckedRows(std::int16_t limitOn, const view::EventOrderState& ev, std::int32_t fiberEndPos) {
    const int shown = std::clamp<int>(ev.EventDispRange[1], 0, static_cast<int>(ev.EventDispOrder.size()));
    // The last shown row is left out when its limit bit is off and a fibre end is known: 5 shown
    // rows give 4 to check.
    const bool leaveEndOut = (limitOn & kLimitFiberEnd) == 0 && fiberEndPos != model::kNoValue;
    return std::max(0, leaveEndOut ? shown - 1 : shown);
}

QString FiberLimitCodes(const model::TraceRecord& fiber, const EventLimits& limits, const view::EventOrderState& ev,
                        int rows) {
    QString codes;
    const bool splice = limits.Checks(0);
    const bool ret = limits.Checks(1);
    if (splice || ret) {
        for (int r = 0; r < rows; ++r) {
            const int e = EventOfRow(ev, r);
            if (e < 0) continue;
            const model::EventEntry& entry = fiber.Events[e];
            if (splice && limits.Outside(0, entry.SpliceLoss)) codes += QStringLiteral("SP") + Row00(r + 1);
            // Rows are written 1-based with two digits, so r = 2 gives "RL03"; TargetOfCode reads
            // the same two digits back.
            if (ret && limits.Outside(1, entry.ReturnLoss)) codes += QStringLiteral("RL") + Row00(r + 1);
        }
    }
    if (limits.Checks(2) && limits.Outside(2, fiber.TotalReturnLoss)) codes += QStringLiteral("tRL0");
    if (limits.Checks(3) && limits.Outside(3, fiber.TotalLoss)) codes += QStringLiteral("tLOS");
    return codes;
}

void MakeErrorList(const model::Workspace& ws, const model::SettingsBlock& ini, const view::EventOrderState& ev,
                   std::array<QString, 200>& codes) {
    // Clearing the whole array first keeps codes of an earlier, larger set from staying behind the
    // current fibres.
    for (QString& c : codes) c.clear();
    const EventLimits limits = LimitsInEffect(ini);
    // The working record's fibre end decides the row count for all fibres.
    const int rows = CheckedRows(ini.LimitOn, ev, ws.CurWaveRec().FiberEndPos);
    const int fibers = std::min({static_cast<int>(ws.FiberNum), ws.FiberCount(), static_cast<int>(codes.size())});
    for (int i = 0; i < fibers; ++i)
        codes[static_cast<std::size_t>(i)] = FiberLimitCodes(ws.Fiber(i).Rec, limits, ev, rows);
}

std::vector<ErrorLine> ErrorListLines(const model::Workspace& ws, const view::EventOrderState& ev,
                                      const std::array<QString, 200>& codes) {
    const int lang = ws.LangOffset;
    const model::UnitFormatState& units = ws.Units;
    std::vector<ErrorLine> lines;
    const int fibers = std::min({static_cast<int>(ws.FiberNum), ws.FiberCount(), static_cast<int>(codes.size())});
    for (int i = 0; i < fibers; ++i) {
        const QString& c = codes[static_cast<std::size_t>(i)];
        const model::TraceRecord& f = ws.Fiber(i).Rec;
        QString prefix = model::FileNameOf(f).left(kPrefix).leftJustified(kPrefix, QLatin1Char(' '));
        // The string is cut into pieces of four characters; "SP03tLOS" gives two lines.
        for (qsizetype k = 0; k + 4 <= c.size(); k += 4) {
            const QString code = c.mid(k, 4);
            QString text;
            if (code == QLatin1String("tRL0")) {
                text = platform::ResString(lang, 3206) + model::FormatDb(units, f.TotalReturnLoss);
            } else if (code == QLatin1String("tLOS")) {
                text = platform::ResString(lang, 3207) + model::FormatDb(units, f.TotalLoss);
            } else {
                const CodeTarget t = TargetOfCode(code);
                // The code's row is 1-based, the event order 0-based. A row that no longer names
                // an event shows the missing value.
                const int e = EventOfRow(ev, t.Row - 1);
                const std::int32_t v =
                    e < 0 ? model::kNoValue : (t.OptItem == 0 ? f.Events[e].SpliceLoss : f.Events[e].ReturnLoss);
                text = platform::ResString(lang, 3203) + code.mid(2, 2) +
                       (t.OptItem == 0 ? platform::ResString(lang, 3204) : platform::ResString(lang, 3205)) +
                       model::FormatDb(units, v);
            }
            lines.push_back({prefix + text, i, code});
            // The file name stands on the fibre's first line; later lines get blanks of the same
            // width.
            prefix = QString(kPrefix, QLatin1Char(' '));
        }
    }
    return lines;
}

CodeTarget TargetOfCode(const QString& code) {
    const bool splice = code.startsWith(QLatin1String("SP"));
    if (!splice && !code.startsWith(QLatin1String("RL"))) return {};
    return {code.mid(2, 2).toInt(), splice ? 0 : 1};
}

}  // namespace filesets
