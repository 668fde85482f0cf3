// The marker measurement results of the main window: the manual-result
// panel (splice and return loss, loss and total return loss), its masked
// form, the multi-fibre result panel with its Max and Min rows, and the
// marker position panels.
#include <QGroupBox>
#include <QMainWindow>
#include <QPushButton>
#include <algorithm>

#include "model/units.h"
#include "model/workspace.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/core/result_texts.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/marker_results.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "view/event_table_env.h"
#include "view/trace_view.h"
#include "platform/widgets/colors.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

// Stands for a missing result and is tested before a loss is used in arithmetic. The clamps below
// end at one less, so a long marker distance cannot turn into this value.
constexpr std::int32_t kNoValue = model::kNoValue;

// The mode is handed on to the conversion. This file uses 0 for shown distances and the zero
// offset, 2 for marker positions and 1 for the distance a loss is divided by.
QString DistText(const model::Workspace& ws, int mode, std::int32_t position) {
    return DistanceText(model::PosToDist(ws, mode, position), ws.Units.DistFormat);
}

// Loss per distance of a fibre section between two markers.
QString SectionLossText(const model::Workspace& ws, std::int32_t loss, std::int32_t from, std::int32_t to) {
    if (loss == kNoValue) return ws.Units.NoValueText;
    // The difference is taken in 64 bits because subtracting two 32-bit positions may overflow.
    const double dist = model::PosToDist(ws, 1, static_cast<std::int32_t>(static_cast<std::int64_t>(to) - from));
    // Losses are stored in thousandths: 350 over a distance of 2.0 gives 0.35 / 2.0 = 0.175.
    return LossPerDistText(ws.Units, (loss / 1000.0) / dist);
}

}  // namespace

// Shows the current trace's results on the tab that fits its marker mode: 2 fills the loss tab,
// other modes the splice tab. It is more than a display routine, since in mode 2 it also stores
// the loss per distance in the trace record. Multi-fibre mode is handed over with change mask 0,
// so the stored values there are shown without being recomputed.
void MarkerResults::DispManualResult() {
    const model::SelStateBlock& sel = ctx_.Ws.SelState;
    if (sel.DispMode[0] == model::ModeMultiFiber) {
        DispManualResult100(0);
        return;
    }
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const model::UnitFormatState& u = ctx_.Ws.Units;
    const QString perBase = QStringLiteral("dB/") + u.BaseUnitText;
    const int LangOffset = ctx_.Ws.LangOffset;

    if (cur.MarkerMode == 2) {
        model::LossResultBlock& lr = cur.LossResult;
        // Starts with the no-value text for both losses and an empty per-distance unit. If there
        // is no loss, these stay and the unit label keeps its earlier text.
        MarkerResultPanel::LossTexts texts{
            DistText(ctx_.Ws, 0, lr.Distance), u.UnitText, u.NoValueText, u.NoValueText, {}, {}};
        if (lr.Loss == kNoValue) {
            lr.LossPerDist = kNoValue;
        } else {
            // A stored loss of 1250 becomes 1.25 here.
            const double v = lr.Loss / 1000.0;
            texts.Loss = model::FormatValue(v, u.LevelFormat);
            // Markers 0 apart leave no distance: no value is stored or shown.
            const double dist = model::PosToDist(ctx_.Ws, 1, lr.Distance);
            lr.LossPerDist = PerDistWord(lr.Loss, dist);
            if (lr.LossPerDist != kNoValue) texts.LossPerDist = LossPerDistText(u, v / dist);
            texts.PerDistUnit = perBase;
        }
        texts.Torl = TorlText(u, lr);
        panel_->ShowLoss(texts);
    } else {
        const model::SpliceResultBlock& sr = cur.SpliceResult;
        // The title is set in both cases because the panel may still carry the one of a trace
        // measured the other way.
        if (cur.MeasMethod == 1)
            panel_->SetReturnLossTitle(platform::LoadResString(LangOffset + 4395), QStringLiteral("    ("));
        else
            panel_->SetReturnLossTitle(platform::LoadResString(LangOffset + 4421),
                                       platform::LoadResString(LangOffset + 4437));
        // Marker 0 is the "*" marker and 1 to 4 are X1 to X4, so the sections run from marker 1 to
        // 2 and from 3 to 4.
        panel_->ShowSplice({model::FormatDb(u, sr.SpliceLoss), ReflectionText(u, cur),
                            SectionLossText(ctx_.Ws, sr.LossX1X2, cur.Markers[1], cur.Markers[2]),
                            SectionLossText(ctx_.Ws, sr.LossX3X4, cur.Markers[3], cur.Markers[4])},
                           perBase);
    }
    panel_->SetLossMethod(cur.LossMethod != 0);
}

