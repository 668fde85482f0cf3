/*
 * Turns the current trace and the measurement state into what the lower half of the window shows.
 * Values are gathered from the workspace, the settings and the trace view, the rules in `core`
 * turn them into texts, sizes and a layout model, and the code here hands those to the grids,
 * labels, menus and marker results. Build comes before everything that writes to the two panels,
 * and InitGridLayout before the first layout with event rows, because the layout sizes the event
 * table from the record it leaves. The layout pass decides which panels are visible; the Disp
 * routines fill them and can run again on their own.
 */
#include "mainwindow/window_panels.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "view/trace_view.h"
#include "mainwindow/auto_result_panel.h"
#include "mainwindow/topic_roles.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/result_texts.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/parameter_panel.h"
#include "mainwindow/window_context.h"
#include "platform/strings.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/picture_box.h"

namespace mainwindow {

namespace {

// The text carries no unit, so callers append one or pass it on separately. `mode` goes to
// PosToDist and selects the origin the position is counted from.
QString Distance(const model::Workspace& ws, int mode, std::int32_t position) {
    return DistanceText(model::PosToDist(ws, mode, position), ws.Units.DistFormat);
}

}  // namespace

WindowPanels::WindowPanels(WindowContext& context, MenuSwitches& menus, MarkerResultShows& markers)
    : context_(context), menus_(menus), markers_(markers) {}

// Both pointers are null until this has run, and the layout, parameter and result routines use
// them without a check.
WindowPanels::Built WindowPanels::Build(QWidget* form) {
    parameters_ = new ParameterPanel(form, &context_.Window);
    autoResults_ = new AutoResultPanel(form, &context_.Window);
    return {parameters_, autoResults_};
}

// One set of inputs goes through ComputeScreenLayout, and the resulting model is applied here, by
// the marker results and by the file sets, so all three follow the same decision. The trace view
// must already be set in the context.
void WindowPanels::SetScreenLayout() {
    // Comes first so that the narrower menu changes further down, for the event items and for
    // Prior/Next, are made after the general state and not before it.
    menus_.SetMenuState();
    const model::Workspace& ws = context_.Ws;
    const model::SelStateBlock& sel = ws.SelState;
    const model::TraceRecord& cur = ws.CurWaveRec();
    const int LangOffset = ws.LangOffset;
    const bool multiFiber = sel.DispMode[0] == model::ModeMultiFiber;
    const bool averageLoss = context_.Settings.IniData.AverageLossItem == 0;

    view::TraceView& tv = *context_.Trace;
    LayoutInputs in;
    in.WaveCount = sel.WaveCount;
    in.DispMode0 = sel.DispMode[0];
    in.State = ws.CurMeasState().Mode;
    in.MarkerMode = cur.MarkerMode;
    in.EditOp = cur.EditOp;
    in.EventCount = cur.EventCount;
    in.EventDispRange1 = tv.EventRange();
    in.MixDispCount = tv.MixRange();
    in.FiberSetHasKind1 = ws.WaveRec(1).FileKind == 1;
    const LayoutModel m = ComputeScreenLayout(in);

    platform::FlexGrid* const EventTbl = tv.EventGrids().EventTbl;
    // The view's panels and the automatic results; the marker results'
    // panels show themselves, as do the file sets'.
    using view::ViewPanel;
    using Panel = std::variant<std::monostate, ViewPanel, QWidget*>;
    // The position in this list is the index into the model's Panels, so an entry can't be moved,
    // dropped or added without the same change there. An empty entry holds a place for a panel
    // shown elsewhere; the loop below matches neither alternative for it and does nothing.
    const std::array<Panel, kLayoutPanelCount> panels{{
        ViewPanel::EventTable,
        autoResults_->AutoResult,
        {},  // MakPos6
        {},  // MakPos2
        ViewPanel::ZoomGrids,
        {},  // TabManualResult
        {},  // LossResult100
        {},  // ZeroPosFrame
        {},  // CmdExecute, CmdReturn
        ViewPanel::PositionStrip,
        ViewPanel::MarkerLines,
        ViewPanel::CursorLine,
        ViewPanel::Readout,
        {},  // FrmResult
        {},  // EventItem
        {},  // CmdPrior, CmdNext
        ViewPanel::ZeroLine,
        ViewPanel::OffsetLabel,
    }};
    for (int p = 0; p < kLayoutPanelCount; ++p) {
        // There are three cases: shown, hidden and not decided. An undecided panel is skipped and
        // keeps its present visibility, which is different from being hidden.
        const Tri& shown = m.Panels[static_cast<std::size_t>(p)];
        if (!shown) continue;
        const Panel& panel = panels[static_cast<std::size_t>(p)];
        if (const auto* viewPanel = std::get_if<ViewPanel>(&panel)) tv.SetPanelVisible(*viewPanel, *shown);
        if (QWidget* const* own = std::get_if<QWidget*>(&panel)) (*own)->setVisible(*shown);
    }
    // These two calls stand above the NoTrace return, so the marker results and the file sets get
    // the layout of an empty display as well.
    markers_.ShowLayout(m);
    context_.Links.FileSets->SetScreenLayout(m);
    if (m.Pointer) {
        switch (*m.Pointer) {
        case WavePointer::Default: tv.SetWavePointer(Qt::ArrowCursor); break;
        case WavePointer::Crosshair: tv.SetWavePointer(Qt::CrossCursor); break;
        case WavePointer::UpArrow: tv.SetWavePointer(Qt::UpArrowCursor); break;
        }
    }
    // Without a trace the event table, the readout, Prior/Next and the tab stops all stay as they
    // were.
    if (m.NoTrace) return;

    // The fifth line holds either the average loss or the total return loss. AverageLossItem 0
    // means the average loss, hence the negated flag; DispAutoResult makes the same test for the
    // value, and the two must agree or the heading won't fit the number.
    if (m.FifthLine) autoResults_->SetFifthLine(!averageLoss, LangOffset, ws.Units.BaseUnitText);

    if (m.TableRows > 0) {
        // Header plus one row a shown event, each as high as the header.
        EventTbl->SetRows(1);
        // With 5 shown events the grid gets 6 rows, and rows 1 to 5 take the height of header row
        // 0.
        EventTbl->SetRows(m.TableRows + 1);
        for (int r = 1; r <= m.TableRows; ++r) EventTbl->SetRowHeight(r, EventTbl->RowHeight(0));
        EventTblGeometryInputs g;
        g.Rows = m.TableRows;
        g.MultiFiber = multiFiber;
        g.MixTable = in.State == model::StepMixTable;
        // The width and height limits come from the record InitGridLayout computed, while the
        // first two column widths are read from the grid as it stands now.
        g.Sizes = eventTblSize_;
        g.Col0Twips = EventTbl->ColWidth(0);
        g.Col1Twips = EventTbl->ColWidth(1);
        g.SizeFactorX = context_.Look.SizeFactorX;
        g.Metrics = {15.0, EventTbl->GridLineWidth(), context_.Window.style()->pixelMetric(QStyle::PM_ScrollBarExtent)};
        g.FrameWidth = EventTbl->frameWidth();
        const auto [w, h] = EventTblGeometry(g);
        EventTbl->resize(w, h);
    }

    if (m.NoEventShown) menus_.DisableEventItems();
    // This is the same text the automatic results show for a fibre length out of range.
    if (tv.ReadoutSwitchedOn()) tv.ShowReadout(platform::LoadResString(LangOffset + 4326));

    // Prior/Next goes before the tab stops, which look at whether each button is hidden and so
    // need the final visibility.
    SetPriorNextState();
    SetButtonTabStop();
}

// Collects the positions of the shown events in display order and lets ComputePriorNext decide.
// The menus and the marker buttons get the same answer, so they can't disagree.
void WindowPanels::SetPriorNextState() {
    const model::Workspace& ws = context_.Ws;
    const view::EventOrderState& ev = context_.Trace->Events();
    const model::TraceRecord& cur = ws.CurWaveRec();
    PriorNextInputs in;
    in.State = ws.CurMeasState().Mode;
    in.EventDispRange1 = ev.EventDispRange[1];
    for (int k = 0; k < in.EventDispRange1 && k < static_cast<int>(ev.EventDispOrder.size()); ++k) {
        const int e = ev.EventDispOrder[static_cast<std::size_t>(k)];
        // An index outside the event array ends the list, so ShownPositions can be shorter than
        // EventDispRange1.
        if (e < 0 || e >= model::kMaxEvents) break;
        in.ShownPositions.push_back(cur.Events[e].Position[0]);
    }
    in.StartPos = cur.StartPos;
    in.EndPos = cur.EndPos;
    // CurEvent counts from 1: event 3 finds its number in the display at EventDispNo[2]. With no
    // current event, or one past the table, CurrentNo keeps its default.
    if (cur.CurEvent >= 1 && cur.CurEvent <= static_cast<int>(ev.EventDispNo.size()))
        in.CurrentNo = ev.EventDispNo[static_cast<std::size_t>(cur.CurEvent - 1)];
    in.FileKind = cur.FileKind;
    in.DispMode0 = ws.SelState.DispMode[0];
    const PriorNextModel m = ComputePriorNext(in);

    menus_.EnablePriorNext(m.Next, m.Prior);
    // An unset AutoZoom leaves that menu item as it is.
    if (m.AutoZoom) menus_.EnableAutoZoom(*m.AutoZoom);
    markers_.ShowPriorNext(m);
}

void WindowPanels::SetButtonTabStop() {
    const view::ScaleShiftPanel& scale = context_.Trace->ScaleFrame();
    // isHidden() looks at the button's own state, so a button in a window that isn't on screen yet
    // still gets its tab stop; isVisible() would deny it one.
    for (QPushButton* b : {scale.CmdHin, scale.CmdHout, scale.CmdFullView, scale.CmdVin, scale.CmdVout})
        b->setFocusPolicy(b->isHidden() ? Qt::ClickFocus : Qt::StrongFocus);
    markers_.SetButtonTabStops();
}

// Which routines run depends on the measurement state alone. `displayChanged` matters only to the
// multi-fibre marker results; the other states ignore it.
void WindowPanels::DispResult(std::int16_t displayChanged) {
    const model::Workspace& ws = context_.Ws;
    view::TraceView& tv = *context_.Trace;
    const view::EventOrderState& ev = tv.Events();
    const bool multiFiber = ws.SelState.DispMode[0] == model::ModeMultiFiber;
    // Read before the switch, because the flag is cleared at the end of this method.
    const bool masked = ev.MarkerOutFlag[0] == 1;

    switch (ws.CurMeasState().Mode) {
    case model::StepEventTable:
    case model::StepMixTable: {
        DispAutoResult();
        markers_.DispMarkerPosition();
        const bool mix = ws.CurMeasState().Mode == model::StepMixTable;
        // The mixed table counts its rows separately from the plain event table. Zero rows leads
        // to the empty display below.
        const int rows = mix ? ev.MixDispCount : ev.EventDispRange[1];
        if (rows > 0) {
            DispEventTable();
            break;
        }
        tv.MarkStale(view::Stale::ZeroLine);
        tv.SetWavePointer(Qt::ArrowCursor);
        tv.SetPanelVisible(view::ViewPanel::Readout, false);
        // The difference windows are redrawn only while the mouse is idle and no difference
        // waveform is held. The redraw flag is set before the signal, so directly connected
        // receivers already find it on; otherwise it is switched off and no signal goes out.
        if (context_.State.MouseBusy() == 0 && !context_.Links.AnalysisDialogs->DiffWaveHeld()) {
            context_.Links.AnalysisDialogs->SetDiffWaveRedraw(true);
            emit WaveWindowsRedraw();
        } else {
            context_.Links.AnalysisDialogs->SetDiffWaveRedraw(false);
        }
        break;
    }
    case model::StepMarker:
        markers_.DispMarkerPosition();
        if (multiFiber) {
            markers_.DispManualResult100(displayChanged);
        } else {
            markers_.DispManualResult(masked);
        }
        break;
    case model::StepAutoZoom:
        DispAutoResult();
        tv.DispZoomResult();
        markers_.DispMarkerPosition();
        break;
    case model::StepEditEvents:
        markers_.DispMarkerPosition();
        markers_.DispManualResult(masked);
        break;
    case model::StepHorizontalOffset:
        tv.MarkStale(view::Stale::ZeroLine);
        markers_.DispZeroPosition();
        break;
    default: break;
    }
    // Each case leaves only the switch, so every refresh arrives here, including those of states
    // that show no result. A marker-out mark therefore counts for one refresh.
    tv.ClearMarkerOutFlag();
}

// The fifth line must be written before the multi-fibre frame is updated, because that frame takes
// its text back from the label.
void WindowPanels::DispAutoResult() {
    const model::Workspace& ws = context_.Ws;
    const model::TraceRecord& cur = ws.CurWaveRec();
    const model::UnitFormatState& units = ws.Units;
    const int LangOffset = ws.LangOffset;
    const bool multiFiber = ws.SelState.DispMode[0] == model::ModeMultiFiber;
    const bool outOfRange = FiberLengthOutOfRange(cur);
    AutoResultPanel& a = *autoResults_;

    a.AutoResultData[0]->setText(EventCountText(context_.Trace->EventRange(), LangOffset));
    if (outOfRange)
        a.ShowOutOfRange(platform::LoadResString(LangOffset + 4326));
    else
        a.ShowFiberLength(ShortDistanceText(Distance(ws, 2, cur.FiberEndPos)), units.UnitText);
    a.AutoResultData[2]->setText(model::FormatDb(units, cur.TotalLoss));

    // The fifth line; the mask of a missing average is measured afresh every time.
    const bool averageLoss = context_.Settings.IniData.AverageLossItem == 0;
    bool masked = false;
    if (!averageLoss) {
        a.ShowTotalReturnLoss(TotalReturnLossText(units, cur));
    } else {
        const double length = outOfRange ? 0.0 : model::PosToDist(ws, 3, cur.FiberEndPos);
        // The average needs a known total loss and a positive length. Out of range sets the length
        // to 0.0, which masks the value too. Written as !(length > 0.0), the test also catches a
        // length that is not a number.
        masked = cur.TotalLoss == model::kNoValue || outOfRange || !(length > 0.0);
        a.ShowAverageLoss(AverageLossText(units, cur, length), QStringLiteral("dB/") + units.BaseUnitText, masked);
    }
    // The multi-fibre results frame repeats the fibre length, the total loss
    // and the fifth line.
    if (multiFiber) context_.Links.FileSets->DispAutoResult100(a.AutoResultData[4]->text(), masked);
}

// Goes from the current event to its shown number and back to the event record: CurEvent 4 reads
// EventDispNo[3]; if that holds 2, EventDispOrder[1] gives the record's index, counted from 0. If
// any check fails the comment stays empty, and both labels are still rewritten, so an earlier
// event's comment doesn't linger.
void WindowPanels::DispEventComment() {
    const view::EventOrderState& ev = context_.Trace->Events();
    const model::TraceRecord& cur = context_.Ws.CurWaveRec();
    const int LangOffset = context_.Ws.LangOffset;
    QString comment;
    if (cur.CurEvent >= 1 && cur.CurEvent <= static_cast<int>(ev.EventDispNo.size())) {
        const int shown = ev.EventDispNo[static_cast<std::size_t>(cur.CurEvent - 1)];
        if (shown >= 1 && shown <= static_cast<int>(ev.EventDispOrder.size())) {
            const int e = ev.EventDispOrder[static_cast<std::size_t>(shown - 1)];
            if (e >= 0 && e < model::kMaxEvents) comment = model::ByteToStr(cur.Events[e].Comment);
        }
    }
    while (comment.endsWith(QLatin1Char(' '))) comment.chop(1);
    // Line breaking is measured in the window's font, so labels given a different font would break
    // at the wrong place.
    const QFontMetrics metrics(context_.Window.font());
    const std::array<QLabel*, 2>& ZoomCmtLabel = context_.Trace->EventGrids().ZoomCmtLabel;
    const auto lines = CommentLines(platform::LoadResString(LangOffset + 4377), comment, ZoomCmtLabel[0]->width(),
                                    ZoomCmtLabel[1]->width(),
                                    [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    ZoomCmtLabel[0]->setText(lines.first);
    ZoomCmtLabel[1]->setText(lines.second);
}

void WindowPanels::DispAcqRange() {
    const model::Workspace& ws = context_.Ws;
    // With no trace loaded the label is emptied before any record is read.
    if (ws.SelState.WaveCount == 0) {
        parameters_->DistRange->clear();
        return;
    }
    const model::TraceRecord& cur = ws.CurWaveRec();
    const bool fiberEndView = ws.SelState.DispMode[1] == 1;
    parameters_->DistRange->setText(AcqRangeText(ws.Units, cur, model::PosToDist(ws, 0, cur.AcqRange), fiberEndView));
}

void WindowPanels::DispSampling() {
    const model::Workspace& ws = context_.Ws;
    ParameterPanel& p = *parameters_;
    if (ws.SelState.WaveCount == 0) {
        for (QLabel* l : {p.SmpStart, p.SmpEnd, p.SmpRes}) l->clear();
        return;
    }
    const model::TraceRecord& cur = ws.CurWaveRec();
    const QString& unit = ws.Units.UnitText;
    // While the horizontal offset is set the positions count from 0, else
    // from the zero offset.
    const bool offsetState = ws.CurMeasState().Mode == model::StepHorizontalOffset;
    const int mode = offsetState ? 0 : 2;
    p.SmpStart->setText(Distance(ws, mode, cur.SmpStart) + unit);
    p.SmpEnd->setText(ShortDistanceText(Distance(ws, mode, cur.SmpEnd)) + unit);
    // SmpRes uses mode 0 in both states, so the zero offset never enters it, unlike the start and
    // end above.
    p.SmpRes->setText(Distance(ws, 0, cur.SmpRes) + unit);
}

void WindowPanels::DispParameter() {
    const model::Workspace& ws = context_.Ws;
    if (ws.SelState.WaveCount == 0) {
        parameters_->ClearRecord();
    } else {
        const model::TraceRecord& cur = ws.CurWaveRec();
        parameters_->ShowRecord(cur, DateText(context_.Settings.DateFormat, ws.LangOffset, cur.DateTime));
    }
    // Called for the empty case too: both routines test the trace count themselves and clear their
    // labels.
    DispAcqRange();
    DispSampling();
}

// Headings and widths depend on the language offset, the size factor and the configured loss name,
// so a change to one of them shows in the grids only after this has run again.
void WindowPanels::InitGridLayout() {
    platform::FlexGrid* const EventTbl = context_.Trace->EventGrids().EventTbl;
    platform::FlexGrid* const EventZoom = context_.Trace->EventGrids().EventZoom;
    platform::FlexGrid* const ZoomResult = context_.Trace->EventGrids().ZoomResult;
    const int LangOffset = context_.Ws.LangOffset;
    const double fx = context_.Look.SizeFactorX;
    const GridMetrics m{15.0, EventTbl->GridLineWidth(),
                        context_.Window.style()->pixelMetric(QStyle::PM_ScrollBarExtent)};
    const QString tLossName = model::ByteToStr(context_.Settings.IniData.TLossName);

    const auto tblCols = ScaledWidths(kEventTblColTwips, fx);
    EventTbl->SetCols(8);
    for (int c = 0; c < 8; ++c) EventTbl->SetColWidth(c, tblCols[static_cast<std::size_t>(c)]);
    eventTblSize_ = ComputeEventTblSize(tblCols, EventTbl->RowHeight(0), m);
    // Only the width is settled here. The height depends on the number of shown events and is set
    // by SetScreenLayout.
    EventTbl->resize(eventTblSize_[0], EventTbl->height());
    EventTbl->SetTextMatrix(0, 0, platform::LoadResString(LangOffset + 4311));
    EventTbl->SetTextMatrix(0, 3, platform::LoadResString(LangOffset + 4313));
    EventTbl->SetTextMatrix(0, 4, platform::LoadResString(LangOffset + 4314));
    EventTbl->SetTextMatrix(0, 6, tLossName);
    EventTbl->SetTextMatrix(0, 7, platform::LoadResString(LangOffset + 4443));

    const int zoomRow = ScaledTwips(kZoomRowTwips, fx);
    const auto zoomCols = ScaledWidths(kEventZoomColTwips, fx);
    EventZoom->SetCols(5);
    for (int c = 0; c < 5; ++c) {
        EventZoom->SetColWidth(c, zoomCols[static_cast<std::size_t>(c)]);
        EventZoom->SetColAlignment(c, platform::FlexGrid::AlignRightCenter);
    }
    // The row count is set elsewhere, so the loop also stops at the last row the grid really has.
    for (int r = 0; r < 2 && r < EventZoom->Rows(); ++r) EventZoom->SetRowHeight(r, zoomRow);
    // The zoom grids show all their cells: no scroll bar, and room for the
    // frame around them.
    for (platform::FlexGrid* g : {EventZoom, ZoomResult}) {
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Room for two rows plus the frame at top and bottom. It reads the height of row 0, so it has
    // to follow the loop that sets it.
    EventZoom->resize(EventZoom->width(),
                      GridHeightPixels(EventZoom->RowHeight(0), 2, m) + 2 * EventZoom->frameWidth());
    EventZoom->SetTextMatrix(0, 0, platform::LoadResString(LangOffset + 4311));
    EventZoom->SetTextMatrix(0, 2, platform::LoadResString(LangOffset + 4409));
    EventZoom->SetTextMatrix(0, 3, platform::LoadResString(LangOffset + 4410));
    EventZoom->SetTextMatrix(0, 4, tLossName);

    const auto resultCols = ScaledWidths(kZoomResultColTwips, fx);
    ZoomResult->SetCols(4);
    for (int c = 0; c < 4; ++c) ZoomResult->SetColWidth(c, resultCols[static_cast<std::size_t>(c)]);
    for (int c = 1; c < 4; ++c) ZoomResult->SetColAlignment(c, platform::FlexGrid::AlignRightCenter);
    for (int r = 0; r < 3 && r < ZoomResult->Rows(); ++r) ZoomResult->SetRowHeight(r, zoomRow);
    int resultWidth = 2 * ZoomResult->frameWidth();
    for (int c = 0; c < 4; ++c) resultWidth += ZoomResult->columnWidth(c);
    // The grid may grow but is never narrowed. With a frame of 1 and columns of 60, 50, 50 and 40
    // pixels the sum is 202: a grid 180 wide becomes 202, one 240 wide stays.
    ZoomResult->resize(std::max(ZoomResult->width(), resultWidth),
                       GridHeightPixels(ZoomResult->RowHeight(0), 3, m) + 2 * ZoomResult->frameWidth());
    ZoomResult->SetTextMatrix(0, 0, platform::LoadResString(LangOffset + 4339));
    ZoomResult->SetTextMatrix(0, 2, platform::LoadResString(LangOffset + 4341));
    // The grids' names for assistive tools.
    const QString autoZoom = platform::LoadResString(LangOffset + 1065);
    EventTbl->setAccessibleName(platform::LoadResString(LangOffset + 6702));
    EventZoom->setAccessibleName(autoZoom);
    ZoomResult->setAccessibleName(autoZoom + QLatin1Char(' ') + platform::LoadResString(LangOffset + 4341));
}

// The item choice comes from the file sets and the marker results fill in the rest. The list is
// put together anew for each call.
view::FiberListControls WindowPanels::FiberList() {
    const EventItemControls item = context_.Links.FileSets->EventListControls();
    view::FiberListControls list{item.EventItem, item.OptItem2};
    markers_.FillFiberList(list);
    return list;
}

void WindowPanels::DispEventTable() { context_.Trace->DispEventTable(FiberList()); }

void WindowPanels::DispEventTable100() { context_.Trace->DispEventTable100(FiberList()); }

// ---- The panels as the menus show them ----

void WindowPanels::ShowMenuPanel(int panel, bool shown) {
    ParameterPanel& p = *parameters_;
    std::vector<QWidget*> widgets;
    switch (panel) {
    case PnlTitleLine: widgets = {p.TitleTitleLabel, p.TitleColon, p.TitleLabel}; break;
    case PnlFrmParameter: widgets = {p.FrmParameter}; break;
    case PnlFiberChooser: widgets = {p.SmpTitleLabel[18], p.Files100}; break;
    default: break;
    }
    for (QWidget* w : widgets) w->setVisible(shown);
}

// Each label keeps its own copy of the cursor, so a later change of CondMouseIcon shows only after
// another call.
void WindowPanels::SetConditionPointer(bool custom) {
    for (QWidget* w : parameters_->IorLabels()) {
        if (custom)
            w->setCursor(context_.Flags.CondMouseIcon);
        else
            w->setCursor(Qt::ArrowCursor);
    }
}

// Changes the label alone; the title in the trace record is not touched.
void WindowPanels::ShowTitle(const QString& title) { parameters_->TitleLabel->setText(title); }

}  // namespace mainwindow
