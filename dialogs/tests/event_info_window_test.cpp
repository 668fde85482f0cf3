// The event information window over recording roles: rows and widths by
// the number of shown events, the height fitted to the rows, the current
// event kept in view, a row chosen for the main window, the titles after a
// unit change, the rebuild of a minimised window, the column widths that
// spring back, and the close when no event is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstring>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/event_info_window.h"
#include "dialogs/tests/window_roles.h"
#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/flex_grid.h"
#include "testsupport/qt_app.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"
#include "view/wave_view.h"

namespace {

using testing_qt::WithApplication;

// Drives the event window through the dialogs link and reads the outcome from its grid, the
// registry, the settings and the calls noted by the recording roles. Events fills the trace
// record, the display order and the table cells, Open loads the window from them, and Select moves
// the current event and refreshes. The number given to EventWinRefresh picks the work: 1 rebuilds,
// 2 redoes the distance title and values, 3 the comments, 4 the highlighted row. Model changes
// have to come before the load or refresh that reads them.
class EventWinTest : public ::testing::Test, private WithApplication, protected testing_dialogs::AnalysisBench {
protected:
    EventWinTest() {
        roles.host.Parent = &main;
        look.ListFont.setPixelSize(10);  // "Position(km)" fits its column
        // Placement is stored in twips, 15 to the pixel, so 1500 and 3000 put the frame at pixel
        // (100, 200).
        ini.EventWinLeft = 1500;
        ini.EventWinTop = 3000;
        ws.Units.DistUnit = 0;  // km
        // Has to follow a change of DistUnit, since the expected distance texts are built with the
        // DistFormat it sets.
        model::SetUnitFormat(ws);
        model::TraceRecord& r = ws.CurWaveRec();
        r.IOR = 1500000;
        r.ZeroOffset = 1000;
    }
    ~EventWinTest() override {
        // Deleted in the destructor body because the bench the window works on is a base class and
        // is destroyed after the body.
        if (registry[ui::kEventWin].Window) delete registry[ui::kEventWin].Window.data();
    }

