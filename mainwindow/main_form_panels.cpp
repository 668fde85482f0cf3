// The main window's lower half and its panels: which result panel and which
// control group each measurement state shows, with their captions and the
// event table's size; the screen refresh that adds the trace tabs and the
// result values; the Prior/Next state and the tab order of the buttons; and
// the values of the result and parameter panels, written from the current
// trace: the result panel of the measurement state, the automatic results,
// the event comment under the auto-zoom grids, the horizontal offset and the
// measurement parameters with the acquisition range and the sampling labels.
//
// The labels show plain text, so an "&" in a title or comment shows as it is.
#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "mainwindow/auto_result_panel.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_result_panel.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/panel3d.h"
#include "platform/strings.h"
#include "model/units.h"
#include "mainwindow/core/result_texts.h"
#include "mainwindow/parameter_panel.h"

namespace mainwindow {

// The dispersion views of normal mode draw themselves and return early, so neither the layout nor
// the tabs nor the result values are touched for them. Otherwise the layout comes first, then the
// tabs of the mode, then the results.
void MainForm::DispScreen() {
    model::SelStateBlock& sel = parts_.Ws.SelState;
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == 1) {
        parts_.Links.Dispersion->DispFiberEnd(1);
        return;
    }
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] >= 2 && sel.DispMode[1] <= 4) {
        parts_.Links.Dispersion->DispCDGraph();
        return;
    }
    SetScreenLayout();

    const int n = TabNameLength(parts_.Look.SizeMode);
    // A slot number outside the display slots gives an empty caption, so WaveRec is not asked for
    // a record by a bad number here.
    auto tabName = [&](int slot) {
        if (slot < 0 || slot >= model::kDisplaySlots) return QString();
        return TabName(model::ByteToStr(parts_.Ws.WaveRec(slot).FileName), n);
    };
    if (sel.DispMode[0] == model::ModeNormal) {
        for (int i = 0; i < model::kDisplaySlots; ++i) {
            // Only -1 counts as loaded; AllWaveClear writes 0. An empty slot shows its own number,
            // so slot 0 reads "1", and takes tab state 3.
            if (parts_.Ws.MeasState[static_cast<std::size_t>(i)].Loaded == -1) {
                parts_.SSTabWave[i]->SetCaption(tabName(i));
                parts_.SSTabWave[i]->setEnabled(true);
            } else {
                parts_.SSTabWave[i]->SetCaption(QString::number(i + 1));
                SSTabWave_State(i, 3);
            }
        }
        // Without a trace there is no current tab to mark and no result to write.
        if (sel.WaveCount == 0) return;
        SSTabWave_State(sel.CurWave[0], 0);
    } else if (sel.DispMode[0] == model::ModeBothEnds) {
        // Five captions are given for eight tabs; the last three stay empty strings, and those
        // tabs are disabled below.
        const QString captions[8] = {tabName(sel.WaveNoA), tabName(sel.WaveNoB), QStringLiteral("A + B"),
                                     QStringLiteral("B + A"), QStringLiteral("Both")};
        for (int i = 0; i < 8; ++i) {
            parts_.SSTabWave[i]->SetCaption(captions[i]);
            parts_.SSTabWave[i]->setEnabled(i < 5);
        }
        for (int i = 0; i < 5; ++i) SSTabWave_State(i, 1);
        for (int i = 5; i < 8; ++i) SSTabWave_State(i, 3);
        // The current tab is marked last, since the loops above have just given every tab its
        // plain state.
        SSTabWave_State(sel.CurWave[1], 0);
    }
    if (sel.WaveCount != 0) DispResult();
}

