// The marker measurement results of the main window: the manual-result
// panel (splice and return loss, loss and total return loss), its masked
// form, the multi-fibre result panel with its Max and Min rows, and the
// marker position panels.
#include <QMainWindow>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

#include "model/units.h"
#include "model/workspace.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/core/result_texts.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/measurement_controller.h"
#include "mainwindow/marker_result_panel.h"
#include "platform/widgets/colors.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

constexpr std::int32_t kNoValue = model::kNoValue;

QString DistText(const model::Workspace& ws, int mode, std::int32_t position) {
    return DistanceText(model::PosToDist(ws, mode, position), ws.Units.DistFormat);
}

// Loss per distance of a fibre section between two markers.
QString SectionLossText(const model::Workspace& ws, std::int32_t loss, std::int32_t from, std::int32_t to) {
    // Tested before the division, so the mark for a missing loss is not turned into a number.
    if (loss == kNoValue) return ws.Units.NoValueText;
    // The difference is taken in 64 bits, because two 32-bit positions far apart could overflow. A
    // loss of 350 is 0.35 dB; over a distance of 2 that gives 0.175.
    const double dist = model::PosToDist(ws, 1, static_cast<std::int32_t>(static_cast<std::int64_t>(to) - from));
    return LossPerDistText(ws.Units, (loss / 1000.0) / dist);
}

}  // namespace

// Fills the result panel from the values that Exec_Measurement left in the trace. For the loss
// measurement it also stores the loss per distance, so it does more than display.
void MeasurementController::DispManualResult() {
    const model::SelStateBlock& sel = parts_.Ws.SelState;
    if (sel.DispMode[0] == model::ModeMultiFiber) {
        DispManualResult100();
        return;
    }
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const model::UnitFormatState& u = parts_.Ws.Units;
    const QString perBase = QStringLiteral("dB/") + u.BaseUnitText;
    const int LangOffset = parts_.Ws.LangOffset;

    if (cur.MarkerMode == 2) {
        model::LossResultBlock& lr = cur.LossResult;
        // The loss texts start as no value and the units as blank; they are replaced only where a
        // loss was measured.
        MarkerResultPanel::LossTexts texts{
            DistText(parts_.Ws, 0, lr.Distance), u.UnitText, u.NoValueText, u.NoValueText, {}, {}};
        if (lr.Loss == kNoValue) {
            // Stored as well as shown, so that no figure from an earlier measurement stays in the
            // record.
            lr.LossPerDist = kNoValue;
        } else {
            const double v = lr.Loss / 1000.0;
            texts.Loss = model::FormatValue(v, u.LevelFormat);
            // Markers 0 apart leave no distance: no value is stored or shown.
            const double dist = model::PosToDist(parts_.Ws, 1, lr.Distance);
            // For a loss of 420 and a distance of 3 the text shows 0.42 / 3 = 0.14. The stored
            // word is checked before that division is made for the text.
            lr.LossPerDist = PerDistWord(lr.Loss, dist);
            if (lr.LossPerDist != kNoValue) texts.LossPerDist = LossPerDistText(u, v / dist);
            texts.PerDistUnit = perBase;
        }
        texts.Torl = TorlText(u, lr);
        parts_.MarkerResults->ShowLoss(texts);
    } else {
        const model::SpliceResultBlock& sr = cur.SpliceResult;
        if (cur.MeasMethod == 1)
            parts_.MarkerResults->SetReturnLossTitle(platform::LoadResString(LangOffset + 4395),
                                                     QStringLiteral("    ("));
        else
            parts_.MarkerResults->SetReturnLossTitle(platform::LoadResString(LangOffset + 4421),
                                                     platform::LoadResString(LangOffset + 4437));
        // The two section losses belong to the stretches between markers 1 and 2 and between
        // markers 3 and 4.
        parts_.MarkerResults->ShowSplice({model::FormatDb(u, sr.SpliceLoss), ReflectionText(u, cur),
                                          SectionLossText(parts_.Ws, sr.LossX1X2, cur.Markers[1], cur.Markers[2]),
                                          SectionLossText(parts_.Ws, sr.LossX3X4, cur.Markers[3], cur.Markers[4])},
                                         perBase);
    }
    // Set for both measurements, so the method buttons follow a change made by ToggleLsa2Pa or a
    // menu command.
    parts_.MarkerResults->SetLossMethod(cur.LossMethod != 0);
}