    // n events, all shown, event i at (i + 1) km from the zero offset with
    // the comment "event i + 1"; the first one current.
    void Events(int n) {
        model::TraceRecord& r = ws.CurWaveRec();
        r.EventCount = static_cast<std::int16_t>(n);
        view::EventOrderState& ev = view.Events;
        // The second bound is the one the tests set to 0 to say that no event is shown.
        ev.EventDispRange = {0, static_cast<std::int16_t>(n)};
        for (int i = 0; i < n; ++i) {
            // The zero offset of 1000 is included, so index 0 lies at 101000, which is 100000 past
            // the offset and reads as 1 km.
            r.Events[i].Position[0] = 1000 + 100000 * (i + 1);
            std::memset(r.Events[i].Comment, 0, sizeof r.Events[i].Comment);
            std::strcpy(r.Events[i].Comment, qPrintable(QStringLiteral("event %1").arg(i + 1)));
            ev.EventDispOrder[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
            // Order entries are indexes from 0 while display numbers start at 1, which leaves 0
            // free to mark a hidden event.
            ev.EventDispNo[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
            roles.analysis.EventTblCells[QStringLiteral("%1,0").arg(i + 1)] = QString::number(i + 1);
        }
        r.CurEvent = 1;
    }
    // Fills the model first because the load builds the rows from it. Opening again in the same
    // test also puts the current event back to 1.
    dialogs::EventWin* Open(int n) {
        Events(n);
        link.LoadFloatWindow(ui::kEventWin);
        return Win();
    }
    dialogs::EventWin* Win() { return qobject_cast<dialogs::EventWin*>(registry[ui::kEventWin].Window.data()); }
    void Select(int eventNo) {
        ws.CurWaveRec().CurEvent = static_cast<std::int16_t>(eventNo);
        link.EventWinRefresh(4);
    }
    // Model rows do not count the title row, hence the + 1 to get a grid row. Gives -1 when no
    // row, or more than one, is selected.
    static int SelectedRow(const platform::FlexGrid& g) {
        const QModelIndexList rows = g.selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].row() + 1 : -1;
    }
    static void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
        // Qt reports the buttons still held after the event, so a release carries none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Aims at the middle of the position cell in viewport coordinates. The row must be scrolled
    // into view, or the point misses the viewport.
    static void ClickRow(platform::FlexGrid& g, int r) {
        const QPoint at = g.visualRect(g.model()->index(r - 1, 1)).center();
        Mouse(g.viewport(), QEvent::MouseButtonPress, at);
        Mouse(g.viewport(), QEvent::MouseButtonRelease, at);
    }
};

TEST_F(EventWinTest, LoadListsTheShownEventsOnTopAtItsStoredPlace) {
    dialogs::EventWin* w = Open(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(registry[ui::kEventWin].ShownFlag, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Event Information"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(100, 200));
    const platform::FlexGrid& g = *w->EventInfo;
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("No."));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Position(km)"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("Comments"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(g.TextMatrix(i, 0), QString::number(i));
        EXPECT_EQ(g.TextMatrix(i, 1), model::FormatValue(i, ws.Units.DistFormat).trimmed());
        EXPECT_EQ(g.TextMatrix(i, 2), QStringLiteral("event %1").arg(i));
    }
    EXPECT_EQ(SelectedRow(g), 1);
    // Twips again; these are the widths that a dragged column is set back to.
    EXPECT_EQ(w->SavedColWidth, (std::array<int, 3>{360, 1100, 7725}));
}

TEST_F(EventWinTest, RowsAndCommentWidthByTheNumberOfEventsAndTheHeightFitsTheRows) {
    const struct {
        // Both rows and visible count the title row, so 7 visible rows are the titles and six
        // events. Seven events need 8 rows, the list starts to scroll, and the comment column is
        // 240 twips (16 pixels) narrower.
        int events, rows, visible, commentWidth;
    } cases[] = {{1, 2, 2, 7725}, {4, 5, 5, 7725}, {6, 7, 7, 7725}, {7, 8, 7, 7485}, {20, 21, 7, 7485}};
    for (const auto& c : cases) {
        dialogs::EventWin* w = Open(c.events);
        ASSERT_NE(w, nullptr);
        const platform::FlexGrid& g = *w->EventInfo;
        EXPECT_EQ(g.Rows(), c.rows) << c.events;
        EXPECT_EQ(g.ColWidth(2), c.commentWidth) << c.events;
        // The client area ends at the grid's bottom, which ends at the last
        // visible row: no part row, no empty band.
        EXPECT_EQ(w->height(), g.height()) << c.events;
        // Row 0 of the Qt view is the first event, not the titles, which sit in the header outside
        // the viewport; that is why one is taken off visible below.
        const int rowPx = g.rowHeight(0);
        EXPECT_EQ(g.viewport()->height(), (c.visible - 1) * rowPx) << c.events;
        // The bar counts in rows: 20 events give 21 - 7 = 14 steps, and a list that fits gives 0.
        EXPECT_EQ(g.verticalScrollBar()->maximum(), c.rows - c.visible) << c.events;
        w->close();
        // Closing leaves the object alive, so it is deleted here and the next case loads a new
        // window.
        delete w;
    }
}

// Six events fit below the titles. An event below the view becomes the last visible row, 9 - 5 = 4
// on top; one above the view becomes the top row itself.
TEST_F(EventWinTest, CurrentEventScrollsIntoViewAsTheLastOrTheFirstOfSix) {
    dialogs::EventWin* w = Open(12);
    platform::FlexGrid& g = *w->EventInfo;
    EXPECT_EQ(g.TopRow(), 1);
    Select(9);
    EXPECT_EQ(SelectedRow(g), 9);
    EXPECT_EQ(g.TopRow(), 4);  // rows 4 to 9
    Select(2);
    EXPECT_EQ(SelectedRow(g), 2);
    EXPECT_EQ(g.TopRow(), 2);  // rows 2 to 7
    Select(5);
    EXPECT_EQ(g.TopRow(), 2);  // in view: nothing moves
}

TEST_F(EventWinTest, CurrentEventThatIsNotShownHighlightsNothingAndScrollsNothing) {
    dialogs::EventWin* w = Open(12);
    platform::FlexGrid& g = *w->EventInfo;
    Select(9);
    // Index 9 holds event 10. Its selection must clear the highlight on row 9 and leave the top
    // row at 4.
    view.Events.EventDispNo[9] = 0;  // event 10 hidden
    Select(10);
    EXPECT_EQ(SelectedRow(g), -1);
    EXPECT_EQ(g.TopRow(), 4);
}

TEST_F(EventWinTest, ChoosingAnotherRowHandsItToTheMainWindowTheCurrentOneNothing) {
    dialogs::EventWin* w = Open(5);
    platform::FlexGrid& g = *w->EventInfo;
    ClickRow(g, 1);  // the current event
    EXPECT_TRUE(roles.calls.isEmpty());
    EXPECT_EQ(link.Flags.EventWinClick, 0);

    ClickRow(g, 4);
    EXPECT_EQ(roles.calls, (QStringList{"SetEventTblRow(4)", "ActivateMainWindow"}));
    EXPECT_EQ(link.Flags.EventWinClick, 1);
    EXPECT_EQ(SelectedRow(g), 4);
    // The click only passes the row on; CurEvent keeps its value until the main window acts on the
    // call.
    EXPECT_EQ(ws.CurWaveRec().CurEvent, 1);  // the main window selects it

    // Enter on the grid acts as a click on its current row; other keys do not.
    roles.calls.clear();
    link.Flags.EventWinClick = 0;
    // Model row 2 is grid row 3. Moving there is not yet a choice, as the empty call list after
    // the other key confirms.
    g.setCurrentCell(2, 0);  // the arrow keys moved to row 3
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&g, &other);
    EXPECT_TRUE(roles.calls.isEmpty());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&g, &enter);
    EXPECT_EQ(roles.calls, (QStringList{"SetEventTblRow(3)", "ActivateMainWindow"}));
    EXPECT_EQ(link.Flags.EventWinClick, 1);
}

