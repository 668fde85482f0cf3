// The measurement engine, the marker results, the view and event-table
// controls and the measurement commands over a window's context on synthetic
// traces with the real analysis and measurement libraries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "dialogs/select_event_type.h"
#include "libs/analysis/analysis.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/event_table_controls.h"
#include "mainwindow/marker_results.h"
#include "mainwindow/measurement_engine.h"
#include "mainwindow/measurement_menu_commands.h"
#include "mainwindow/measurement_mode_switch.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "mainwindow/view_controls.h"
#include "view/core/view_scale.h"
#include "platform/widgets/flex_grid.h"
#include "mainwindow/tests/measurement_samples.h"
#include "testsupport/synthetic_trace.h"
#include "testsupport/trace_view_probe.h"

namespace {

using testing_mainwindow::Fiber;
using testing_mainwindow::kNoValue;
using testing_mainwindow::Trimmed;

// ---- The measurement's topics over a bare window's context ----

// The engine, the marker results, the event table's and the view controls
// built over a context of a bare Qt window with the trace view, the roles
// they call recorded.
class MeasurementTopicsTest : public testing_mainwindow::WindowContextTest {
protected:
    // The base set-up and ScriptLinks come first, because the wiring below works on the context
    // they prepare. The topics themselves already exist by then, as members, so all that is left
    // here is to connect them to each other and to their controls.
    void SetUp() override {
        WindowContextTest::SetUp();
        ScriptLinks();
        // The recorder is handed the real engine, so a measurement asked for through the roles is
        // logged as Exec_Measurement and also carried out. The parameter test depends on both: it
        // looks for the log entry and then for MeasParaFlag back at 0.
        roles.Run = &engine;
        markers.ConnectButtons(engine);
        view.ConnectControls();
        table.ConnectControls();
    }

    // Trace `slot` searched, made current and listed in the view's event
    // order at the full view.
    void Show(int slot, const testsupport::SynthSpec& spec) {
        // The slot has to hold a searched trace before it is made current, since the event order
        // listed in the view comes from that search.
        AddSearchedTrace(slot, spec);
        ShowAtFullView(slot);
    }
    // Returned by reference so a test can set the mode as well as read it. The state is looked up
    // at each call, so the result follows a change of the current measurement state.
    std::int16_t& Mode() { return ws.CurMeasState().Mode; }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }

    // Members are initialised in the order declared, and some need an earlier one: panel is built
    // by markers, eventMenu attaches to view and waveMenu to wavePopup. Keep each of these below
    // the member it uses.
    mainwindow::MeasurementEngine engine{ctx, roles, roles, roles};
    mainwindow::MarkerResults markers{ctx};
    mainwindow::MarkerResultPanel& panel = markers.BuildPanel(area, &window);
    mainwindow::ViewControls view{ctx};
    // A real popup would wait for a user. The recording one writes its name to the log and answers
    // with its Chosen item, so a test can tell that it opened and decide what was picked.
    testing_mainwindow::RecordingPopup& eventMenu =
        testing_mainwindow::AttachRecordingPopup(view, log, QStringLiteral("EventPopup"));
    mainwindow::WavePopup wavePopup{ctx, roles};
    testing_mainwindow::RecordingPopup& waveMenu =
        testing_mainwindow::AttachRecordingPopup(wavePopup, log, QStringLiteral("WavePopup"));
    mainwindow::EventTableControls table{ctx, roles, roles};
    mainwindow::MeasurementMenuCommands commands{ctx, roles, roles, roles};
    mainwindow::MeasurementModeSwitch modeSwitch{ctx, roles, roles, roles};
};

