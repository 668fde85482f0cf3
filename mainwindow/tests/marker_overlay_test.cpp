// The main window's scale frame, zoom commands and waveform overlay: the
// labels and buttons follow the view, and a public sample trace shows its
// event symbols, markers and bar ticks where its positions lie.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "model/units.h"
#include "model/workspace.h"
#include "view/core/markers.h"
#include "view/wave_draw.h"
#include "mainwindow/main_form.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/msg_box.h"
#include "view/core/view_scale.h"
#include "platform/widgets/spin_button.h"
#include "testsupport/sample_files.h"

namespace {

using mainwindow::MainForm;

// Drives a real main form without user input: each test puts a trace in the workspace, calls the
// form's handlers or the view functions, then reads back label texts, button states or pixels.
// State is shared through ws and the form's View, so a change to either shows only after the
// matching refresh (DispScale, SetScaleButtonState, DrawWave, RefreshWave) has run.
class MarkerOverlayTest : public testing_mainwindow::MainFormFixture {
protected:
    // A straight trace of 10 km (IOR 1.5) in slot 0, shown.
    void LoadLine() {
        // The fields must agree with each other: 10001 points at a step of 100 span 10000 * 100 =
        // 1000000, the value of EndPos, SmpEnd and the segment's end. At IOR 1.5, 100 position
        // units are one metre.
        model::TraceSlot& t = ws.Wave(0);
        model::TraceRecord& r = t.Rec;
        r.AcqRange = 1000000;
        r.IOR = 1500000;
        r.StartPos = 0;
        r.PointStep = 100;
        r.PointCount = 10001;
        r.EndPos = 1000000;
        r.SmpEnd = 1000000;
        r.HasWaveData = 1;
        r.DispOn = 1;
        r.VScale = 2500;
        r.Sampling.SegmentCount = 1;
        r.Sampling.Segments[0] = {100.0, 0, 10000, 0, 1000000};
        // The samples fall by one per point, from 40000 to 30000, so the line has no step or
        // reflection.
        for (int i = 0; i < 10001; ++i) t.Data16[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(40000 - i);
        // Assigned only after the record and samples are filled, so that the current trace takes
        // both. The tests then change the current record through CurWaveRec.
        ws.Cur() = t;
        ws.SelState.WaveCount = 1;
        ws.MeasState[0].Loaded = -1;
        // Comes last because the record, samples, selection count and loaded flag must all be in
        // place when the form draws.
        form->WaveDisplay();
    }

    // Text of one scale label: 0 is the distance per division, 1 the level per division, 2 the
    // distance at the left edge, 3 the level offset from the record and 4 the one from the
    // measurement state.
    QString Label(int i) const { return form->Parts().Trace->ScaleShift->ScaleLabel[i]->text(); }
};

// Checks the frame first with no trace, when the units stay but the values are blank and the bars
// hidden, and then with known scales.
TEST_F(MarkerOverlayTest, ScaleFrameLabels) {
    ws.Units.DistUnit = 1;  // m
    // Rebuilds the unit texts from DistUnit, so it has to run between setting the unit and
    // DispScale.
    model::SetUnitFormat(ws);
    form->Parts().Trace->DispScale();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Label(i), QString()) << i;
    EXPECT_EQ(form->Parts().Trace->ScaleShift->UnitLabel[0]->text(), "m/div");
    EXPECT_EQ(form->Parts().Trace->ScaleShift->UnitLabel[2]->text(), "m");
    EXPECT_TRUE(form->Parts().Trace->HBar->isHidden());
    EXPECT_TRUE(form->Parts().Trace->VBarA->isHidden());

    LoadLine();
    model::TraceRecord& r = ws.CurWaveRec();
    // 25000 units at 100 per metre give 250.00. The view start reads (50000 - 10000) / 100 =
    // 400.00, and the levels are thousandths, so 2500 shows as 2.50.
    r.HScale = 25000;  // 250 m a division at IOR 1.5
    r.ViewStart = 50000;
    r.ZeroOffset = 10000;
    r.VScale = 2500;
    r.VOffset = 14000;
    ws.MeasState[0].VOffset = 1500;
    form->Parts().Trace->DispScale();
    EXPECT_EQ(Label(0), "   250.00");
    EXPECT_EQ(form->Parts().Trace->ScaleShift->UnitLabel[0]->text(), "m/div");
    EXPECT_EQ(Label(2), "   400.00") << "the view start from the zero offset";
    EXPECT_EQ(Label(1), " 2.50");
    EXPECT_EQ(Label(3), "14.00");
    EXPECT_EQ(Label(4), " 1.50");
    EXPECT_FALSE(form->Parts().Trace->HBar->isHidden());
    EXPECT_FALSE(form->Parts().Trace->VBarA->isHidden());

