// The figures of the results frame read as the event table shown gives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "app/tests/program_fixture.h"
#include "mainwindow/auto_result_panel.h"
#include "mainwindow/main_form.h"
#include "mainwindow/window_panels.h"
#include "model/workspace.h"
#include "view/core/total_loss.h"
#include "view/trace_view.h"

namespace {

class ResultFigures : public testing_app::ProgramTest {
protected:
    // The T.Loss the event table shows on the fibre end's row, in dB.
    double EndRowTotal() {
        const model::TraceRecord& r = ws->CurWaveRec();
        for (int i = 0; i < r.EventCount; ++i)
            if (r.Events[i].EventType == 4) {
                const std::int32_t v =
                    view::CalcTLoss(*ws, form->Context().Trace->Events(), settings->IniData, r.Events, i);
                return v == model::kNoValue ? -1.0 : v / 1000.0;
            }
        return -1.0;
    }
};

// A trace whose file stores a total loss of 0 beside an end event 17.87 dB
// down its table shows the table's loss, and the average over the fibre
// length shown; one whose file stores a total keeps it.
TEST_F(ResultFigures, TotalLossAgreesWithTheEndRow) {
    form->resize(1600, 1200);
    form->show();
    for (const char* name : {"sid5432__demo_ab.sor", "sid5432__M200_Sample_005_S13.sor"}) {
        SCOPED_TRACE(name);
        Open(name, 0);
        form->Traces().WaveDisplay();
        QApplication::processEvents();
        const mainwindow::AutoResultPanel& a = *form->Panels().AutoResults();
        const double end = EndRowTotal();
        ASSERT_GT(end, 0.0);
        // The file's own total stands where it is one (2.564 dB beside 2.566).
        EXPECT_NEAR(a.AutoResultData[2]->text().toDouble(), end, 0.011);
        const double km = a.AutoResultData[1]->text().toDouble();
        ASSERT_GT(km, 0.0);
        EXPECT_NEAR(a.AutoResultData[4]->text().toDouble(), a.AutoResultData[2]->text().toDouble() / km, 0.0051);
    }
}

}  // namespace
