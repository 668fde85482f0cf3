// Selecting an event from a row of EventTbl or from a click on the waveform.
#include <QString>

#include "model/units.h"
#include "model/workspace.h"
#include "view/event_grid_cells.h"
#include "view/event_table.h"
#include "view/core/event_order.h"
#include "view/core/view_refs.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace view {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

}  // namespace

void SelectEventRow(EventTableEnv& env) {
    if (!env.EventTbl) return;
    platform::FlexGrid& g = *env.EventTbl;
    model::Workspace& ws = env.Ws;
    EventOrderState& ev = env.Ev;
    model::TraceRecord& cur = ws.CurWaveRec();
    const int R = g.Row();
    if (R < 1 || R >= g.Rows()) return;

    bool unchanged = false;
    if (detail::CurMeasMode(ws) == model::StepEventTable) {
        if (R - 1 >= static_cast<int>(ev.EventDispOrder.size())) return;
        const int eventNo = ev.EventDispOrder[U(R - 1)] + 1;
        unchanged = cur.CurEvent == eventNo;
        cur.CurEvent = static_cast<std::int16_t>(eventNo);
    } else {
        // The grid shows the mix event table.
        if (ev.EventDispRange[1] == 0) return;
        const int rowNo = R + ev.MixDispStart;
        if (rowNo == GetMixRow(ws, ev, cur.CurEvent)) {
            unchanged = true;
        } else if (rowNo - 1 < static_cast<int>(ev.MixTrace.size()) &&
                   ev.MixTrace[U(rowNo - 1)] == ws.SelState.CurWave[0]) {
            cur.CurEvent = static_cast<std::int16_t>(MixRowToEvent(ev, rowNo));
        } else {
            unchanged = true;  // a row of another trace
        }
    }

    const int prev = ev.MarkerOutFlag[1];
    if (!unchanged) ev.MarkerOutFlag[1] = static_cast<std::int16_t>(R);
    if (prev > 0 && prev < g.Rows()) {
        cells::RestoreRow(g, ev, prev, g.Cols() - 1, true);
        if (ev.MarkerOutFlag[1] > 0 && ev.MarkerOutFlag[1] < g.Rows()) g.SetRow(ev.MarkerOutFlag[1]);
    }
    cells::HighlightRow(g, ev, g.Row(), g.Cols() - 1);
    cells::KeepRowInView(g, g.Row());

    if (unchanged || !env.Requests) return;
    env.Requests->SetPriorNextState();
    env.Requests->SetMarkerFromEvent();
    env.Requests->DispMarkerPosition();
    env.Requests->EventWinRefresh(4);
}

void SelectEventAtPos(EventTableEnv& env, std::int32_t position, int button) {
    model::Workspace& ws = env.Ws;
    EventOrderState& ev = env.Ev;
    model::TraceRecord& cur = ws.CurWaveRec();
    if (!env.EventTbl || ev.EventDispRange[1] == 0 || ev.ViewEventRange[0] == 100) return;
    const int e = EventAtPosition(ev, position);
    if (e < 0 || e >= model::kMaxEvents) return;
    if (cur.CurEvent == e + 1) return;

    if (button == 2) {
        const int lang = ws.LangOffset;
        const QString text =
            platform::LoadResString(lang + 8001) + QString::number(ev.EventDispNo[U(e)]) + QLatin1Char(' ') +
            model::FormatValue(model::PosToDist(ws, 2, cur.Events[e].Position[0]), ws.Units.DistFormat) +
            ws.Units.UnitText + platform::LoadResString(lang + 8002);
        if (platform::MsgBox(text, platform::MsgButtons::OKCancel, platform::MsgIcon::Information, QString(),
                             env.MsgParent) != platform::MsgOK)
            return;
    } else if (button != 1) {
        return;
    }

    const int row = detail::CurMeasMode(ws) == model::StepEventTable ? ev.EventDispNo[U(e)]
                                                                     : GetMixRow(ws, ev, e + 1) - ev.MixDispStart;
    if (row < 1 || row >= env.EventTbl->Rows()) return;
    env.EventTbl->SetRow(row);
    SelectEventRow(env);
}

}  // namespace view