// Gathers the state into plain inputs, lets ComputeScreenLayout decide, and applies its answer to
// the widgets. SetMenuState runs first because later steps switch single menu items over its
// result. AllWaveClear calls this directly, so it must also work with no trace loaded.
void MainForm::SetScreenLayout() {
    SetMenuState();
    const model::SelStateBlock& sel = parts_.Ws.SelState;
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const int LangOffset = parts_.Ws.LangOffset;
    const bool multiFiber = sel.DispMode[0] == model::ModeMultiFiber;
    // The value 0 selects the average loss for the fifth line of the automatic results and any
    // other value the total return loss; DispAutoResult makes the same test.
    const bool averageLoss = parts_.Settings.IniData.AverageLossItem == 0;

    LayoutInputs in;
    in.WaveCount = sel.WaveCount;
    in.DispMode0 = sel.DispMode[0];
    in.State = parts_.Ws.CurMeasState().Mode;
    in.MarkerMode = cur.MarkerMode;
    in.EditOp = cur.EditOp;
    in.EventCount = cur.EventCount;
    in.EventDispRange1 = parts_.Trace->View.Events.EventDispRange[1];
    in.MixDispCount = parts_.Trace->View.Events.MixDispCount;
    in.FiberSetHasKind1 = parts_.Ws.WaveRec(1).FileKind == 1;
    const LayoutModel m = ComputeScreenLayout(in);

    view::TraceView& tv = *parts_.Trace;
    const view::EventGridsPanel& grids = *tv.Grids;
    platform::FlexGrid* const EventTbl = grids.EventTbl;
    // The place in this list is the panel's index in the layout model, so the entries must follow
    // the order of the panel numbers. Empty entries hold the places of panels that are not handled
    // here; dropping one would shift all those after it to the wrong answer.
    const std::array<std::vector<QWidget*>, kLayoutPanelCount> panels{{
        {EventTbl},
        {parts_.AutoResults->AutoResult},
        {parts_.MarkerResults->MakPos6},
        {parts_.MarkerResults->MakPos2},
        {grids.EventZoom, grids.ZoomResult, grids.ZoomCmtLabel[0], grids.ZoomCmtLabel[1]},
        {parts_.MarkerResults->TabManualResult},
        {},  // LossResult100: the file sets' panels apply their own
        {parts_.MarkerResults->ZeroPosFrame},
        {parts_.MarkerResults->CmdExecute, parts_.MarkerResults->CmdReturn},
        {tv.PosMarker},
        {tv.MarkerLine[1], tv.MarkerLine[2], tv.MarkerLine[3], tv.MarkerLine[4], tv.MarkerLine[5]},
        {tv.MarkerLine[0]},
        {tv.NowPosLabel, tv.NowPos},
        {},  // FrmResult
        {},  // EventItem
        {parts_.MarkerResults->CmdPrior, parts_.MarkerResults->CmdNext},
        {tv.ZeroLine},
        {tv.HoriOffLabel},
    }};
    for (int p = 0; p < kLayoutPanelCount; ++p) {
        const Tri& shown = m.Panels[static_cast<std::size_t>(p)];
        // An unset value means leave as it is: such a panel keeps the visibility it had, and only
        // a set value shows or hides it.
        if (!shown) continue;
        for (QWidget* w : panels[static_cast<std::size_t>(p)]) w->setVisible(*shown);
    }
    parts_.Links.FileSets->SetScreenLayout(m);
    // The overlay keeps its own record of the marker lines it shows.
    for (int i = 0; i < 6; ++i) {
        const Tri& shown = m.Panels[i == 0 ? LpMarkerLine0 : LpMarkerLines];
        if (shown && !*shown) tv.View.MarkerLineVisible[static_cast<std::size_t>(i)] = false;
    }
    // With no pointer in the model the cursor over the waveform stays unchanged.
    if (m.Pointer) {
        switch (*m.Pointer) {
        case WavePointer::Default: tv.Wave->setCursor(Qt::ArrowCursor); break;
        case WavePointer::Crosshair: tv.Wave->setCursor(Qt::CrossCursor); break;
        case WavePointer::UpArrow: tv.Wave->setCursor(Qt::UpArrowCursor); break;
        }
    }
    // With no trace the visibility and the cursor are already applied, but the table, the button
    // states and the tab order below are left as they were.
    if (m.NoTrace) return;

    if (m.FifthLine) parts_.AutoResults->SetFifthLine(!averageLoss, LangOffset, parts_.Ws.Units.BaseUnitText);

    // With no rows to show, the grid keeps its old rows and size.
    if (m.TableRows > 0) {
        // Header plus one row a shown event, each as high as the header.
        EventTbl->SetRows(1);
        // With 4 shown events the grid gets 5 rows: row 0 for the headings and rows 1 to 4 for the
        // events.
        EventTbl->SetRows(m.TableRows + 1);
        for (int r = 1; r <= m.TableRows; ++r) EventTbl->SetRowHeight(r, EventTbl->RowHeight(0));
        EventTblGeometryInputs g;
        g.Rows = m.TableRows;
        g.MultiFiber = multiFiber;
        g.MixTable = in.State == model::StepMixTable;
        g.Sizes = eventTblSize_;
        // The first two column widths are read back from the grid, so the size follows the widths
        // in force now and not the designed ones.
        g.Col0Twips = EventTbl->ColWidth(0);
        g.Col1Twips = EventTbl->ColWidth(1);
        g.SizeFactorX = parts_.Look.SizeFactorX;
        g.Metrics = {15.0, EventTbl->GridLineWidth(), style()->pixelMetric(QStyle::PM_ScrollBarExtent)};
        g.FrameWidth = EventTbl->frameWidth();
        const auto [w, h] = EventTblGeometry(g);
        EventTbl->resize(w, h);
    }
    if (m.ManualTab) parts_.MarkerResults->TabManualResult->setCurrentIndex(*m.ManualTab);

    // These event commands are switched off after SetMenuState has run, or it could turn them on
    // again.
    if (m.NoEventShown) {
        for (QAction* a :
             {parts_.MenuItems.MenuMeasItem[5], parts_.MenuItems.MenuMeasItem[25], parts_.MenuItems.MenuMeasItem[26],
              parts_.MenuItems.MenuWinItem[2], parts_.MenuItems.MenuWinItem[3], parts_.MenuItems.MenuCopyItem[5]})
            a->setEnabled(false);
    }
    // isHidden asks for the label's own flag and not whether the window is on screen, so the text
    // is also set while the window is not yet shown.
    if (!tv.NowPos->isHidden()) tv.NowPos->setText(platform::LoadResString(LangOffset + 4326));

    // The order matters: the first call sets whether Prior and Next are visible, and the second
    // reads that to choose their focus policy.
    SetPriorNextState();
    SetButtonTabStop();
}