// Loss per distance is the loss scaled to 1 km: 1500 over 100000 positions stays 1500, over 1000
// positions it is 150000, and 1000 over 100 positions gives 1000000. The word keeps these values
// even when the text does not: 150000 is shown as 150.000 with IorMode 0 but as no value with 4,
// and 1000000 is shown with neither. A zero distance or a missing loss gives kNoValue in the word
// too.
TEST_F(MeasurementTopicsTest, LossResultTexts) {
    Show(0, Fiber());
    ws.Units.DistUnit = 0;  // km
    // The index is held in millionths, so 1500000 is 1.5, the value on which the 100000 positions
    // per km below rest.
    Cur().IOR = 1500000;
    ws.Units.LevelResolution = 1;  // 0.001 dB
    model::SetUnitFormat(ws);
    Cur().MarkerMode = 2;
    const std::int32_t km = 100000;  // positions in 1 km at IOR 1.5
    struct Case {
        const char* name;
        std::int32_t distance, loss;
        std::int16_t iorMode, torlState;
        const char* lossText;
        const char* perDistText;  // nullptr: NoValueText
        std::int32_t word;
        const char* torl;  // nullptr: NoValueText
    } cases[] = {
        {"1.5 dB over 1 km", km, 1500, 4, 1, "1.500", "1.500", 1500, " 30.000"},
        {"bound TORL", km, 1500, 4, 2, "1.500", "1.500", 1500, "<30.000"},
        {"no TORL", km, 1500, 4, 0, "1.500", "1.500", 1500, nullptr},
        {"markers 0 apart", 0, 1500, 4, 1, "1.500", nullptr, kNoValue, " 30.000"},
        {"loss missing", km, kNoValue, 4, 1, nullptr, nullptr, kNoValue, " 30.000"},
        {"150 dB/km normal IOR", km / 100, 1500, 4, 1, "1.500", nullptr, 150000, " 30.000"},
        {"150 dB/km extended IOR", km / 100, 1500, 0, 1, "1.500", "150.000", 150000, " 30.000"},
        {"1000 dB/km", km / 1000, 1000, 0, 1, "1.000", nullptr, 1000000, " 30.000"},
    };
    const mainwindow::MarkerResultPanel& r = panel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.Units.IorMode = c.iorMode;
        // The rows switch IorMode, so the formats are set up again before the result is shown;
        // otherwise a row would be shown with the format of the row before it.
        model::SetUnitFormat(ws);
        // The row's expected word is not passed in, so the LossPerDist checked below has to be
        // worked out by DispManualResult. The state picks the TORL prefix: 1 gives a blank, 2
        // gives "<" and 0 gives no value, whatever the 30000 says.
        Cur().LossResult = {c.distance, c.loss, 0, c.torlState, {}, 30000};
        markers.DispManualResult();
        EXPECT_EQ(Trimmed(r.LossResultData[1]), c.lossText ? QString(c.lossText) : ws.Units.NoValueText.trimmed());
        EXPECT_EQ(Trimmed(r.LossResultData[2]),
                  c.perDistText ? QString(c.perDistText) : ws.Units.NoValueText.trimmed());
        EXPECT_EQ(Cur().LossResult.LossPerDist, c.word);
        // Compared untrimmed, unlike the two labels above, because the first character carries
        // meaning here: " 30.000" is a value and "<30.000" a bound.
        EXPECT_EQ(r.TRLResultData->text(), c.torl ? QString(c.torl) : ws.Units.NoValueText);
    }
    EXPECT_TRUE(r.OptLoss2PA->isChecked() == (Cur().LossMethod != 0));
    // Showing a result is display work alone: it must not ask any of the recorded roles for a
    // redraw or a measurement.
    EXPECT_TRUE(log.Calls.isEmpty()) << log.Calls.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MeasurementTopicsTest, SelectedMarkerLabelIsRedOnlyWhileMarking) {
    Show(0, Fiber());
    Cur().MarkerMode = 1;
    Cur().CurMarker = 2;
    const QColor red = QColor(Qt::red);
    // The colour number has red in its lowest byte, so 255 is pure red and equals Qt::red.
    ws.Colors.MarkerLabelColor = 255;
    Mode() = model::StepMarker;
    markers.DispMarkerPosition();
    EXPECT_EQ(panel.MarkPosition[2]->palette().color(QPalette::WindowText), red);
    EXPECT_NE(panel.MarkPosition[1]->palette().color(QPalette::WindowText), red);
    // Marker 2 stays selected and the mode alone changes, so the red has to be taken back by the
    // next DispMarkerPosition.
    Mode() = model::StepEventTable;
    markers.DispMarkerPosition();
    EXPECT_NE(panel.MarkPosition[2]->palette().color(QPalette::WindowText), red);
}

