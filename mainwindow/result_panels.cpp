// The values of the main window's result and parameter panels, written from
// the current trace: the result panel of the measurement state, the
// automatic results, the event comment under the auto-zoom grids, the
// horizontal offset and the measurement parameters with the acquisition
// range and the sampling labels.
//
// The labels show plain text, so an "&" in a title or comment shows as it is.
#include <QFontMetrics>
#include <QLabel>

#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "mainwindow/auto_result_panel.h"
#include "mainwindow/core/result_texts.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

// Gives the number without its unit, so callers add UnitText themselves or pass it on separately.
// The mode picks the origin: 0 counts from the start of the trace, 2 from the zero offset.
QString Distance(const model::Workspace& ws, int mode, std::int32_t position) {
    return DistanceText(model::PosToDist(ws, mode, position), ws.Units.DistFormat);
}

}  // namespace

// Picks what to refresh by the current measurement step. MarkerOutFlag[0] is a one-shot request
// for the masked manual result: whichever step runs, the flag is cleared at the end, so the next
// call shows real values unless it is set again.
void MainForm::DispResult() {
    const model::SelStateBlock& sel = Ws.SelState;
    view::EventOrderState& ev = Trace->View.Events;
    const bool multiFiber = sel.DispMode[0] == model::ModeMultiFiber;
    // Reads the flag when it is called, not here, so it has to run before the reset at the end of
    // the function.
    auto manualResult = [this, &ev] {
        if (ev.MarkerOutFlag[0] == 1)
            Meas.DispManualResultMask();
        else
            Meas.DispManualResult();
    };

    switch (Ws.CurMeasState().Mode) {
    case model::StepEventTable:
    case model::StepMixTable: {
        DispAutoResult();
        Meas.DispMarkerPosition();
        const bool mix = Ws.CurMeasState().Mode == model::StepMixTable;
        // The mixed table keeps a row count of its own; the plain event table uses the same count
        // that DispAutoResult shows as the number of events.
        const int rows = mix ? ev.MixDispCount : ev.EventDispRange[1];
        if (rows > 0) {
            DispEventTable();
            // Leaves the whole switch, not just the if: with rows to show, the empty-table steps
            // below are skipped, but the flag reset still runs.
            break;
        }
        Trace->DrawZeroLine();
        Trace->Wave->setCursor(Qt::ArrowCursor);
        Trace->NowPosLabel->hide();
        Trace->NowPos->hide();
        // The redraw mark is set before the signals go out, so a directly connected slot already
        // finds it set. While the window is busy or the difference waveform is held, the mark is
        // taken back and neither signal is sent.
        if (BusyFlag[0] == 0 && !Links.AnalysisDialogs->DiffWaveHeld()) {
            Links.AnalysisDialogs->SetDiffWaveRedraw(true);
            emit FullWaveRefresh();
            emit DiffWaveRefresh();
        } else {
            Links.AnalysisDialogs->SetDiffWaveRedraw(false);
        }
        break;
    }
    case model::StepMarker:
        Meas.DispMarkerPosition();
        // The multi-fibre result ignores the mask request, which is dropped all the same after the
        // switch.
        if (multiFiber) {
            Meas.DispManualResult100();
        } else {
            manualResult();
        }
        break;
    case model::StepAutoZoom:
        DispAutoResult();
        Trace->DispZoomResult();
        Meas.DispMarkerPosition();
        break;
    case model::StepEditEvents:
        Meas.DispMarkerPosition();
        manualResult();
        break;
    case model::StepHorizontalOffset:
        Trace->DrawZeroLine();
        DispZeroPosition();
        break;
    default: break;
    }
    ev.MarkerOutFlag[0] = 0;
}

// The order matters at the end: the multi-fibre frame gets the fifth line as text read back from
// its label, so that label must be written first.
void MainForm::DispAutoResult() {
    const model::TraceRecord& cur = Ws.CurWaveRec();
    const model::UnitFormatState& units = Ws.Units;
    const int LangOffset = Ws.LangOffset;
    const bool multiFiber = Ws.SelState.DispMode[0] == model::ModeMultiFiber;
    const bool outOfRange = FiberLengthOutOfRange(cur);
    AutoResultPanel& a = *AutoResults;

    a.AutoResultData[0]->setText(EventCountText(Trace->View.Events.EventDispRange[1], LangOffset));
    if (outOfRange)
        a.ShowOutOfRange(platform::LoadResString(LangOffset + 4326));
    else
        a.ShowFiberLength(ShortDistanceText(Distance(Ws, 2, cur.FiberEndPos)), units.UnitText);
    a.AutoResultData[2]->setText(model::FormatDb(units, cur.TotalLoss));

    // The fifth line; the mask of a missing average is measured afresh every time.
    const bool averageLoss = Settings.IniData.AverageLossItem == 0;
    // Stays false when the fifth line shows the total return loss, so the multi-fibre frame is
    // then told that nothing is masked.
    bool masked = false;
    if (!averageLoss) {
        a.ShowTotalReturnLoss(TotalReturnLossText(units, cur));
    } else {
        // An out-of-range fibre counts as length 0. Written as !(length > 0.0), the test below
        // masks zero and negative lengths and also a NaN, which a plain length <= 0.0 would let
        // through.
        const double length = outOfRange ? 0.0 : model::PosToDist(Ws, 3, cur.FiberEndPos);
        masked = cur.TotalLoss == model::kNoValue || outOfRange || !(length > 0.0);
        a.ShowAverageLoss(AverageLossText(units, cur, length), QStringLiteral("dB/") + units.BaseUnitText, masked);
    }
    // The multi-fibre results frame repeats the fibre length, the total loss
    // and the fifth line.
    if (multiFiber) Links.FileSets->DispAutoResult100(a.AutoResultData[4]->text(), masked);
}