// Collects the positions of the shown events, the trace's start and end and the current event's
// number, and has ComputePriorNext decide which way a step is possible. The answer goes to the two
// buttons and to their menu items.
void MainForm::SetPriorNextState() {
    const view::EventOrderState& ev = parts_.Trace->View.Events;
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    PriorNextInputs in;
    in.State = parts_.Ws.CurMeasState().Mode;
    in.EventDispRange1 = ev.EventDispRange[1];
    // The list ends at the first entry that is no valid event index, so it can be shorter than
    // EventDispRange1. With the order 2, 5, -1, 7 and a range of 4, only the positions of events 2
    // and 5 are taken.
    for (int k = 0; k < in.EventDispRange1 && k < static_cast<int>(ev.EventDispOrder.size()); ++k) {
        const int e = ev.EventDispOrder[static_cast<std::size_t>(k)];
        if (e < 0 || e >= model::kMaxEvents) break;
        in.ShownPositions.push_back(cur.Events[e].Position[0]);
    }
    in.StartPos = cur.StartPos;
    in.EndPos = cur.EndPos;
    // CurEvent counts from 1 and the array from 0, so event 3 reads entry 2. For a current event
    // outside the array CurrentNo keeps its default.
    if (cur.CurEvent >= 1 && cur.CurEvent <= static_cast<int>(ev.EventDispNo.size()))
        in.CurrentNo = ev.EventDispNo[static_cast<std::size_t>(cur.CurEvent - 1)];
    in.FileKind = cur.FileKind;
    in.DispMode0 = parts_.Ws.SelState.DispMode[0];
    const PriorNextModel m = ComputePriorNext(in);

    QPushButton* prior = parts_.MarkerResults->CmdPrior;
    QPushButton* next = parts_.MarkerResults->CmdNext;
    prior->setVisible(m.ButtonsVisible);
    next->setVisible(m.ButtonsVisible);
    // Item 14 is the Next command and item 15 the Prior one. Both get a state every time, while
    // the buttons below change only when the model gives a value.
    parts_.MenuItems.MenuMeasItem[14]->setEnabled(m.Next);
    parts_.MenuItems.MenuMeasItem[15]->setEnabled(m.Prior);
    // This runs after the layout step that switches the same item off when no event is shown, so a
    // value given here has the last word.
    if (m.AutoZoom) parts_.MenuItems.MenuMeasItem[5]->setEnabled(*m.AutoZoom);
    if (m.CmdNextEnabled) next->setEnabled(*m.CmdNextEnabled);
    if (m.CmdPriorEnabled) prior->setEnabled(*m.CmdPriorEnabled);
}