    // In this state the zero offset of 10000 is no longer subtracted, so the same view start reads
    // 50000 / 100 = 500.00.
    ws.MeasState[0].Mode = model::StepHorizontalOffset;
    form->Parts().Trace->DispScale();
    EXPECT_EQ(Label(2), "   500.00") << "from position 0 in the Horizontal Offset state";
}

// Step 0 is the coarsest and DistScaleMax the finest horizontal step. Zooming in needs a step
// above the current one and zooming out a step below it, and the menu items must agree with the
// buttons.
TEST_F(MarkerOverlayTest, ScaleCommandsFollowTheSteps) {
    LoadLine();
    view::ScaleStateBlock& s = form->Parts().Trace->View.Scales.ScaleState;
    struct Case {
        const char* name;
        std::int16_t distMax, distNo, levelNo;
        bool hin, hout, vin, vout;
    };
    // With distMax 0 the only step is both coarsest and finest, so neither horizontal direction is
    // offered. Level steps run from 0 to 6, and step 3 allows both directions.
    const Case cases[] = {
        {"coarsest", 9, 0, 0, true, false, true, false},
        {"finest", 9, 9, 6, false, true, false, true},
        {"one horizontal step", 0, 0, 3, false, false, true, true},
    };
    for (const Case& c : cases) {
        // The steps are written straight into the scale state, so nothing refreshes the buttons
        // until SetScaleButtonState is called for the case.
        s.DistScaleMax = c.distMax;
        s.DistScaleNo = c.distNo;
        s.LevelScaleNo = c.levelNo;
        form->Parts().Trace->SetScaleButtonState();
        EXPECT_EQ(form->Parts().Trace->ScaleShift->CmdHin->isEnabled(), c.hin) << c.name;
        EXPECT_EQ(form->Parts().Trace->ScaleShift->CmdHout->isEnabled(), c.hout) << c.name;
        // The horizontal spin button is hidden, not just disabled, when zooming out is impossible.
        // The vertical one below stays visible in all three cases.
        EXPECT_EQ(!form->Parts().Trace->ScaleShift->HSpin->isHidden(), c.hout) << c.name;
        EXPECT_EQ(form->Parts().Trace->ScaleShift->CmdVin->isEnabled(), c.vin) << c.name;
        EXPECT_EQ(form->Parts().Trace->ScaleShift->CmdVout->isEnabled(), c.vout) << c.name;
        EXPECT_EQ(form->Menus().Items().MenuScaleItem[0]->isEnabled(), c.hin) << c.name;
        EXPECT_EQ(form->Menus().Items().MenuScaleItem[1]->isEnabled(), c.hout) << c.name;
        EXPECT_EQ(form->Menus().Items().MenuScaleItem[3]->isEnabled(), c.vin) << c.name;
        EXPECT_EQ(form->Menus().Items().MenuScaleItem[4]->isEnabled(), c.vout) << c.name;
        EXPECT_FALSE(form->Parts().Trace->ScaleShift->VSpinA->isHidden()) << c.name;
    }

    // Full View is offered until the view is the full view.
    view::FullView(ws, form->Parts().Trace->View.Scales);
    // FullView is given only the scales and not the whole view, so the buttons are refreshed by
    // hand here. HZoom below takes the view and needs no such call.
    form->Parts().Trace->SetScaleButtonState();
    EXPECT_FALSE(form->Parts().Trace->ScaleShift->CmdFullView->isEnabled());
    EXPECT_FALSE(form->Menus().Items().MenuScaleItem[6]->isEnabled());
    view::HZoom(ws, form->Parts().Trace->View, +1);
    EXPECT_TRUE(form->Parts().Trace->ScaleShift->CmdFullView->isEnabled()) << "the zoom's redraw refreshes the buttons";
}

// A file that stores an acquisition range of 0 reads with the range of its
// points: the distance range shows it, and Full View covers the whole trace
// up to its last event with the zoom in offered.
TEST_F(MarkerOverlayTest, FullViewOfAFileWithoutRangeShowsItsLastEvent) {
    const std::filesystem::path sample = testsupport::ExtraSample("iloveghq__File_030.sor");
    if (sample.empty()) GTEST_SKIP() << testsupport::kNoExtraSamples;
    ws.Units.DistUnit = 0;  // km
    model::SetUnitFormat(ws);
    ASSERT_EQ(form->FileOpen(QDir(QString::fromStdString(sample.string())).canonicalPath(), 0), 0);
    form->StepCmds().Menu_FullView();
    const model::TraceRecord& r = ws.CurWaveRec();
    ASSERT_GT(r.EventCount, 0);
    std::int32_t x = 0, y = 0;
    // Events count from 0, so the last is at EventCount - 1; the assertion above keeps that index
    // from becoming -1.
    EXPECT_EQ(form->Parts().Trace->PosToWavePoint(r.Events[r.EventCount - 1].Position[0], x, y), view::WavePointInside);
    EXPECT_EQ(form->Parts().Trace->PosToWavePoint(r.EndPos, x, y), view::WavePointInside);
    EXPECT_TRUE(form->Parts().Trace->ScaleShift->CmdHin->isEnabled());
    const QString range = form->Panels().Parameters()->DistRange->text();  // "159.99687km(A)"
    EXPECT_NEAR(range.left(range.indexOf(QLatin1String("km"))).toDouble(), 160.0, 0.1) << range.toStdString();
}

// A public sample trace, zoomed in twice and shifted: every shown event in
// view carries its symbol on the trace, every one outside a tick on the
// bar; in the marker measurement the markers get their lines and glyphs.
TEST_F(MarkerOverlayTest, SampleTraceZoomedAndShifted) {
    const QString sample = testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor");
    ws.Units.DistUnit = 1;  // m
    ASSERT_EQ(form->FileOpen(QDir(sample).canonicalPath(), 0), 0);
    // Fills EventDispOrder, which maps each shown row to an index in the record's Events;
    // EventDispRange[1] is the number of rows the loop below walks.
    form->Parts().Trace->MakeEventList();
    view::EventOrderState& ev = form->Parts().Trace->View.Events;
    ASSERT_GE(ev.EventDispRange[1], 4);
    model::TraceRecord& r = ws.CurWaveRec();
    // CurEvent counts from 1, so this is Events[0].
    r.CurEvent = 1;

    view::HZoom(ws, form->Parts().Trace->View, +1);
    view::HZoom(ws, form->Parts().Trace->View, +1);
    view::SetHShift(ws, form->Parts().Trace->View.Scales, 200.0);  // from 200 m on
    // The waveform has to be drawn before RefreshWave puts the event symbols over it; drawing it
    // afterwards would cover them.
    view::DrawWave(ws, form->Parts().Trace->View);
    form->RefreshWave(0);

    const QImage& wave = form->Parts().Trace->View.Wave.Image;
    const QImage& bar = form->Parts().Trace->Overlay.HBarPic.Image;
    const QRgb red = platform::ColorFromBgr(ws.Colors.EventMarkColor).rgb();
    int inside = 0, outside = 0;
    // Starting values beyond either end, so the first event in view sets both. They hold event
    // indices, not rows of the display order, because ViewEventRange is compared with them.
    std::int16_t lo = 100, hi = -1;
    for (int i = 0; i < ev.EventDispRange[1]; ++i) {
        const int e = ev.EventDispOrder[static_cast<std::size_t>(i)];
        std::int32_t x = 0, y = 0;
        if (form->Parts().Trace->PosToWavePoint(r.Events[e].Position[0], x, y) == view::WavePointInside) {
            ++inside;
            lo = std::min<std::int16_t>(lo, static_cast<std::int16_t>(e));
            hi = std::max<std::int16_t>(hi, static_cast<std::int16_t>(e));
            EXPECT_EQ(wave.pixel(x, y), red) << "event " << e;
            // Three pixels left and up is still part of the symbol, so a mark that is only a dot
            // on the trace would fail.
            EXPECT_EQ(wave.pixel(x - 3, y - 3), red) << "event " << e;
        } else {
            ++outside;
            // For a position out of view, x comes back as a column on the bar rather than in the
            // waveform, and the tick is looked for in the bar's top row.
            EXPECT_EQ(bar.pixel(x, 0), red) << "event " << e;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
    EXPECT_EQ(ev.ViewEventRange, (std::array<std::int16_t, 2>{lo, hi}));
    // The current event (at the start) lies left of the view: no line.
    EXPECT_TRUE(form->Parts().Trace->MarkerLine[0]->isHidden());
    // The drag image covers the view's place on the bar.
    const view::ScaleStateBlock& s = form->Parts().Trace->View.Scales.ScaleState;
    // The bar maps the full scale to 500 pixels: a view a quarter as wide as the full scale would
    // give 125. One pixel of difference is allowed for rounding.
    EXPECT_NEAR(form->Parts().Trace->HBarMove->x(), s.DispLeft * 500.0 / s.DistFullScale, 1.0);
    EXPECT_NEAR(form->Parts().Trace->HBarMove->width(), s.DistWidth * 500.0 / s.DistFullScale, 1.0);

    // The marker measurement around the middle of the view.
    ws.CurMeasState().Mode = model::StepMarker;
    // Mode and MarkerMode are set before the default markers are placed, and RefreshWave then
    // draws them.
    r.MarkerMode = 1;
    form->Parts().Trace->SetDefaultMarker();
    form->RefreshWave(0);
    std::int32_t x = 0, y = 0;
    ASSERT_EQ(form->Parts().Trace->PosToWavePoint(r.Markers[0], x, y), view::WavePointInside);
    EXPECT_FALSE(form->Parts().Trace->MarkerLine[0]->isHidden());
    EXPECT_EQ(form->Parts().Trace->MarkerLine[0]->geometry().left(), x);
    EXPECT_EQ(form->Parts().Trace->Overlay.Markers.CursorPos, r.Markers[0]);
    int glyphs = 0;
    // Markers out of view are skipped, so the count below makes sure that at least four of the six
    // were really checked.
    for (int k = 0; k < 6; ++k)
        if (form->Parts().Trace->PosToWavePoint(r.Markers[k], x, y) == view::WavePointInside) {
            ++glyphs;
            EXPECT_EQ(wave.pixel(x, y), red) << "marker " << k;
        }
    EXPECT_GE(glyphs, 4);
}

// The trace tab popup's Disable redraws the traces and the current trace's
// event marks over them.
TEST_F(MarkerOverlayTest, DisablingAnotherTraceKeepsTheEventMarks) {
    // The same sample is opened twice, so both traces lie on the same pixels and redrawing one
    // could wipe out marks drawn on the other.
    const QString sample = QDir(testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor")).canonicalPath();
    ASSERT_EQ(form->FileOpen(sample, 1), 0);
    ASSERT_EQ(form->FileOpen(sample, 0), 0);
    ws.SelState.CurWave[0] = 0;
    form->Parts().Trace->MakeEventList();
    view::DrawWave(ws, form->Parts().Trace->View);
    form->RefreshWave(0);
    const view::EventOrderState& ev = form->Parts().Trace->View.Events;
    const model::TraceRecord& r = ws.CurWaveRec();
    // A reference, so the checks after the menu command read the redrawn image and not the earlier
    // one.
    const QImage& wave = form->Parts().Trace->View.Wave.Image;
    const QRgb red = platform::ColorFromBgr(ws.Colors.EventMarkColor).rgb();
    std::vector<QPoint> marks;
    for (int i = 0; i < ev.EventDispRange[1]; ++i) {
        const int e = ev.EventDispOrder[static_cast<std::size_t>(i)];
        std::int32_t x = 0, y = 0;
        if (form->Parts().Trace->PosToWavePoint(r.Events[e].Position[0], x, y) == view::WavePointInside)
            marks.emplace_back(x, y);
    }
    // Without a mark in view the loops below would pass without checking anything.
    ASSERT_FALSE(marks.empty());
    for (const QPoint& p : marks) ASSERT_EQ(wave.pixel(p.x() - 3, p.y() - 3), red);

    // DisableTab takes no tab number, so the right click on tab 1 has to come first to choose the
    // tab it acts on.
    form->Tabs().SSTabWave_MouseDown(1, Qt::RightButton);
    form->Menus().RunMenuRoutine(QStringLiteral("DisableTab"));
    ASSERT_EQ(form->Parts().State.TabState(1), 2);
    for (const QPoint& p : marks) EXPECT_EQ(wave.pixel(p.x() - 3, p.y() - 3), red) << p.x() << "," << p.y();
}

}  // namespace

// A stored level scale coarser than the view's coarsest step is told with
// message 8003 and leaves the level scale as it was.
TEST_F(MarkerOverlayTest, AStoredLevelScaleWithNoStepIsTold) {
    LoadLine();
    view::ViewScales& scales = form->Parts().Trace->View.Scales;
    const std::int16_t before = scales.ScaleState.LevelScaleNo;
    ws.CurWaveRec().VScale = 99000;
    // Has to exist before FitScale runs, so that the message is recorded instead of waiting for an
    // answer.
    platform::MsgBoxScript boxes;
    view::FitScale(ws, scales);
    // Stops the test here when no message came, since the next lines read the first entry.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Scale Error!!!");
    EXPECT_EQ(boxes.Shown()[0].Buttons, platform::MsgButtons::OK);
    EXPECT_EQ(scales.ScaleState.LevelScaleNo, before);

    // The same recorder stays in use, so a count still at 1 means this second call added no
    // message.
    ws.CurWaveRec().VScale = 2500;
    view::FitScale(ws, scales);
    EXPECT_EQ(boxes.Shown().size(), 1u) << "a scale with a step shows nothing";
}
