// The marker measurement results of the main window: the manual-result
// panel (splice and return loss, loss and total return loss), its masked
// form, the multi-fibre result panel with its Max and Min rows, and the
// marker position panels.
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

#include "model/units.h"
#include "model/workspace.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/core/result_texts.h"
#include "mainwindow/main_form.h"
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
    if (loss == kNoValue) return ws.Units.NoValueText;
    const double dist = model::PosToDist(ws, 1, static_cast<std::int32_t>(static_cast<std::int64_t>(to) - from));
    return LossPerDistText(ws.Units, (loss / 1000.0) / dist);
}

void SetColor(QLabel* l, const QColor& c) {
    if (!l) return;
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

}  // namespace

void MainForm::DispManualResult() {
    const model::SelStateBlock& sel = Ws.SelState;
    if (sel.DispMode[0] == model::ModeMultiFiber) {
        DispManualResult100();
        return;
    }
    model::TraceRecord& cur = Ws.CurWaveRec();
    const model::UnitFormatState& u = Ws.Units;
    const QString perBase = QStringLiteral("dB/") + u.BaseUnitText;
    const int LangOffset = Ws.LangOffset;

    if (cur.MarkerMode == 2) {
        model::LossResultBlock& lr = cur.LossResult;
        LossResultData[0]->setText(DistText(Ws, 0, lr.Distance));
        LossUnit[0]->setText(u.UnitText);
        if (lr.Loss == kNoValue) {
            LossResultData[1]->setText(u.NoValueText);
            LossResultData[2]->setText(u.NoValueText);
            lr.LossPerDist = kNoValue;
        } else {
            const double v = lr.Loss / 1000.0;
            LossResultData[1]->setText(model::FormatValue(v, u.LevelFormat));
            // Markers 0 apart leave no distance: no value is stored or shown.
            const double dist = model::PosToDist(Ws, 1, lr.Distance);
            const double q = v / dist;
            lr.LossPerDist = PerDistWord(lr.Loss, dist);
            LossResultData[2]->setText(lr.LossPerDist == kNoValue ? u.NoValueText : LossPerDistText(u, q));
            LossUnit[2]->setText(perBase);
        }
        TRLResultData->setText(TorlText(u, lr));
    } else {
        const model::SpliceResultBlock& sr = cur.SpliceResult;
        SpliceResultData[0]->setText(model::FormatDb(u, sr.SpliceLoss));
        if (cur.MeasMethod == 1) {
            SpliceResultTitle[5]->setText(platform::LoadResString(LangOffset + 4395));
            SpliceResultTitle[6]->setText(QStringLiteral("    ("));
        } else {
            SpliceResultTitle[5]->setText(platform::LoadResString(LangOffset + 4421));
            SpliceResultTitle[6]->setText(platform::LoadResString(LangOffset + 4437));
        }
        SpliceResultData[1]->setText(ReflectionText(u, cur));
        SpliceResultData[2]->setText(SectionLossText(Ws, sr.LossX1X2, cur.Markers[1], cur.Markers[2]));
        SpliceUnit[2]->setText(perBase);
        SpliceResultData[3]->setText(SectionLossText(Ws, sr.LossX3X4, cur.Markers[3], cur.Markers[4]));
        SpliceUnit[3]->setText(perBase);
    }
    const bool twoPoint = cur.LossMethod != 0;
    OptSplice2PA->setChecked(twoPoint);
    OptLoss2PA->setChecked(twoPoint);
    OptSpliceLSA->setChecked(!twoPoint);
    OptLossLSA->setChecked(!twoPoint);
}