// A hidden button keeps out of the keyboard's tab order; it still takes a click.
void MainForm::SetButtonTabStop() {
    const MarkerResultPanel& r = *parts_.MarkerResults;
    const view::ScaleShiftPanel& scale = *parts_.Trace->ScaleShift;
    // The policy is set both ways on each call, so a button that was hidden and is shown again
    // gets back into the tab order.
    for (QPushButton* b : {scale.CmdHin, scale.CmdHout, scale.CmdFullView, scale.CmdVin, scale.CmdVout, r.CmdExecute,
                           r.CmdReturn, r.CmdNext, r.CmdPrior})
        b->setFocusPolicy(b->isHidden() ? Qt::ClickFocus : Qt::StrongFocus);
}

namespace {

// The text carries no unit; the callers append it or hand it over separately. The mode goes to
// PosToDist and settles what the position is counted from.
QString Distance(const model::Workspace& ws, int mode, std::int32_t position) {
    return DistanceText(model::PosToDist(ws, mode, position), ws.Units.DistFormat);
}

}  // namespace

// Writes the values of the panels that belong to the current measurement state; which panels are
// visible was settled by SetScreenLayout before. States without a case write nothing.
void MainForm::DispResult() {
    const model::SelStateBlock& sel = parts_.Ws.SelState;
    view::EventOrderState& ev = parts_.Trace->View.Events;
    const bool multiFiber = sel.DispMode[0] == model::ModeMultiFiber;
    // A MarkerOutFlag of 1 writes the masked form of the manual results in place of the values.
    auto manualResult = [this, &ev] {
        if (ev.MarkerOutFlag[0] == 1)
            markerResults_.DispManualResultMask();
        else
            markerResults_.DispManualResult();
    };

    switch (parts_.Ws.CurMeasState().Mode) {
    case model::StepEventTable:
    case model::StepMixTable: {
        DispAutoResult();
        markerResults_.DispMarkerPosition();
        const bool mix = parts_.Ws.CurMeasState().Mode == model::StepMixTable;
        // The mixed table has a row count of its own; the plain event table uses the count of
        // shown events.
        const int rows = mix ? ev.MixDispCount : ev.EventDispRange[1];
        if (rows > 0) {
            DispEventTable();
            break;
        }
        // From here on the table is empty: the zero line is drawn, the pointer goes back to the
        // arrow and the position readout is hidden.
        parts_.Trace->DrawZeroLine();
        parts_.Trace->Wave->setCursor(Qt::ArrowCursor);
        parts_.Trace->NowPosLabel->hide();
        parts_.Trace->NowPos->hide();
        // The two refresh signals go out only when the busy flag is clear and the difference wave
        // is not held. The redraw flag is set before them because directly connected slots run
        // inside the emit and would otherwise see the old value.
        if (parts_.State.BusyFlag(0) == 0 && !parts_.Links.AnalysisDialogs->DiffWaveHeld()) {
            parts_.Links.AnalysisDialogs->SetDiffWaveRedraw(true);
            emit FullWaveRefresh();
            emit DiffWaveRefresh();
        } else {
            parts_.Links.AnalysisDialogs->SetDiffWaveRedraw(false);
        }
        break;
    }
    case model::StepMarker:
        markerResults_.DispMarkerPosition();
        // The multi-fibre mode has its own writer, which is called without a look at the
        // marker-out flag.
        if (multiFiber) {
            markerResults_.DispManualResult100();
        } else {
            manualResult();
        }
        break;
    case model::StepAutoZoom:
        DispAutoResult();
        parts_.Trace->DispZoomResult();
        markerResults_.DispMarkerPosition();
        break;
    case model::StepEditEvents:
        markerResults_.DispMarkerPosition();
        manualResult();
        break;
    case model::StepHorizontalOffset:
        parts_.Trace->DrawZeroLine();
        DispZeroPosition();
        break;
    default: break;
    }
    // The flag holds for one call only. It is cleared in every state, so the next call shows the
    // real values unless it has been set again.
    ev.MarkerOutFlag[0] = 0;
}