TEST_F(MeasurementTopicsTest, NextAndPriorWalkTheMarkers) {
    Show(0, Fiber());
    Mode() = model::StepMarker;
    Cur().MarkerMode = 1;
    Cur().CurMarker = 1;                             // X1
    // Each entry is the marker expected after one more Next, starting from 1. The last entry is
    // the start again, so the walk is a closed ring that does not follow the numbers.
    const std::int16_t walk[] = {2, 0, 5, 3, 4, 1};  // X2, "*", V, X3, X4, X1
    for (std::int16_t k : walk) {
        table.Menu_NextEventMarker();
        EXPECT_EQ(Cur().CurMarker, k);
    }
    // The walk stands on walk[5], so the first Prior must give walk[4], which is 4, and the loop
    // ends on walk[0], which is 2. One more Prior after the loop closes the ring at 1.
    for (int i = 4; i >= 0; --i) {
        table.Menu_PriorEventMarker();
        EXPECT_EQ(Cur().CurMarker, walk[i]);
    }
    table.Menu_PriorEventMarker();
    EXPECT_EQ(Cur().CurMarker, 1);

    // In this mode the test steps between markers 0 and 1, where Next from 0 gives 1 and not the 5
    // of the ring above.
    Cur().MarkerMode = 2;
    Cur().CurMarker = 0;
    table.Menu_NextEventMarker();
    EXPECT_EQ(Cur().CurMarker, 1);
    table.Menu_PriorEventMarker();
    EXPECT_EQ(Cur().CurMarker, 0);
    // Each step shows the positions again, nothing else.
    EXPECT_EQ(log.Calls, QStringList(14, QStringLiteral("DispMarkerPosition")));
}

TEST_F(MeasurementTopicsTest, HorizontalOffsetReturnRestoresAndExecuteKeeps) {
    Show(0, Fiber());
    const std::int32_t original = Cur().ZeroOffset;
    // Plays the way into the offset mode. The offset must be kept before 5000 is added, or Return
    // and Undo would restore the changed value; PrevMeasMode tells the engine which mode to go
    // back to.
    auto enter = [&](std::int16_t from) {
        Mode() = from;
        ws.PrevMeasMode = from;
        engine.KeepZeroOffset(Cur().ZeroOffset);
        Mode() = model::StepHorizontalOffset;
        Cur().ZeroOffset += 5000;
    };
    enter(model::StepEventTable);
    // Cleared after entering, so that the list compared below holds the button's own calls.
    log.Calls.clear();
    panel.CmdReturn->click();
    EXPECT_EQ(Cur().ZeroOffset, original);
    EXPECT_EQ(Mode(), model::StepEventTable);
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("DispSampling"), QStringLiteral("DispScreen")}));

    enter(model::StepEventTable);
    engine.Menu_Undo();
    EXPECT_EQ(Cur().ZeroOffset, original) << "Undo restores the offset";
    EXPECT_EQ(Mode(), model::StepHorizontalOffset) << "and stays";

    // Undo has put the offset back, so this entry starts from the original again and Execute must
    // leave exactly 5000 more.
    enter(model::StepMixTable);
    log.Calls.clear();
    panel.CmdExecute->click();
    EXPECT_EQ(Cur().ZeroOffset, original + 5000);
    EXPECT_EQ(Mode(), model::StepEventTable) << "a changed offset from the mix table shows the event table";
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("DispSampling"), QStringLiteral("DispScreen"),
                                      QStringLiteral("SetCaption")}));

    // A report job's CurWave(0) of 1000 is never used as an index.
    enter(model::StepEventTable);
    ws.SelState.CurWave[0] = 1000;
    ws.MeasState[0].Group = 1;
    panel.CmdExecute->click();
    EXPECT_EQ(Mode(), model::StepEventTable);
}

// A measurement redraws the waveform first unless it keeps the waveform as
// drawn (a marker being dragged); the redraw comes back after it.
TEST_F(MeasurementTopicsTest, AMeasurementKeepingTheWaveLeavesItsPictureAlone) {
    Show(0, Fiber());
    Mode() = model::StepMarker;
    // Held by reference, so the pixel read after a measurement is that of the view's current
    // picture and not of a copy.
    QImage& back = view::Probe(*ctx.Trace).View().Wave2.Image;
    ASSERT_FALSE(back.isNull());
    const QColor marked(1, 2, 3);
    // The keeping round comes first on purpose: if its setting outlived the one measurement, the
    // second round would not redraw and would fail.
    for (const bool keep : {true, false}) {
        // The fill is a mark that a redraw paints over: pixel (0, 0) still has this colour exactly
        // when the picture was left alone.
        back.fill(marked);
        if (keep)
            engine.ExecMeasurementKeepingWave();
        else
            engine.Exec_Measurement();
        QCoreApplication::processEvents();  // the queued redraw
        EXPECT_EQ(back.pixelColor(0, 0) == marked, keep) << keep;
        EXPECT_TRUE(engine.RedrawsWaveFirst());
    }
}