// Wave records 1 and 2 serve as the Max and Min rows and are overwritten here when the losses are
// gone through.
void MarkerResults::DispManualResult100(std::int16_t displayChanged) {
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    model::TraceRecord& maxRec = ctx_.Ws.WaveRec(1);
    model::TraceRecord& minRec = ctx_.Ws.WaveRec(2);
    // Only bit 0 counts: a mask of 3 recomputes, a mask of 2 just shows the rows again.
    if (cur.MarkerMode == 2 && (displayChanged & 1)) {
        auto span = [this](const model::TraceRecord& r) {
            const std::int64_t l = SnappedLossSpan(r);
            return model::PosToDist(
                ctx_.Ws, 1,
                static_cast<std::int32_t>(std::clamp<std::int64_t>(l, -model::kNoValue, model::kNoValue - 1)));
        };
        const double curDist = span(cur);
        cur.LossResult.LossPerDist = PerDistWord(cur.LossResult.Loss, curDist);
        // Both start as missing and not as 0, so the first valid loss sets both. Losses of 300,
        // none and 120 give Max 300 and Min 120; if no fibre has a loss, both rows stay without a
        // value.
        std::int32_t hi = kNoValue, lo = kNoValue;
        const int fibers = std::min<int>(ctx_.Ws.FiberNum, ctx_.Ws.FiberCount());
        for (int i = 0; i < fibers; ++i) {
            model::TraceRecord& f = ctx_.Ws.FiberWaveRec(i);
            // Stored before the check for a missing loss, so fibres left out of Max and Min get
            // their per-distance word renewed too.
            f.LossResult.LossPerDist = PerDistWord(f.LossResult.Loss, span(f));
            const std::int32_t loss = f.LossResult.Loss;
            if (loss == kNoValue) continue;
            if (hi == kNoValue || loss > hi) hi = loss;
            if (lo == kNoValue || loss < lo) lo = loss;
        }
        maxRec.LossResult.Loss = hi;
        minRec.LossResult.Loss = lo;
        // Max and Min are divided by the current trace's distance, not by that of the fibre the
        // loss came from.
        maxRec.LossResult.LossPerDist = PerDistWord(hi, curDist);
        minRec.LossResult.LossPerDist = PerDistWord(lo, curDist);
    }
    ctx_.Links.FileSets->DispManualResult100();
    ctx_.Links.FileSets->SetErrorFile();
}

// Writes only to the panel; the results stored in the trace record stay as they are. In the loss
// tab the distance is still shown, since it follows from the marker positions alone.
void MarkerResults::DispManualResultMask() {
    if (ctx_.Ws.CurMeasState().Mode == model::StepHorizontalOffset) {
        DispZeroPosition();
        return;
    }
    const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const model::UnitFormatState& u = ctx_.Ws.Units;
    const QString perBase = QStringLiteral("dB/") + u.BaseUnitText;
    if (cur.MarkerMode == 2) {
        // The distance is signed, "*" minus X: markers at 5000 and 8000 give -3000.
        const auto span = static_cast<std::int64_t>(cur.Markers[0]) - cur.Markers[1];
        const QString distance =
            DistText(ctx_.Ws, 0, static_cast<std::int32_t>(std::clamp<std::int64_t>(span, -kNoValue, kNoValue - 1)));
        panel_->ShowLoss({distance, u.UnitText, u.NoValueText, u.NoValueText, u.NoValueText, perBase});
    } else {
        panel_->ShowSplice({u.NoValueText, u.NoValueText, u.NoValueText, u.NoValueText}, perBase);
    }
}

void MarkerResults::DispMarkerPosition() {
    const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const std::int16_t state = ctx_.Ws.CurMeasState().Mode;
    // This return leaves the old position texts in place and does not mark the overlay stale.
    if (cur.EventCount == 0 && state == model::StepAutoZoom) return;
    const model::UnitFormatState& u = ctx_.Ws.Units;
    const bool marking = state == model::StepMarker || state == model::StepEditEvents;
    const QColor red = platform::ColorFromBgr(ctx_.Ws.Colors.MarkerLabelColor);
    const QColor fore = ctx_.Window.palette().color(QPalette::WindowText);
    const int count = cur.MarkerMode == 2 ? 2 : 6;
    std::array<QString, 6> positions;
    for (int i = 0; i < count; ++i) positions[static_cast<std::size_t>(i)] = DistText(ctx_.Ws, 2, cur.Markers[i]);
    // The current marker is highlighted only while markers are set or events edited. In other
    // steps -1 is passed and no row stands out.
    panel_->ShowPositions(count, positions, u.UnitText, marking ? cur.CurMarker : -1, red, fore);
    ctx_.Trace->MarkStale(view::Stale::Overlay);
}

