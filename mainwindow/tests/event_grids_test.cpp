// A public sample trace opened shows its stored events in the event table,
// and a row chosen there becomes the current event: the opening and the
// panels over a window's context.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include "model/units.h"
#include "model/workspace.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/event_table_controls.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "mainwindow/trace_opening.h"
#include "mainwindow/trace_refresh.h"
#include "mainwindow/window_panels.h"
#include "platform/widgets/flex_grid.h"
#include "testsupport/sample_files.h"

namespace {

class EventGridsTest : public testing_mainwindow::WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        ScriptLinks();
        model::RegisterDisplaySlots(ws);
        // As at start-up: the settings' repairs, the units' format and the
        // event table's columns.
        mainwindow::CheckOptionDefault(settings.IniData);
        model::SetUnitFormat(ws);
        panels.InitGridLayout();
    }

    // Opens the sample trace and shows its event table; the table's grid.
    platform::FlexGrid& OpenSampleEventTable() {
        const QString sample =
            QString::fromStdString((testsupport::SamplesDir() / "sid5432__M200_Sample_005_S13.sor").string());
        EXPECT_EQ(opening.FileOpen(QDir(sample).canonicalPath(), 0), 0);
        ctx.Trace->MakeEventList();
        platform::FlexGrid& grid = *ctx.Trace->EventGrids().EventTbl;
        grid.SetRows(ctx.Trace->EventRange() + 1);
        panels.DispEventTable();
        return grid;
    }

    // The opening refreshes the traces over the real panels.
    mainwindow::WindowPanels panels{ctx, roles, roles};
    mainwindow::WindowPanels::Built own = panels.Build(area);
    mainwindow::TraceRefresh traces{ctx, panels, roles};
    testing_mainwindow::RecordedOpening opening{ctx, traces, roles, roles};
};

TEST_F(EventGridsTest, OpenedTraceShowsItsStoredEvents) {
    ws.Units.DistUnit = 1;  // m
    platform::FlexGrid& tbl = OpenSampleEventTable();

    // Five stored events, the first at the zero offset.
    ASSERT_EQ(tbl.Rows(), 5);
    EXPECT_EQ(tbl.TextMatrix(0, 1), "Position(m)");
    EXPECT_EQ(tbl.TextMatrix(0, 6), "T.Loss(dB)");
    const double metres[] = {91.4, 395.3, 796.1, 3787.2};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(tbl.TextMatrix(r, 0), QStringLiteral("0%1").arg(r));
        EXPECT_NEAR(tbl.TextMatrix(r, 1).toDouble(), metres[r - 1], 0.06) << "row " << r;
    }
    EXPECT_EQ(tbl.TextMatrix(4, 3), "  END  ");

    int refreshed = 0;
    QObject::connect(ctx.Trace, &view::TraceView::EventWinRefresh, [&](int k) { refreshed = k; });
    tbl.SetRow(3);
    ctx.Trace->SelectEventRow();
    EXPECT_EQ(ws.CurWaveRec().CurEvent, 4);
    EXPECT_EQ(refreshed, 4);
    EXPECT_EQ(tbl.CellBackColorAt(3, 1), tbl.BackColorSel());
}

// Enter on the event table and a click the left button pressed take the
// row's event as the current one; a click the right button pressed does not.
TEST_F(EventGridsTest, EnterAndALeftClickTakeTheEventTablesRow) {
    platform::FlexGrid& grid = OpenSampleEventTable();
    ASSERT_GE(grid.Rows(), 4);
    mainwindow::EventTableControls controls{ctx, roles, roles};
    controls.ConnectControls();
    auto click = [&](int row, Qt::MouseButton button) {
        grid.SetRow(row);
        emit grid.MouseDown(button, {}, {});
        emit grid.Click();
    };

    click(1, Qt::LeftButton);
    const std::int16_t first = ws.CurWaveRec().CurEvent;
    click(2, Qt::RightButton);
    EXPECT_EQ(ws.CurWaveRec().CurEvent, first);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&grid, &enter);
    EXPECT_NE(ws.CurWaveRec().CurEvent, first);
    click(1, Qt::LeftButton);
    EXPECT_EQ(ws.CurWaveRec().CurEvent, first);
}

}  // namespace