// Fills the automatic result lines from the current trace: event count, fibre length, total loss
// and a fifth line with either the return loss or the average loss.
void MainForm::DispAutoResult() {
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const model::UnitFormatState& units = parts_.Ws.Units;
    const int LangOffset = parts_.Ws.LangOffset;
    const bool multiFiber = parts_.Ws.SelState.DispMode[0] == model::ModeMultiFiber;
    const bool outOfRange = FiberLengthOutOfRange(cur);
    AutoResultPanel& a = *parts_.AutoResults;

    a.AutoResultData[0]->setText(EventCountText(parts_.Trace->View.Events.EventDispRange[1], LangOffset));
    // An out-of-range fibre length is replaced by a text, and it also masks the average loss
    // further down, which needs that length.
    if (outOfRange)
        a.ShowOutOfRange(platform::LoadResString(LangOffset + 4326));
    else
        a.ShowFiberLength(ShortDistanceText(Distance(parts_.Ws, 2, cur.FiberEndPos)), units.UnitText);
    a.AutoResultData[2]->setText(model::FormatDb(units, cur.TotalLoss));

    // The fifth line; the mask of a missing average is measured afresh every time.
    const bool averageLoss = parts_.Settings.IniData.AverageLossItem == 0;
    bool masked = false;
    if (!averageLoss) {
        a.ShowTotalReturnLoss(TotalReturnLossText(units, cur));
    } else {
        // The length here is only the divisor of the average, so it is converted apart from the
        // shown one, by another mode. An out-of-range length becomes 0.0, which the next line
        // masks.
        const double length = outOfRange ? 0.0 : model::PosToDist(parts_.Ws, 3, cur.FiberEndPos);
        // The negated comparison masks a length of zero, a negative one and also a NaN, for which
        // a plain test for zero or less would be false.
        masked = cur.TotalLoss == model::kNoValue || outOfRange || !(length > 0.0);
        a.ShowAverageLoss(AverageLossText(units, cur, length), QStringLiteral("dB/") + units.BaseUnitText, masked);
    }
    // The multi-fibre results frame repeats the fibre length, the total loss
    // and the fifth line.
    if (multiFiber) parts_.Links.FileSets->DispAutoResult100(a.AutoResultData[4]->text(), masked);
}