MarkerResultPanel& MarkerResults::BuildPanel(QWidget* form, QObject* owner) {
    panel_ = new MarkerResultPanel(form, owner);
    return *panel_;
}

// The button handlers are captured by reference, so they must live as long as the connections,
// which end with the window or the button. A second call would connect again and run each handler
// twice per click.
void MarkerResults::ConnectButtons(MeasurementButtons& buttons) {
    QObject::connect(panel_->CmdExecute, &QPushButton::clicked, &ctx_.Window,
                     [&buttons] { buttons.CmdExecute_Click(); });
    QObject::connect(panel_->CmdNext, &QPushButton::clicked, &ctx_.Window, [&buttons] { buttons.CmdNext_Click(); });
    QObject::connect(panel_->CmdPrior, &QPushButton::clicked, &ctx_.Window, [&buttons] { buttons.CmdPrior_Click(); });
    QObject::connect(panel_->CmdReturn, &QPushButton::clicked, &ctx_.Window, [&buttons] { buttons.CmdReturn_Click(); });
}

// The panel's part of the panels' refreshes.

void MarkerResults::DispManualResult(bool masked) {
    if (masked)
        DispManualResultMask();
    else
        DispManualResult();
}

void MarkerResults::DispZeroPosition() {
    const model::Workspace& ws = ctx_.Ws;
    panel_->ShowZeroPosition(DistText(ws, 0, ws.CurWaveRec().ZeroOffset), ws.Units.UnitText);
}

void MarkerResults::ShowLayout(const LayoutModel& layout) {
    MarkerResultPanel& r = *panel_;
    // Ties each layout entry to the widgets it governs; Execute and Return share one entry, as do
    // Prior and Next.
    const std::pair<int, std::vector<QWidget*>> panels[] = {
        {LpMakPos6, {r.MakPos6}},
        {LpMakPos2, {r.MakPos2}},
        {LpTabManualResult, {r.TabManualResult}},
        {LpZeroPosFrame, {r.ZeroPosFrame}},
        {LpExecReturn, {r.CmdExecute, r.CmdReturn}},
        {LpPriorNext, {r.CmdPrior, r.CmdNext}},
    };
    for (const auto& [p, widgets] : panels) {
        const Tri& shown = layout.Panels[static_cast<std::size_t>(p)];
        // An entry without a value leaves the widgets' visibility unchanged, which differs from
        // false, which hides them.
        if (!shown) continue;
        for (QWidget* w : widgets) w->setVisible(*shown);
    }
    // The tab changes only when a trace is present and the layout names one; otherwise the user's
    // choice stays.
    if (!layout.NoTrace && layout.ManualTab) r.TabManualResult->setCurrentIndex(*layout.ManualTab);
}

// Both buttons are shown or hidden together but enabled separately; an enable state that is not
// set keeps the present one.
void MarkerResults::ShowPriorNext(const PriorNextModel& state) {
    QPushButton* prior = panel_->CmdPrior;
    QPushButton* next = panel_->CmdNext;
    prior->setVisible(state.ButtonsVisible);
    next->setVisible(state.ButtonsVisible);
    if (state.CmdNextEnabled) next->setEnabled(*state.CmdNextEnabled);
    if (state.CmdPriorEnabled) prior->setEnabled(*state.CmdPriorEnabled);
}

void MarkerResults::SetButtonTabStops() {
    const MarkerResultPanel& r = *panel_;
    // Hidden buttons drop out of the tab order, so this has to run again after visibility changes.
    // Qt's isHidden looks at the button's own state, so it gives the right answer even before the
    // window is shown.
    for (QPushButton* b : {r.CmdExecute, r.CmdReturn, r.CmdNext, r.CmdPrior})
        b->setFocusPolicy(b->isHidden() ? Qt::ClickFocus : Qt::StrongFocus);
}

void MarkerResults::FillFiberList(view::FiberListControls& list) {
    list.MakPos2 = panel_->MakPos2;
    list.MakPos6 = panel_->MakPos6;
}

}  // namespace mainwindow
