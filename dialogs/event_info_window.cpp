/*
 * Keeps a three-column grid of the shown events in step with the current trace and passes a chosen
 * row back to the main window. Form_Load has to follow construction: it takes the grid width and
 * geometry that EventWinSetSize reads, then runs the first refresh. EventWinRefresh fills the grid
 * by mode and moves the highlight to the current event; a click or Enter goes the other way,
 * through EventInfo_Click. Grid rows count from 1 below the header row 0, while EventDispOrder is
 * indexed from 0 and holds event indexes from 0.
 */
#include "dialogs/event_info_window.h"

#include <QCloseEvent>
#include <algorithm>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include "dialogs/analysis_window_context.h"
#include "dialogs/core/event_info_window_rules.h"
#include "dialogs/float_placement.h"
#include "mainwindow/core/analysis_window_host.h"
#include "mainwindow/core/dialog_host.h"
#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "platform/font_faces.h"
#include "platform/strings.h"
#include "platform/widgets/flex_grid.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"
#include "view/wave_roles.h"

namespace dialogs {

namespace {

// Rounds to whole pixels. At 96 dots per inch a pixel is 15 twips, so the designed 9255 by 1710
// becomes 617 by 114.
int Pixels(double twips) { return model::RoundToInt32(platform::TwipsToPixels(twips)); }

}  // namespace

EventWin::EventWin(model::Workspace& ws, const ui::WindowLook& look, const AnalysisWindowContext& ctx, QWidget* parent)
    : FloatingWindow(ws, ctx, look, parent,
                     Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint,
                     "EventWin", ui::kEventWin) {
    resize(Pixels(kDesignedWidthTwips), Pixels(kDesignedHeightTwips));

    EventInfo = new platform::FlexGrid(this);
    EventInfo->setObjectName(QStringLiteral("EventInfo"));
    EventInfo->setGeometry(0, 0, width(), height());
    EventInfo->SetCols(3);
    EventInfo->SetFixedCols(0);
    // One line around the grid, as the grid's own lines: its height is
    // counted in those.
    EventInfo->setFrameStyle(QFrame::Box | QFrame::Plain);
    EventInfo->setLineWidth(EventInfo->GridLineWidth());
    // The grid's height is counted from rows and lines alone, so a horizontal bar would cover part
    // of the rows.
    EventInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The whole current row is highlighted.
    EventInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    EventInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column borders can be dragged; the release puts them back.
    EventInfo->SetAllowUserResizing(true);
    // The filter sees the grid's keys before the grid does, which is how Enter reaches
    // EventInfo_KeyPress.
    EventInfo->installEventFilter(this);
    connect(EventInfo, &platform::FlexGrid::Click, this, [this] { EventInfo_Click(); });
    connect(EventInfo, &platform::FlexGrid::MouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { EventInfo_MouseUp(b); });
}

void EventWin::Form_Load() {
    setWindowTitle(platform::LoadResString(ws_.LangOffset + 3401));
    look_.SetFormSize(*this, false);

    // The header row is scaled before EventWinSaveSize below, because that height enters the
    // geometry from which all later row heights are taken.
    double rowHeight = EventInfo->RowHeight(0) * look_.SizeFactorY;
    // The serif face gets a tenth more height: a row of 300 twips at factor 1 becomes 330.
    if (look_.ListFont.family() == QLatin1String(platform::kFaceSerif)) rowHeight *= 1.1;
    EventInfo->SetRowHeight(0, model::RoundToInt32(rowHeight));
    EventWinSetFont();

    const model::SettingsBlock& ini = ctx_.Ini;
    move(Pixels(ini.EventWinLeft), Pixels(ini.EventWinTop));
    ui::FloatingWindowEntry& entry = Entry();
    // The flag is raised before the first refresh, because that refresh may close the window and
    // the test after it reads the flag.
    entry.ShownFlag = 1;
    // This width stays the fixed base for EventWinSetSize, so repeated refreshes do not add the
    // extra pixels on top of each other.
    loadGridWidth_ = EventInfo->width();
    geom_ = EventWinSaveSize(*EventInfo, *this);

    EventWinRefresh(1);
    if (entry.ShownFlag == 0) return;  // no event shown: closed again
    // Nothing stored yet (a fresh settings file): beside the main window.
    if (ini.EventWinLeft == 0 && ini.EventWinTop == 0)
        move(DefaultFloatFrame(size(), ctx_.Host.DialogParent(), mainwindow::BesideMain::Right, false).topLeft());
    // The widths are taken after the first fill, which sets them; EventInfo_MouseUp goes back to
    // these values.
    for (int c = 0; c < 3; ++c) SavedColWidth[static_cast<std::size_t>(c)] = EventInfo->ColWidth(c);
    show();
    ui::WindowTopMost(this);
}

void EventWin::EventWinSetFont() {
    EventInfo->setFont(look_.ListFont);
    EventInfo->horizontalHeader()->setFont(look_.ListFont);
    setFont(look_.ListFont);
}

int EventWin::ShownEvents() const { return ctx_.Trace.Geometry().EventRange(); }

const model::EventEntry* EventWin::ShownEvent(int i) const {
    // Row 1 reads EventDispOrder[0]. The callers keep i between 1 and ShownEvents(), so only the
    // stored index needs a check here.
    const int k = ctx_.Trace.Geometry().Events().EventDispOrder[static_cast<std::size_t>(i - 1)];
    if (k < 0 || k >= model::kMaxEvents) return nullptr;
    return &ws_.CurWaveRec().Events[k];
}

void EventWin::EventWinRefresh(int mode) {
    switch (mode) {
    case 1:
        if (ShownEvents() == 0) {
            close();
            return;
        }
        // The size step goes first: it creates the rows the other steps write into and sets the
        // column width that EventWinSetTitles measures against.
        EventWinSetSize();
        EventWinSetTitles();
        EventWinSetNumbers();
        EventWinSetPositions();
        EventWinSetComments();
        break;
    case 2:
        EventWinSetTitles();
        EventWinSetPositions();
        break;
    case 3: EventWinSetComments(); break;
    case 4: break;
    // An unknown mode leaves the highlight alone too, whereas mode 4 goes on to the selection
    // below.
    default: return;
    }
    const int row = EventWinCurrentRow(ws_.CurWaveRec().CurEvent, ctx_.Trace.Geometry().Events().EventDispNo);
    if (row >= 1 && row < EventInfo->Rows()) {
        EventInfo->SetRow(row);
        EventWinSelectRow();
    } else {
        // The current event is not a shown one: no row is highlighted.
        EventInfo->clearSelection();
    }
}

void EventWin::EventWinSetSize() {
    const int n = ShownEvents();
    // One row more than the events, for the header: 5 events give 6 rows.
    EventInfo->SetRows(n + 1);
    const EventWinColumns cols = EventWinColumnWidths(EventInfo->Rows(), look_.SizeFactorX, look_.SizeMode);
    for (int c = 0; c < 3; ++c) EventInfo->SetColWidth(c, cols.Width[static_cast<std::size_t>(c)]);
    // Every row is one pitch high, its lower line included, as the window's
    // height counts them.
    const int pitch = geom_[0];
    // The pitch is in pixels while SetRowHeight takes twips, so it is converted back.
    for (int r = 0; r < EventInfo->Rows(); ++r)
        EventInfo->SetRowHeight(r, model::RoundToInt32(platform::PixelsToTwips(pitch)));
    EventInfo->resize(loadGridWidth_ + cols.GridExtraPixels, EventInfo->height());

    // Only the minimized bit is cleared, so that the window is sized in a restored state and its
    // other state bits survive.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    const int gridHeight = EventWinGridHeight(EventInfo->GridLineWidth(), EventWinVisibleRows(n), geom_);
    EventInfo->resize(EventInfo->width(), gridHeight);
    // The outer height that ends the client area at the grid's bottom edge,
    // less the frame as it was at load.
    const int frame = Pixels(geom_[1]) - geom_[2];
    // The window holds the grid whole, the Large size's wider grid too.
    setFixedSize(std::max(width(), EventInfo->width()),
                 Pixels(EventWinHeightTwips(geom_, EventInfo->height())) - frame);
}

void EventWin::EventWinSetTitles() {
    const QString unit = QLatin1Char('(') + ws_.Units.UnitText + QLatin1Char(')');
    QString title = platform::LoadResString(ws_.LangOffset + 3403) + unit;
    // The title's width as the header draws it, its margins included.
    const QHeaderView* header = EventInfo->horizontalHeader();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // font() is the window's font, which EventWinSetFont keeps the same as the header's, so the
    // measure fits what the header draws.
    const int titleWidth = QFontMetrics(font()).horizontalAdvance(title) + margins;
    // Both sides are compared in twips. A title wider than its column gives way to the other text,
    // with the same unit behind it; mode 2 repeats this test when the unit changes.
    if (platform::PixelsToTwips(titleWidth) > EventInfo->ColWidth(1))
        title = platform::LoadResString(ws_.LangOffset + 3404) + unit;
    EventInfo->SetTextMatrix(0, 0, QStringLiteral("No."));
    EventInfo->SetTextMatrix(0, 1, title);
    EventInfo->SetTextMatrix(0, 2, platform::LoadResString(ws_.LangOffset + 3405));
    // The first two titles are aligned right, like the figures below them; the comment title is
    // left as it is.
    for (int c = 0; c < 2; ++c)
        if (QTableWidgetItem* it = EventInfo->horizontalHeaderItem(c))
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void EventWin::EventWinSetNumbers() {
    EventInfo->SetColAlignment(0, platform::FlexGrid::AlignRightCenter);
    const int n = ShownEvents();
    // The number is the main event table's own text for that row, so both show the same.
    for (int i = 1; i <= n; ++i) EventInfo->SetTextMatrix(i, 0, ctx_.Analysis.EventTblText(i, 0));
}

void EventWin::EventWinSetPositions() {
    EventInfo->SetColAlignment(1, platform::FlexGrid::AlignRightCenter);
    const int n = ShownEvents();
    for (int i = 1; i <= n; ++i) {
        const model::EventEntry* event = ShownEvent(i);
        // A row without a valid event is skipped and keeps the text it had.
        if (!event) continue;
        const double d = model::PosToDist(ws_, 2, event->Position[0]);
        // Trimmed, so that blanks from the format do not push the figure away from the column's
        // right edge.
        EventInfo->SetTextMatrix(i, 1, model::FormatValue(d, ws_.Units.DistFormat).trimmed());
    }
}

void EventWin::EventWinSetComments() {
    EventInfo->SetColAlignment(2, platform::FlexGrid::AlignLeftCenter);
    const int n = ShownEvents();
    for (int i = 1; i <= n; ++i)
        if (const model::EventEntry* event = ShownEvent(i))
            EventInfo->SetTextMatrix(i, 2, model::ByteToStr(event->Comment));
}

void EventWin::EventWinSelectRow() {
    const int r = EventInfo->Row();
    if (r < 1 || r >= EventInfo->Rows()) return;
    // The table's own rows leave out the header: grid row 3 is selectRow(2).
    EventInfo->selectRow(r - 1);
    EventInfo->SetCol(0);
    const int top = EventInfo->TopRow();
    const int next = EventWinTopRow(r, EventInfo->Rows(), top);
    // The grid is scrolled only when the wanted top row differs from the present one.
    if (next != top) EventInfo->SetTopRow(next);
}

void EventWin::EventInfo_Click() {
    EventWinSelectRow();
    const int r = EventInfo->Row();
    // The header and rows beyond the shown events choose nothing.
    if (r < 1 || r > ShownEvents()) return;
    const view::EventOrderState& ev = ctx_.Trace.Geometry().Events();
    // Choosing the current event again ends here, without activating the main window. CurEvent
    // counts from 1 and the order from 0, so an order value of 4 matches a CurEvent of 5.
    if (ws_.CurWaveRec().CurEvent == ev.EventDispOrder[static_cast<std::size_t>(r - 1)] + 1) return;
    ctx_.Analysis.SetEventTblRow(r);
    // Set before the activation, so that whatever runs because of it already finds the flag.
    ctx_.Flags.EventWinClick = 1;
    ctx_.Analysis.ActivateMainWindow();
}

void EventWin::EventInfo_KeyPress(int key) {
    // 13 is the code of the Enter key; eventFilter passes it for both Return and the keypad's
    // Enter.
    if (key == 13) EventInfo_Click();
}

void EventWin::EventInfo_MouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    // A release without a drag finds the widths equal and sets nothing.
    for (int c = 0; c < 3; ++c)
        if (EventInfo->ColWidth(c) != SavedColWidth[static_cast<std::size_t>(c)])
            EventInfo->SetColWidth(c, SavedColWidth[static_cast<std::size_t>(c)]);
}

bool EventWin::eventFilter(QObject* watched, QEvent* e) {
    if (watched == EventInfo && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The arrow keys move the grid's current row as a click does.
            const int current = EventInfo->currentRow();
            // currentRow() leaves out the header, so 2 becomes grid row 3; -1 means no current
            // row, and the grid's row then stays as it was.
            if (current >= 0) EventInfo->SetRow(current + 1);
            EventInfo_KeyPress(13);
            // Returning true keeps the key from the grid.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Left and Top are the frame's, as move() places it.
void EventWin::closeEvent(QCloseEvent* e) {
    // The normal state comes back before the place is stored, or the settings would get the frame
    // of a minimized or maximized window.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) setWindowState(Qt::WindowNoState);
    model::SettingsBlock& ini = ctx_.Ini;
    StoreFrameTopLeft(ini.EventWinLeft, ini.EventWinTop);
    LeaveEntry();
    e->accept();
}

// Row and line heights come from the grid, but the window's height is given twice: with its frame
// in twips, and the client area alone in pixels. The header row must have its final height by
// then.
EventWinGeomValues EventWinSaveSize(const platform::FlexGrid& eventInfo, const QWidget& window) {
    return EventWinGeometry(eventInfo.RowHeight(0), eventInfo.GridLineWidth(),
                            platform::PixelsToTwips(window.frameGeometry().height()), window.height());
}

void EventWinRefresh(const AnalysisWindowContext& ctx, int mode) {
    if (EventWin* w = ShownWindow<EventWin>(ctx.FloatWins, ui::kEventWin)) w->EventWinRefresh(mode);
}

}  // namespace dialogs