void MainForm::DispEventComment() {
    const view::EventOrderState& ev = parts_.Trace->View.Events;
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const int LangOffset = parts_.Ws.LangOffset;
    QString comment;
    // The event is found in two steps, both counted from 1. With CurEvent 4, EventDispNo[3] gives
    // the shown number, say 2, and EventDispOrder[1] then gives the index of the event record. If
    // any step falls outside its range, the comment stays empty.
    if (cur.CurEvent >= 1 && cur.CurEvent <= static_cast<int>(ev.EventDispNo.size())) {
        const int shown = ev.EventDispNo[static_cast<std::size_t>(cur.CurEvent - 1)];
        if (shown >= 1 && shown <= static_cast<int>(ev.EventDispOrder.size())) {
            const int e = ev.EventDispOrder[static_cast<std::size_t>(shown - 1)];
            if (e >= 0 && e < model::kMaxEvents) comment = model::ByteToStr(cur.Events[e].Comment);
        }
    }
    while (comment.endsWith(QLatin1Char(' '))) comment.chop(1);
    // The window's font serves for measuring because SetControlFonts gives the window and both
    // comment labels the same list font. With different fonts the text could be split at the wrong
    // width.
    const QFontMetrics metrics(font());
    const std::array<QLabel*, 2>& ZoomCmtLabel = parts_.Trace->Grids->ZoomCmtLabel;
    const auto lines = CommentLines(platform::LoadResString(LangOffset + 4377), comment, ZoomCmtLabel[0]->width(),
                                    ZoomCmtLabel[1]->width(),
                                    [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    // Both labels are written each time, so an event with a short or empty comment leaves nothing
    // of the one before.
    ZoomCmtLabel[0]->setText(lines.first);
    ZoomCmtLabel[1]->setText(lines.second);
}

void MainForm::DispZeroPosition() {
    // Mode 0 is used because the offset itself is to be shown, counted from 0; counted from the
    // zero offset it would give no useful value.
    parts_.MarkerResults->ShowZeroPosition(Distance(parts_.Ws, 0, parts_.Ws.CurWaveRec().ZeroOffset),
                                           parts_.Ws.Units.UnitText);
}

// Shows the acquisition range, or an empty label with no trace. The fibre-end view is told by
// DispMode[1] alone and gets its own form of the text.
void MainForm::DispAcqRange() {
    if (parts_.Ws.SelState.WaveCount == 0) {
        parts_.Parameters->DistRange->clear();
        return;
    }
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const bool fiberEndView = parts_.Ws.SelState.DispMode[1] == 1;
    parts_.Parameters->DistRange->setText(
        AcqRangeText(parts_.Ws.Units, cur, model::PosToDist(parts_.Ws, 0, cur.AcqRange), fiberEndView));
}

void MainForm::DispSampling() {
    ParameterPanel& p = *parts_.Parameters;
    if (parts_.Ws.SelState.WaveCount == 0) {
        // With no trace the labels are emptied, as the current record would have nothing to show.
        for (QLabel* l : {p.SmpStart, p.SmpEnd, p.SmpRes}) l->clear();
        return;
    }
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const QString& unit = parts_.Ws.Units.UnitText;
    // While the horizontal offset is set the positions count from 0, else
    // from the zero offset.
    const bool offsetState = parts_.Ws.CurMeasState().Mode == model::StepHorizontalOffset;
    const int mode = offsetState ? 0 : 2;
    p.SmpStart->setText(Distance(parts_.Ws, mode, cur.SmpStart) + unit);
    p.SmpEnd->setText(ShortDistanceText(Distance(parts_.Ws, mode, cur.SmpEnd)) + unit);
    // The resolution is a spacing and not a position, so it takes mode 0 whatever the state.
    p.SmpRes->setText(Distance(parts_.Ws, 0, cur.SmpRes) + unit);
}

// The texts use the units in the workspace, so WaveDisplay and ScreenDisplay call SetUnitFormat
// before this. With no trace the units are not needed, and every part clears its labels.
void MainForm::DispParameter() {
    if (parts_.Ws.SelState.WaveCount == 0) {
        parts_.Parameters->ClearRecord();
    } else {
        const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
        parts_.Parameters->ShowRecord(cur, DateText(parts_.Settings.DateFormat, parts_.Ws.LangOffset, cur.DateTime));
    }
    // Both calls stand outside the branch because each tests the trace count itself and clears or
    // fills its own labels.
    DispAcqRange();
    DispSampling();
}

}  // namespace mainwindow