// The right button over the event table and the event zoom opens the event
// popup (the middle button only over the table); neither popup opens while
// the automation holds the menus; the waveform's popup answers by its item;
// RST puts every trace's vertical shift back to 0.
TEST_F(MeasurementTopicsTest, PopupsAndReset) {
    const QString popup = QStringLiteral("EventPopup");
    const QString wave = QStringLiteral("WavePopup");
    platform::FlexGrid* grid = ctx.Trace->EventGrids().EventTbl;
    emit grid->MouseUp(Qt::RightButton, {}, {});
    emit grid->MouseUp(Qt::LeftButton, {}, {});
    // Two signals were sent but one entry is expected, so the left button must have added nothing.
    // The log is not cleared between the next steps, and the expected count grows with each popup
    // that opens.
    EXPECT_EQ(log.Calls, QStringList{popup});
    view.EventTbl_MouseUp(Qt::MiddleButton);
    view.EventZoom_MouseUp(Qt::MiddleButton);
    EXPECT_EQ(log.Calls, (QStringList{popup, popup})) << "middle button: event table only";
    emit ctx.Trace->EventGrids().EventZoom->MouseUp(Qt::RightButton, {}, {});
    EXPECT_EQ(log.Calls.size(), 3);

    struct Held : mainwindow::MenuHold {
        bool MenusHeld() const override { return true; }
    };
    log.Calls.clear();
    // The hold is looked up through the link when a popup is asked for, so exchanging the object
    // is enough to hold the menus and, further down, to release them.
    ctx.Links.AutomationMenus = std::make_shared<Held>();
    view.ShowPopupMenu();
    // A held menu answers DlgPopupNone, which a caller can tell from DlgChanged, the answer of a
    // popup that opened and was closed without a choice.
    EXPECT_EQ(wavePopup.ShowWavePopupMenu(), model::DlgPopupNone);
    EXPECT_TRUE(log.Calls.isEmpty());
    ctx.Links.AutomationMenus = std::make_shared<mainwindow::MenuHold>();
    EXPECT_EQ(wavePopup.ShowWavePopupMenu(), model::DlgChanged);
    EXPECT_EQ(log.Calls, QStringList{wave});
    const struct {
        int chosen;
        // Items 1 and 7 have answers of their own; another item, such as 2, and the -1 of a popup
        // closed unchosen both give DlgChanged.
        model::DlgResult answer;
    } answers[] = {
        {1, model::DlgPopupPosition}, {7, model::DlgPopupFiberEnd}, {2, model::DlgChanged}, {-1, model::DlgChanged}};
    for (const auto& c : answers) {
        waveMenu.Chosen = c.chosen;
        EXPECT_EQ(wavePopup.ShowWavePopupMenu(), c.answer) << c.chosen;
    }
    waveMenu.Chosen = -1;

    Show(0, Fiber());
    ws.MeasState[0].VOffset = 1500;
    // Slot 3 is not the current trace and none was put there by this test, yet its shift must be
    // cleared along with that of slot 0.
    ws.MeasState[3].VOffset = -200;
    ctx.Trace->ScaleFrame().Cmdrst->click();
    EXPECT_EQ(ws.MeasState[0].VOffset, 0);
    EXPECT_EQ(ws.MeasState[3].VOffset, 0);
}

TEST_F(MeasurementTopicsTest, LeavingMultiFiberKeepsTheCurrentFiber) {
    Show(0, Fiber());
    // A name of its own makes the record recognisable, so the checks at the end can tell that this
    // fibre and not an empty one was kept.
    model::StrToByte(QStringLiteral("fiber7.sor"), Cur().FileName);
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    ws.SelState.MeasStateNo = model::kMeasStateMultiFiber;
    ws.MeasState[model::kMeasStateMultiFiber] = {model::StepEventTable, model::UpdateNone, 0, 0, 0};
    ws.FiberNum = 1;
    // Stands in for the user choosing the normal mode: the mode is already changed when the dialog
    // returns DlgChanged.
    links->OnShowSelectDlg = [this] {
        ws.SelState.DispMode[0] = model::ModeNormal;
        return model::DlgChanged;
    };
    modeSwitch.Menu_MeasMode();
    EXPECT_EQ(ws.SelState.WaveCount, 1);
    EXPECT_EQ(ws.SelState.MeasStateNo, 0);
    EXPECT_EQ(ws.MeasState[0].Loaded, -1);
    // The fibre must be found both in slot 0 and as the current trace, since leaving the mode also
    // moves the measurement state back to 0.
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(0).FileName), QStringLiteral("fiber7.sor"));
    EXPECT_EQ(model::ByteToStr(Cur().FileName), QStringLiteral("fiber7.sor"));
    EXPECT_EQ(Cur().FixedEvents, 1);
    EXPECT_EQ(ws.FiberCount(), 1);
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("AllWaveClear(1)"), QStringLiteral("InitGridLayout"),
                                      QStringLiteral("SetScreenLayout"), QStringLiteral("Exec_Measurement"),
                                      QStringLiteral("DispScreen"), QStringLiteral("WaveDisplay")}));
}

