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
#include "platform/widgets/colors.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/picture_box.h"
#include "testsupport/qt_app.h"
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

// A dark desktop palette from before the window is built to after it goes.
struct DarkPalette {
    DarkPalette() {
        testing_qt::EnsureApplication();
        saved = QApplication::palette();
        QPalette p = saved;
        p.setColor(QPalette::Base, QColor(35, 35, 35));
        p.setColor(QPalette::Text, QColor(220, 220, 220));
        p.setColor(QPalette::Window, QColor(53, 53, 53));
        p.setColor(QPalette::WindowText, QColor(220, 220, 220));
        QApplication::setPalette(p);
    }
    ~DarkPalette() { QApplication::setPalette(saved); }
    QPalette saved;
};

class DarkEventGridsTest : private DarkPalette, public EventGridsTest {};

// The event pictures and the marker strip under the waveform take the dark
// ground as the table's cells do: no white box, the strokes in the text
// colour.
TEST_F(DarkEventGridsTest, PicturesAndTheStripTakeTheDarkGround) {
    const QRgb white = qRgb(255, 255, 255);
    const QRgb base = QApplication::palette().color(QPalette::Base).rgb();
    const QRgb text = QApplication::palette().color(QPalette::Text).rgb();
    platform::FlexGrid& grid = OpenSampleEventTable();
    ASSERT_EQ(grid.BackColor(), platform::BgrFromColor(QColor(base)));
    const QImage shown = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The first three rows, the current event's highlighted among them, lie in view.
    ASSERT_GE(grid.Rows(), 4);
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        const QRect cell = grid.visualRect(grid.model()->index(r, 2)).adjusted(1, 1, -2, -2);
        ASSERT_FALSE(cell.isEmpty());
        int whites = 0, strokes = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                whites += shown.pixel(x, y) == white;
                strokes += shown.pixel(x, y) == text;
            }
        EXPECT_EQ(whites, 0);
        EXPECT_GT(strokes, 0);
    }

    auto* strip = area->findChild<platform::PictureBox*>(QStringLiteral("PosMarker"));
    ASSERT_NE(strip, nullptr);
    const QImage band = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int whites = 0;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) whites += band.pixel(x, y) == white;
    EXPECT_EQ(whites, 0);
    EXPECT_EQ(band.pixel(0, 0), base);
}

// The position bars beside the waveform take the dark ground too: no white,
// their ground the palette's base and the shown range's box in its text
// colour.
TEST_F(DarkEventGridsTest, PositionBarsTakeTheDarkGround) {
    const QRgb base = QApplication::palette().color(QPalette::Base).rgb();
    const QRgb text = QApplication::palette().color(QPalette::Text).rgb();
    OpenSampleEventTable();
    // The bars are drawn in the view's redraw, at the event loop's next turn.
    QCoreApplication::processEvents();
    for (const char* name : {"HBar", "VBarA"}) {
        SCOPED_TRACE(name);
        auto* bar = area->findChild<platform::PictureBox*>(QLatin1String(name));
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisibleTo(area));
        const QImage shown = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int whites = 0, grounds = 0, strokes = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                whites += shown.pixel(x, y) == qRgb(255, 255, 255);
                grounds += shown.pixel(x, y) == base;
                strokes += shown.pixel(x, y) == text;
            }
        EXPECT_EQ(whites, 0);
        EXPECT_GT(grounds, 0);
        EXPECT_GT(strokes, 0);
    }
}

}  // namespace
