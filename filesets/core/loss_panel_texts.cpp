/*
 * Formats the results of the current trace and of slots 1 and 2 as panel rows, and picks the
 * headings from the string resources. The current trace's marker mode decides which results are
 * shown for all three, while the heading layout follows the caller's splice flag, so the two have
 * to agree.
 */
#include "filesets/core/loss_panel_texts.h"

#include "model/units.h"
#include "model/workspace.h"
#include "mainwindow/core/result_texts.h"
#include "platform/strings.h"

namespace filesets {

LossPanelRows LossRows(const model::Workspace& ws) {
    const model::TraceRecord& cur = ws.CurWaveRec();
    const model::TraceRecord& maxRec = ws.WaveRec(1);
    const model::TraceRecord& minRec = ws.WaveRec(2);
    const model::UnitFormatState& u = ws.Units;
    auto db = [&u](std::int32_t v) { return model::FormatDb(u, v); };

    LossPanelRows rows;
    rows.LossMode = cur.MarkerMode == 2;
    rows.Method = platform::LoadResString(ws.LangOffset + (cur.LossMethod == 0 ? 4348 : 4349));
    if (rows.LossMode) {
        rows.First = {db(cur.LossResult.Loss), db(maxRec.LossResult.Loss), db(minRec.LossResult.Loss)};
        rows.Second = {db(cur.LossResult.LossPerDist), db(maxRec.LossResult.LossPerDist),
                       db(minRec.LossResult.LossPerDist)};
        // Only the current fibre's value goes through TorlText; the maximum and minimum are
        // formatted as plain levels.
        rows.Third = {mainwindow::TorlText(u, cur.LossResult), db(maxRec.LossResult.TORL), db(minRec.LossResult.TORL)};
        rows.BaseUnit = u.BaseUnitText;
    } else {
        // Third and BaseUnit stay empty in this layout.
        rows.First = {db(cur.SpliceResult.SpliceLoss), db(maxRec.SpliceResult.SpliceLoss),
                      db(minRec.SpliceResult.SpliceLoss)};
        rows.Second = {mainwindow::ReflectionText(u, cur), db(maxRec.SpliceResult.ReturnLoss),
                       db(minRec.SpliceResult.ReturnLoss)};
    }
    return rows;
}

LossPanelHeadings LossHeadings(bool splice, int measMethod, int langOffset) {
    auto t = [langOffset](int n) { return platform::LoadResString(langOffset + n); };
    // Only the second heading depends on measMethod, and only in the splice layout.
    if (splice) return {t(4382), t(measMethod == 0 ? 4383 : 4384), QString()};
    return {t(4385), t(4448), t(4449)};
}

}  // namespace filesets