// Finds the comment in three steps: CurEvent and the number from EventDispNo both count from 1,
// the index from EventDispOrder from 0. With CurEvent 3, EventDispNo[2] = 2 and EventDispOrder[1]
// = 4, the comment is that of Events[4]. If any step is out of range the comment stays empty, and
// both labels are still rewritten, so no earlier event's comment remains.
void MainForm::DispEventComment() {
    const view::EventOrderState& ev = Trace->View.Events;
    const model::TraceRecord& cur = Ws.CurWaveRec();
    const int LangOffset = Ws.LangOffset;
    QString comment;
    if (cur.CurEvent >= 1 && cur.CurEvent <= static_cast<int>(ev.EventDispNo.size())) {
        const int shown = ev.EventDispNo[static_cast<std::size_t>(cur.CurEvent - 1)];
        if (shown >= 1 && shown <= static_cast<int>(ev.EventDispOrder.size())) {
            const int e = ev.EventDispOrder[static_cast<std::size_t>(shown - 1)];
            if (e >= 0 && e < model::kMaxEvents) comment = model::ByteToStr(cur.Events[e].Comment);
        }
    }
    while (comment.endsWith(QLatin1Char(' '))) comment.chop(1);
    // The split depends on this font and on the label widths at the time of the call; a later
    // change of either needs another call.
    const QFontMetrics metrics(font());
    const std::array<QLabel*, 2>& ZoomCmtLabel = Trace->Grids->ZoomCmtLabel;
    const auto lines = CommentLines(platform::LoadResString(LangOffset + 4377), comment, ZoomCmtLabel[0]->width(),
                                    ZoomCmtLabel[1]->width(),
                                    [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    ZoomCmtLabel[0]->setText(lines.first);
    ZoomCmtLabel[1]->setText(lines.second);
}

// Uses mode 0 because the offset is itself the origin of mode 2 and would be measured against
// itself there.
void MainForm::DispZeroPosition() {
    MarkerResults->ShowZeroPosition(Distance(Ws, 0, Ws.CurWaveRec().ZeroOffset), Ws.Units.UnitText);
}

void MainForm::DispAcqRange() {
    // Without a trace the label is emptied, so the range of a closed trace does not linger.
    if (Ws.SelState.WaveCount == 0) {
        Parameters->DistRange->clear();
        return;
    }
    const model::TraceRecord& cur = Ws.CurWaveRec();
    const bool fiberEndView = Ws.SelState.DispMode[1] == 1;
    Parameters->DistRange->setText(AcqRangeText(Ws.Units, cur, model::PosToDist(Ws, 0, cur.AcqRange), fiberEndView));
}

void MainForm::DispSampling() {
    ParameterPanel& p = *Parameters;
    if (Ws.SelState.WaveCount == 0) {
        for (QLabel* l : {p.SmpStart, p.SmpEnd, p.SmpRes}) l->clear();
        return;
    }
    const model::TraceRecord& cur = Ws.CurWaveRec();
    const QString& unit = Ws.Units.UnitText;
    // While the horizontal offset is set the positions count from 0, else
    // from the zero offset.
    const bool offsetState = Ws.CurMeasState().Mode == model::StepHorizontalOffset;
    // With a zero offset of 1 km, a start at 3 km reads 3 km while the offset is being set and 2
    // km in the other steps.
    const int mode = offsetState ? 0 : 2;
    p.SmpStart->setText(Distance(Ws, mode, cur.SmpStart) + unit);
    p.SmpEnd->setText(ShortDistanceText(Distance(Ws, mode, cur.SmpEnd)) + unit);
    // The resolution is an interval, not a position, so it keeps mode 0 in every step; the zero
    // offset must not be taken off it.
    p.SmpRes->setText(Distance(Ws, 0, cur.SmpRes) + unit);
}

void MainForm::DispParameter() {
    if (Ws.SelState.WaveCount == 0) {
        Parameters->ClearRecord();
    } else {
        const model::TraceRecord& cur = Ws.CurWaveRec();
        Parameters->ShowRecord(cur, DateText(Settings.DateFormat, Ws.LangOffset, cur.DateTime));
    }
    // Both run with or without a trace, since each checks WaveCount itself and clears its own
    // labels.
    DispAcqRange();
    DispSampling();
}

}  // namespace mainwindow
