// The auto-zoom result grids: the current event in EventZoom and the two
// sections around it in ZoomResult.
#include <algorithm>
#include <cstdlib>

#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "view/event_grid_cells.h"
#include "view/event_table.h"
#include "view/core/event_order.h"
#include "view/core/total_loss.h"
#include "platform/conversions.h"
#include "platform/widgets/flex_grid.h"
#include "platform/strings.h"

namespace view {

using model::kNoValue;

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

const QString kNoDistance = QStringLiteral("***.****");

// Fills the headings in row 0 and the current event in row 1. The index e counts from 0 and must
// lie below EventCount, which DispZoomResult checks before the call.
void FillEventZoom(EventTableEnv& env, int e) {
    platform::FlexGrid& g = *env.EventZoom;
    const model::Workspace& ws = env.Ws;
    const model::TraceRecord& cur = ws.CurWaveRec();
    const model::UnitFormatState& units = ws.Units;
    const model::EventEntry& ev = cur.Events[e];
    const int n = cur.EventCount;
    const int lang = ws.LangOffset;
    const QString noValue = cells::Padded(units.NoValueText);

    g.SetCols(5);
    g.SetTextMatrix(0, 1, platform::LoadResString(lang + 4312) + "(" + units.UnitText + ")");
    g.SetTextMatrix(0, 3,
                    cur.MeasMethod != 0 ? platform::LoadResString(lang + 4440) : platform::LoadResString(lang + 4314));
    g.SetTextMatrix(0, 4, model::ByteToStr(env.Ini.TLossName));

    QString number = cells::Num00(env.Ev.EventDispNo[U(e)]);
    // A non-zero EditMark is shown as '!' while FixedEvents is set and as '*' otherwise.
    if (ev.EditMark != 0) number.prepend(cur.FixedEvents != 0 ? QLatin1Char('!') : QLatin1Char('*'));

    const QString position = ev.Position[0] == kNoValue
                                 ? kNoDistance
                                 : model::FormatValue(model::PosToDist(ws, 2, ev.Position[0]), units.DistFormat);

    QString splice;
    // The last event shows a text in place of its splice loss once a fibre end is known; without
    // one it is treated like the others.
    if (ev.EventNo == n && cur.FiberEndPos != kNoValue) {
        splice = platform::LoadResString(lang + 4392);
    } else if (ev.SpliceLoss == kNoValue) {
        splice = noValue;
    } else {
        const QString t = model::FormatDb(units, ev.SpliceLoss);
        // Brackets mark a loss whose size is below the threshold: with a threshold of 50, both 30
        // and -30 are bracketed but 50 is not. Set FixedEvents turns the brackets off. The value
        // is widened first because the absolute value of the lowest int would overflow.
        splice = std::llabs(static_cast<long long>(ev.SpliceLoss)) < cur.SpliceThreshold && cur.FixedEvents == 0
                     ? "(" + t + ")"
                     : cells::Padded(t);
    }

    QString reflection;
    // The measuring method selects Height or ReturnLoss here, and the heading of column 3 above
    // was chosen by the same test, so the two have to change together.
    if (cur.MeasMethod != 0) {
        reflection = ev.Height == kNoValue ? noValue : cells::Padded(model::FormatDb(units, ev.Height));
    } else if (ev.ReturnLoss == kNoValue) {
        reflection = noValue;
    } else {
        const QString t = model::FormatDb(units, ev.ReturnLoss);
        if (ev.EventType == 2) {  // the return loss is a bound
            reflection = "<" + t + " ";
        } else if (ev.ReturnLoss > cur.ReflThreshold) {
            // Unlike the splice loss, a return loss is bracketed when it lies above its threshold;
            // one equal to it is not.
            reflection = cur.FixedEvents == 0 ? "(" + t + ")" : cells::Padded(t);
        } else {
            reflection = cells::Padded(t);
            if (cur.FixedEvents == 1) number.prepend(QLatin1Char('!'));
        }
    }

    g.SetTextMatrix(1, 0, number);
    g.SetTextMatrix(1, 1, position);
    g.SetTextMatrix(1, 2, splice);
    g.SetTextMatrix(1, 3, reflection);
    g.SetTextMatrix(1, 4, model::FormatDb(units, CalcTLoss(ws, env.Ev, env.Ini, cur.Events, e)));
    // The number shows whole, its marks included; the total loss column,
    // whose texts are the shortest, gives up the pixels the number column
    // takes, so the grid keeps its width.
    const int added = cells::FitNumberColumn(g);
    // Column widths are read in pixels but set in twips, hence the conversion. If the number
    // column grew by 8 pixels, a total loss column of 60 becomes 52, and it stops at 0.
    if (added > 0)
        g.SetColWidth(4, model::RoundToInt32(platform::PixelsToTwips(std::max(0, g.columnWidth(4) - added))));
    // The form's width, or the columns' when rounding made them wider, and
    // the frame around them: no column stands under a scroll bar.
    int columns = 0;
    // The sum has to be taken after both width changes above, or the grid would be sized for the
    // old columns.
    for (int c = 0; c < 5; ++c) columns += g.columnWidth(c);
    g.resize(
        std::max(model::RoundToInt32(env.SizeFactorX * 4635 / platform::kTwipsPerPixel), columns) + 2 * g.frameWidth(),
        g.height());
}

// Writes one section into a row. Each cell falls back to its own no-value text, so a section
// without a length can still show its loss.
void FillResultRow(platform::FlexGrid& g, const model::Workspace& ws, int row, const QString& title,
                   const model::AutoZoomResult& res) {
    const model::UnitFormatState& units = ws.Units;
    g.SetTextMatrix(row, 0, title);
    g.SetTextMatrix(row, 1,
                    res.Length == kNoValue ? kNoDistance
                                           : model::FormatValue(model::PosToDist(ws, 0, res.Length), units.DistFormat));
    // Loss is held in thousandths and shown only from -50 to 50: 12345 gives 12.345, while 50001
    // counts as no value.
    const bool lossShown = res.Loss != kNoValue && res.Loss >= -50000 && res.Loss <= 50000;
    g.SetTextMatrix(row, 2, lossShown ? model::FormatValue(res.Loss / 1000.0, units.LevelFormat) : units.NoValueText);
    const double base = res.Length == kNoValue ? 0.0 : model::PosToDist(ws, 1, res.Length);
    // The test of base also covers a non-zero length that converts to 0, which would otherwise
    // divide by zero. With LossOverLength 700 and a base of 2 the cell shows 0.35.
    const bool slopeShown = res.LossOverLength != kNoValue && res.Length != kNoValue && res.Length != 0 && base != 0.0;
    g.SetTextMatrix(
        row, 3,
        slopeShown ? model::FormatValue(res.LossOverLength / base / 1000.0, units.LevelFormat) : units.NoValueText);
}

void FillZoomResult(EventTableEnv& env, int e) {
    platform::FlexGrid& g = *env.ZoomResult;
    const model::Workspace& ws = env.Ws;
    const model::TraceRecord& cur = ws.CurWaveRec();
    const EventOrderState& ev = env.Ev;
    const int n = cur.EventCount;
    const int lang = ws.LangOffset;

    g.SetTextMatrix(0, 1, platform::LoadResString(lang + 4415) + "(" + ws.Units.UnitText + ")");
    g.SetTextMatrix(0, 3, "dB/" + ws.Units.BaseUnitText);

    const int curEvent = e + 1;
    // The section before the event starts at 0 for the first event of the displayed range: with
    // EventDispRange[0] at 2, that is e = 2. The test for e == 0 also keeps e - 1 from going below
    // the array.
    const int prev = (curEvent == ev.EventDispRange[0] + 1 || e == 0) ? 0 : ev.EventDispNo[U(e - 1)];
    const int curNo = ev.EventDispNo[U(e)];
    bool second = true;
    int next = 0;
    // After the last of 5 events the second section runs to number 6 if no fibre end is known, and
    // is dropped if one is. Handling the last event here keeps the e + 1 below within the events.
    if (curEvent == n) {
        if (cur.FiberEndPos == kNoValue)
            next = n + 1;
        else
            second = false;
    } else {
        next = ev.EventDispNo[U(e + 1)];
    }

    auto title = [&](int a, int b) {
        return platform::LoadResString(lang + 4371) + cells::Num00(a) + platform::LoadResString(lang + 4416) +
               cells::Num00(b);
    };
    FillResultRow(g, ws, 1, title(prev, curNo), cur.AutoZoomResults[0]);
    if (second) {
        FillResultRow(g, ws, 2, title(curNo, next), cur.AutoZoomResults[1]);
    } else {
        // The row is emptied so that the second section of an event shown earlier does not stay in
        // the grid.
        for (int c = 0; c < 4; ++c) g.SetTextMatrix(2, c, QString());
    }
}

}  // namespace

// CurEvent counts from 1 and becomes the index from 0 that both fill routines take. With no
// events, too many, or a current event out of range, it returns early, leaving the grids as they
// were and the event comment unrequested.
void DispZoomResult(EventTableEnv& env) {
    const model::TraceRecord& cur = env.Ws.CurWaveRec();
    const int n = cur.EventCount;
    if (n <= 0 || n > model::kMaxEvents) return;
    const int e = cur.CurEvent - 1;
    if (e < 0 || e >= n) return;
    if (env.EventZoom) FillEventZoom(env, e);
    if (env.ZoomResult) FillZoomResult(env, e);
    if (env.Requests) env.Requests->DispEventComment();
}

}  // namespace view
