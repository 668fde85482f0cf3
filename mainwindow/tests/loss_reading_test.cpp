// Loss & Total Return Loss entered from the event table, on every event of
// the public traces, read against Auto Zoom of the same event after a
// measurement of the table's events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "model/workspace.h"
#include "testsupport/sample_files.h"
#include "view/core/markers.h"
#include "view/trace_view.h"

namespace {

using testing_mainwindow::kNoValue;

// What Auto Zoom reads for an event after the table's events are measured
// where they stand (the search with fixed events, on a copy of the record),
// and whether that measurement has fibre before the event to read from.
struct AutoZoomReading {
    std::int32_t Loss = kNoValue;
    bool FibreBefore = false;
};

class LossReadingTest : public testing_mainwindow::MainFormFixture {
protected:
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }
    std::int16_t& Mode() { return ws.CurMeasState().Mode; }

    // Event e current in the event table at the full view.
    void FromTable(int e) {
        Mode() = model::StepEventTable;
        Cur().MarkerMode = 0;
        form->Context().Trace->FullView();
        Cur().CurEvent = static_cast<std::int16_t>(e);
    }

    AutoZoomReading Measured(int e) {
        const model::TraceRecord saved = Cur();
        Cur().FixedEvents = 1;
        EXPECT_EQ(analysis::a_ReSearchExec(model::kSlotCur, analysis::SearchRequest{1, model::kSlotCur}), 0);
        AutoZoomReading out;
        // Without a range before it the measurement leaves X1 and X2 on the
        // two data points before the event.
        const model::EventEntry& ev = Cur().Events[e - 1];
        out.FibreBefore =
            ev.Position[0] > Cur().ZeroOffset &&
            model::PosToPointIndex(Cur(), ev.Position[0]) - model::PosToPointIndex(Cur(), ev.Position[1]) > 2;
        Mode() = model::StepAutoZoom;
        Cur().MarkerMode = 3;
        Cur().CurEvent = static_cast<std::int16_t>(e);
        form->Measurement().Exec_Measurement();
        form->MeasCommands().Menu_LossTORL();
        out.Loss = Cur().LossResult.Loss;
        Cur() = saved;
        return out;
    }
};

// Shift+F7 straight from the table and F7 then Shift+F7 read each event of
// M200, samples/ and the shared traces (when QL_EXTRA_SAMPLES and
// QL_REAL_TRACES name them) within 0.05 dB of Auto Zoom after a measurement
// of the same events, with X1 past the front panel's fall; Shift+F7 read
// 7.54 dB for M200's second event, Auto Zoom 0.21 dB, with X1 inside the
// fall, and 0.65 dB for its end, Auto Zoom 0.94 dB. Events without
// fibre before them in that measurement read nothing: those at or before the
// zero offset (X1 stands from it on; Auto Zoom's lies on the launch lead)
// and those whose measurement holds no range before them (Auto Zoom reads
// the two data points next to the event). Events the table does not show
// get the pattern of no event and are passed over.
TEST_F(LossReadingTest, FromTheTableEachEventReadsAsAutoZoomAfterAMeasurement) {
    std::vector<std::filesystem::path> files = testsupport::SampleTraces({".sor", ".dat"});
    if (const char* real = std::getenv("QL_REAL_TRACES"); real && *real)
        for (const auto& f : std::filesystem::recursive_directory_iterator(real))
            if (f.is_regular_file() && (f.path().extension() == ".sor" || f.path().extension() == ".SOR"))
                files.push_back(f.path());
    auto& menu = form->MeasCommands();
    const std::pair<const char*, std::function<void()>> entries[] = {{"Shift+F7", [&] { menu.Menu_LossTORL(); }},
                                                                     {"F7, then Shift+F7", [&] {
                                                                          menu.Menu_SpliceReturnLoss();
                                                                          menu.Menu_LossTORL();
                                                                      }}};
    int compared = 0, onM200 = 0;
    for (const auto& file : files) {
        if (form->Opening().FileOpen(QString::fromStdString(file.string()), 0) != 0) continue;
        const bool m200 = file.filename() == "sid5432__M200_Sample_005_S13.sor";
        for (int e = 1; e <= Cur().EventCount; ++e) {
            SCOPED_TRACE(testing::Message() << file.filename().string() << ", event " << e);
            const AutoZoomReading zoom = Measured(e);
            for (const auto& [name, entry] : entries) {
                SCOPED_TRACE(name);
                FromTable(e);
                if (form->Context().Trace->EventRange() == 0) continue;
                entry();
                ASSERT_EQ(Cur().MarkerMode, 2);
                const std::int32_t loss = Cur().LossResult.Loss;
                if (loss != kNoValue) {
                    EXPECT_GE(Cur().Markers[1], analysis::BackscatterStart(Cur(), ws.Cur().Data16.data()));
                }
                if (!zoom.FibreBefore || zoom.Loss == kNoValue) {
                    EXPECT_EQ(loss, kNoValue) << "Auto Zoom " << zoom.Loss;
                    continue;
                }
                ++compared;
                if (m200) ++onM200;
                EXPECT_NE(loss, kNoValue);
                EXPECT_NEAR(loss, zoom.Loss, 50) << "0.001 dB";
            }
        }
    }
    EXPECT_EQ(onM200, 8) << "M200's four events after the zero offset, two ways each";
    EXPECT_GE(compared, 100);
}

// A six-marker set moved before Shift+F7 keeps its X1 in the loss mode, as
// switching keeps the markers; only the pattern as placed reads the event.
TEST_F(LossReadingTest, AMovedSixMarkerSetKeepsItsX1) {
    ASSERT_EQ(form->Opening().FileOpen(testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor"), 0), 0);
    view::TraceView& trace = *form->Context().Trace;
    FromTable(3);
    form->MeasCommands().Menu_SpliceReturnLoss();
    Cur().CurMarker = 1;
    ASSERT_TRUE(trace.MoveMarker(Cur().Markers[1] - trace.SnapDistance()));
    const std::int32_t x1 = Cur().Markers[1];
    form->MeasCommands().Menu_LossTORL();
    EXPECT_EQ(Cur().Markers[1], x1);
}

}  // namespace
