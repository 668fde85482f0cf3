// A public sample trace opened in the program shows its stored events in the
// event table, and a row chosen there becomes the current event.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "model/workspace.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "platform/widgets/flex_grid.h"

namespace {

using mainwindow::MainForm;

class EventGridsTest : public testing_mainwindow::MainFormFixture {};

TEST_F(EventGridsTest, OpenedTraceShowsItsStoredEvents) {
    const QString sample = testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor");

    ws.Units.DistUnit = 1;  // m
    ASSERT_EQ(form->FileOpen(QDir(sample).canonicalPath(), 0), 0);
    form->Parts().Trace->MakeEventList();
    platform::FlexGrid& tbl = *form->Parts().Trace->Grids->EventTbl;
    tbl.SetRows(form->Parts().Trace->View.Events.EventDispRange[1] + 1);
    form->DispEventTable();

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
    QObject::connect(form.get(), &mainwindow::MainForm::EventWinRefresh, [&](int k) { refreshed = k; });
    tbl.SetRow(3);
    form->SelectEventRow();
    EXPECT_EQ(ws.CurWaveRec().CurEvent, 4);
    EXPECT_EQ(refreshed, 4);
    EXPECT_EQ(tbl.CellBackColorAt(3, 1), tbl.BackColorSel());
}

}  // namespace