// The per-distance words of the set follow a change of the distance unit;
// the file sets' loss panel shows the rows.
void MainForm::DispManualResult100() {
    model::TraceRecord& cur = Ws.CurWaveRec();
    model::TraceRecord& maxRec = Ws.WaveRec(1);
    model::TraceRecord& minRec = Ws.WaveRec(2);
    if (cur.MarkerMode == 2 && (DispChangeMask & 1)) {
        auto span = [this](const model::TraceRecord& r) {
            const std::int64_t l = SnappedLossSpan(r);
            return model::PosToDist(Ws, 1, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                               l, -model::kNoValue, model::kNoValue - 1)));
        };
        const double curDist = span(cur);
        cur.LossResult.LossPerDist = PerDistWord(cur.LossResult.Loss, curDist);
        std::int32_t hi = kNoValue, lo = kNoValue;
        const int fibers = std::min<int>(Ws.FiberNum, Ws.FiberCount());
        for (int i = 0; i < fibers; ++i) {
            model::TraceRecord& f = Ws.FiberWaveRec(i);
            f.LossResult.LossPerDist = PerDistWord(f.LossResult.Loss, span(f));
            const std::int32_t loss = f.LossResult.Loss;
            if (loss == kNoValue) continue;
            if (hi == kNoValue || loss > hi) hi = loss;
            if (lo == kNoValue || loss < lo) lo = loss;
        }
        maxRec.LossResult.Loss = hi;
        minRec.LossResult.Loss = lo;
        maxRec.LossResult.LossPerDist = PerDistWord(hi, curDist);
        minRec.LossResult.LossPerDist = PerDistWord(lo, curDist);
    }
    Links.FileSets->DispManualResult100();
    Links.FileSets->SetErrorFile();
}

void MainForm::DispManualResultMask() {
    const model::SelStateBlock& sel = Ws.SelState;
    if (Ws.CurMeasState().Mode == model::StepHorizontalOffset) {
        DispZeroPosition();
        return;
    }
    const model::TraceRecord& cur = Ws.CurWaveRec();
    const model::UnitFormatState& u = Ws.Units;
    const QString perBase = QStringLiteral("dB/") + u.BaseUnitText;
    if (cur.MarkerMode == 2) {
        const auto span = static_cast<std::int64_t>(cur.Markers[0]) - cur.Markers[1];
        LossResultData[0]->setText(DistText(Ws, 0, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                                        span, -model::kNoValue, model::kNoValue - 1))));
        LossResultData[1]->setText(u.NoValueText);
        LossResultData[2]->setText(u.NoValueText);
        TRLResultData->setText(u.NoValueText);
        LossUnit[0]->setText(u.UnitText);
        LossUnit[2]->setText(perBase);
    } else {
        for (QLabel* l : SpliceResultData) l->setText(u.NoValueText);
        SpliceUnit[2]->setText(perBase);
        SpliceUnit[3]->setText(perBase);
    }
}

void MainForm::DispMarkerPosition() {
    const model::SelStateBlock& sel = Ws.SelState;
    const model::TraceRecord& cur = Ws.CurWaveRec();
    const std::int16_t state = Ws.CurMeasState().Mode;
    if (cur.EventCount == 0 && state == model::StepAutoZoom) return;
    const model::UnitFormatState& u = Ws.Units;
    const bool marking = state == model::StepMarker || state == model::StepEditEvents;
    const QColor red = platform::ColorFromBgr(Ws.Colors.MarkerLabelColor);
    const QColor fore = palette().color(QPalette::WindowText);
    auto colorOf = [&](int i) { return marking && i == cur.CurMarker ? red : fore; };

    if (cur.MarkerMode == 2) {
        MarkPosition2[1]->setText(DistText(Ws, 2, cur.Markers[1]));
        MarkPosition2[0]->setText(DistText(Ws, 2, cur.Markers[0]));
        for (int i = 0; i < 2; ++i) {
            MakPosUnit2[i]->setText(u.UnitText);
            const QColor c = colorOf(i);
            SetColor(MakPosTitle2[i], c);
            SetColor(MakPosTitle2[i + 2], c);
            SetColor(MarkPosition2[i], c);
            SetColor(MakPosUnit2[i], c);
        }
    } else {
        for (int k : {1, 2, 0, 5, 3, 4}) MarkPosition[k]->setText(DistText(Ws, 2, cur.Markers[k]));
        for (int i = 0; i < 6; ++i) {
            MakPosUnit[i]->setText(u.UnitText);
            const QColor c = colorOf(i);
            SetColor(MakPosTitle[i], c);
            SetColor(MakPosTitle[i + 6], c);
            SetColor(MarkPosition[i], c);
            SetColor(MakPosUnit[i], c);
        }
    }
    RefreshWave(0);
}

}  // namespace mainwindow