// Measurement Parameters: Cancel does nothing; OK with new parameters in
// the fibre-end view shows them without a measurement; in the normal view
// the measurement runs again with the both-ends recompute asked for.
TEST_F(MeasurementTopicsTest, MeasurementParametersMeasureAgainOnlyWhereTheViewMeasures) {
    Show(0, Fiber());
    Mode() = model::StepEventTable;
    links->OnShowMeasDlg = [] { return model::DlgCancelled; };
    commands.Menu_MeasParameter();
    EXPECT_TRUE(log.Calls.isEmpty());

    // The dialog reports in two ways: DlgChanged says it was confirmed, and MeasParaFlag says that
    // the parameters are new.
    links->OnShowMeasDlg = [this] {
        ws.SelState.MeasParaFlag = 1;
        return model::DlgChanged;
    };
    ws.SelState.DispMode[1] = 1;
    commands.Menu_MeasParameter();
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("RefreshEventWindows(2)"), QStringLiteral("DispParameter"),
                                      QStringLiteral("DispScreen")}));

    log.Calls.clear();
    ws.SelState.DispMode[1] = 0;
    commands.Menu_MeasParameter();
    // The real measurement adds calls of its own after these two, so a minimum length is checked
    // and just the start of the list compared: refresh first, then measure.
    ASSERT_GE(log.Calls.size(), 2);
    EXPECT_EQ(log.Calls.mid(0, 2),
              (QStringList{QStringLiteral("RefreshEventWindows(2)"), QStringLiteral("Exec_Measurement")}));
    EXPECT_EQ(ws.SelState.MeasParaFlag, 0) << "the measurement showed the new parameters";
    EXPECT_EQ(ws.SelState.BothExecRequest, 0);
}

// A new event list tells the floating windows: the event windows, and the
// landmark window while it is shown, which closes with no landmark left.
TEST_F(MeasurementTopicsTest, ANewEventListRefreshesTheEventAndLandmarkWindows) {
    Show(0, Fiber());
    Mode() = model::StepEventTable;
    QWidget landmarkWin;
    landmarkWin.show();
    // The entry needs both the window and a shown flag of 1, because the refresh and the closing
    // tested here apply to a landmark window that is shown.
    ctx.FloatWins[ui::kLMinfo] = {&landmarkWin, 1};
    // The order of the rows matters: the row with no landmarks closes the window, so it has to
    // come after the one that expects the window to be refreshed.
    struct Case {
        std::int32_t landmarks;
        QStringList calls;
        std::int16_t shown;
    } cases[] = {
        {3,
         {QStringLiteral("RefreshEventWindows(1)"), QStringLiteral("RefreshLandmarkWindows(3)"),
          QStringLiteral("DispScreen")},
         1},
        {0, {QStringLiteral("RefreshEventWindows(1)"), QStringLiteral("DispScreen")}, 0},
    };
    for (const Case& c : cases) {
        log.Calls.clear();
        Cur().LandmarkCount = c.landmarks;
        // Requested anew in each round, because a measurement uses the request up and leaves
        // UpdateNone, as the last check confirms.
        ws.CurMeasState().Update = model::UpdateRedisplay;
        engine.Exec_Measurement();
        EXPECT_EQ(log.Calls, c.calls) << c.landmarks;
        EXPECT_EQ(ctx.FloatWins[ui::kLMinfo].ShownFlag, c.shown) << c.landmarks;
    }
    // The flag alone could be cleared with the window still on the screen, so the widget itself is
    // checked as well.
    EXPECT_FALSE(landmarkWin.isVisible());
    EXPECT_EQ(ws.CurMeasState().Update, model::UpdateNone);
}

}  // namespace