TEST_F(EventWinTest, UnitChangeRetitlesAndReformatsTheDistancesOnly) {
    dialogs::EventWin* w = Open(3);
    platform::FlexGrid& g = *w->EventInfo;
    // The number and the comment are changed at their source, so a refresh that read more than the
    // distances would show "changed" in the grid.
    roles.analysis.EventTblCells[QStringLiteral("1,0")] = QStringLiteral("changed");
    std::strcpy(ws.CurWaveRec().Events[0].Comment, "changed");
    ws.Units.DistUnit = 1;  // m
    model::SetUnitFormat(ws);
    link.EventWinRefresh(2);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Position(m)"));
    EXPECT_EQ(g.TextMatrix(2, 1), model::FormatValue(2000.0, ws.Units.DistFormat).trimmed());
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("event 1"));
    link.EventWinRefresh(3);  // the comments alone
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("changed"));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("1"));

    // A title wider than its column takes the short word.
    QFont wide = w->font();
    // Only the font grows, the column keeps its width, and so the full title no longer fits.
    wide.setPointSize(20);
    w->setFont(wide);
    link.EventWinRefresh(2);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Pos(m)"));
}

TEST_F(EventWinTest, RebuildRestoresAMinimisedWindow) {
    dialogs::EventWin* w = Open(3);
    w->showMinimized();
    ASSERT_TRUE(w->isMinimized());
    // Following the current event must not bring a minimised window back up; the full rebuild
    // does.
    link.EventWinRefresh(4);
    EXPECT_TRUE(w->isMinimized());
    link.EventWinRefresh(1);
    EXPECT_FALSE(w->isMinimized());
}

TEST_F(EventWinTest, DraggedColumnSpringsBackOnTheLeftButtonsRelease) {
    dialogs::EventWin* w = Open(3);
    platform::FlexGrid& g = *w->EventInfo;
    g.horizontalHeader()->resizeSection(1, 120);  // dragged wider
    // Makes sure the drag was noticed: 120 pixels are 1800 twips, so the check after the release
    // cannot pass by itself.
    ASSERT_NE(g.ColWidth(1), 1100);
    // The point lies over the first column, 24 pixels wide, so the release need not happen over
    // the column that was dragged.
    Mouse(g.horizontalHeader()->viewport(), QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(g.ColWidth(1), 1100);
    EXPECT_EQ(g.columnWidth(1), 1100 / 15);
}

TEST_F(EventWinTest, RebuildWithNoShownEventClosesTheWindowAndStoresItsPlace) {
    dialogs::EventWin* w = Open(3);
    w->move(40, 60);
    // With the range emptied, the rebuild takes the closing path, which must store the moved
    // place: 40 and 60 pixels become 600 and 900 twips.
    view.Events.EventDispRange[1] = 0;
    link.EventWinRefresh(1);
    EXPECT_EQ(registry[ui::kEventWin].ShownFlag, 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ini.EventWinLeft, 40 * 15);
    EXPECT_EQ(ini.EventWinTop, 60 * 15);
    link.EventWinRefresh(1);  // closed: nothing
}

}  // namespace