// The per-distance words of the set follow a change of the distance unit;
// the file sets' loss panel shows the rows.
void MeasurementController::DispManualResult100() {
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    // In multi-fibre mode slots 1 and 2 carry the Max and Min rows and not traces of their own.
    model::TraceRecord& maxRec = parts_.Ws.WaveRec(1);
    model::TraceRecord& minRec = parts_.Ws.WaveRec(2);
    // Only bit 0 of the mask asks for new per-distance values; without it the stored rows are
    // shown as they are.
    if (cur.MarkerMode == 2 && (parts_.State.DispChangeMask() & 1)) {
        auto span = [this](const model::TraceRecord& r) {
            const std::int64_t l = SnappedLossSpan(r);
            // The limits make the span fit into 32 bits and also keep it from ever equaling
            // kNoValue, which would read as a missing value.
            return model::PosToDist(
                parts_.Ws, 1,
                static_cast<std::int32_t>(std::clamp<std::int64_t>(l, -model::kNoValue, model::kNoValue - 1)));
        };
        const double curDist = span(cur);
        cur.LossResult.LossPerDist = PerDistWord(cur.LossResult.Loss, curDist);
        std::int32_t hi = kNoValue, lo = kNoValue;
        // The smaller of the two counts keeps the loop inside the fibre records that exist.
        const int fibers = std::min<int>(parts_.Ws.FiberNum, parts_.Ws.FiberCount());
        for (int i = 0; i < fibers; ++i) {
            model::TraceRecord& f = parts_.Ws.FiberWaveRec(i);
            f.LossResult.LossPerDist = PerDistWord(f.LossResult.Loss, span(f));
            const std::int32_t loss = f.LossResult.Loss;
            // A fibre without a loss takes no part in Max and Min. If no fibre has one, both rows
            // keep kNoValue.
            if (loss == kNoValue) continue;
            // The first valid loss sets both ends. Losses of 120, none, 300 and 80 end with hi =
            // 300 and lo = 80.
            if (hi == kNoValue || loss > hi) hi = loss;
            if (lo == kNoValue || loss < lo) lo = loss;
        }
        maxRec.LossResult.Loss = hi;
        minRec.LossResult.Loss = lo;
        // Max and Min may come from different fibres, so both are divided by the distance of the
        // current trace.
        maxRec.LossResult.LossPerDist = PerDistWord(hi, curDist);
        minRec.LossResult.LossPerDist = PerDistWord(lo, curDist);
    }
    parts_.Links.FileSets->DispManualResult100();
    parts_.Links.FileSets->SetErrorFile();
}

// Shows the panel with its results blanked while the marker distance stays visible. It writes
// nothing to the trace, so the last measured values are kept.
void MeasurementController::DispManualResultMask() {
    if (parts_.Ws.CurMeasState().Mode == model::StepHorizontalOffset) {
        window_.DispZeroPosition();
        return;
    }
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const model::UnitFormatState& u = parts_.Ws.Units;
    const QString perBase = QStringLiteral("dB/") + u.BaseUnitText;
    if (cur.MarkerMode == 2) {
        // Widened before the subtraction and limited afterwards, for the same reasons as the span
        // in DispManualResult100.
        const auto span = static_cast<std::int64_t>(cur.Markers[0]) - cur.Markers[1];
        const QString distance =
            DistText(parts_.Ws, 0, static_cast<std::int32_t>(std::clamp<std::int64_t>(span, -kNoValue, kNoValue - 1)));
        parts_.MarkerResults->ShowLoss({distance, u.UnitText, u.NoValueText, u.NoValueText, u.NoValueText, perBase});
    } else {
        parts_.MarkerResults->ShowSplice({u.NoValueText, u.NoValueText, u.NoValueText, u.NoValueText}, perBase);
    }
}

void MeasurementController::DispMarkerPosition() {
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const std::int16_t state = parts_.Ws.CurMeasState().Mode;
    // Auto Zoom without events has no positions to show.
    if (cur.EventCount == 0 && state == model::StepAutoZoom) return;
    const model::UnitFormatState& u = parts_.Ws.Units;
    const bool marking = state == model::StepMarker || state == model::StepEditEvents;
    const QColor red = platform::ColorFromBgr(parts_.Ws.Colors.MarkerLabelColor);
    const QColor fore = parts_.Window.palette().color(QPalette::WindowText);
    // The loss measurement uses markers 0 and 1 only; the remaining texts stay empty and the panel
    // is told the count.
    const int count = cur.MarkerMode == 2 ? 2 : 6;
    std::array<QString, 6> positions;
    for (int i = 0; i < count; ++i) positions[static_cast<std::size_t>(i)] = DistText(parts_.Ws, 2, cur.Markers[i]);
    // Outside marker measurement and Editing Events, -1 is passed instead of a marker number, so
    // that no marker stands out as the current one.
    parts_.MarkerResults->ShowPositions(count, positions, u.UnitText, marking ? cur.CurMarker : -1, red, fore);
    window_.RefreshWave(0);
}

}  // namespace mainwindow
