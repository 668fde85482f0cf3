// The measurement engine, the marker results, the view and event-table
// controls and the measurement commands on synthetic traces with the real
// analysis and measurement libraries, and one public sample trace measured
// as a user would.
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
#include "mainwindow/tests/main_form_fixture.h"
#include "mainwindow/tests/recording_measurement_roles.h"
#include "mainwindow/view_controls.h"
#include "view/core/view_scale.h"
#include "platform/widgets/flex_grid.h"
#include "testsupport/synthetic_trace.h"

namespace {

using mainwindow::MainForm;
constexpr std::int32_t kNoValue = model::kNoValue;

QString Trimmed(const QLabel* l) { return l->text().trimmed(); }

// A 10 km fibre with two splices and a connector.
testsupport::SynthSpec Fiber() {
    testsupport::SynthSpec spec;
    spec.events = {{2.0, 0.5, 0.0}, {4.0, 0.3, -40.0}, {6.0, 0.4, 0.0}};
    return spec;
}

class MeasurementTest : public testing_mainwindow::MainFormFixture {
protected:
    void Started() override {
        OnPopupMenu = [this](QMenu* m) { popups.push_back(m); };
    }

    void LoadSlot(int slot, const testsupport::SynthSpec& spec) { AddSearchedTrace(slot, spec); }
    // Makes slot `slot` current and shows it in the event table.
    void Show(int slot) {
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(slot);
        ws.SelState.MeasStateNo = static_cast<std::int16_t>(slot);
        model::LoadCurrentTrace(ws, slot);
        form->WaveDisplay();
    }
    std::int16_t& Mode() { return ws.CurMeasState().Mode; }
    std::int16_t& Update() { return ws.CurMeasState().Update; }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }

    std::vector<QMenu*> popups;
};

TEST_F(MeasurementTest, ExecuteInAutoZoomSearchesAgainAndSelectsTheFirstShownEvent) {
    LoadSlot(0, Fiber());
    Show(0);
    ASSERT_GE(Cur().EventCount, 3);
    // The working copy lost its events; Auto Zoom shows the third one.
    Cur().EventCount = 0;
    Cur().CurEvent = 3;
    Mode() = model::StepAutoZoom;
    form->Parts().MarkerResults->CmdExecute->click();

    EXPECT_EQ(Mode(), model::StepEventTable);
    EXPECT_EQ(Update(), model::UpdateNone);
    EXPECT_GE(Cur().EventCount, 3) << "the search ran again on slot 200";
    const int first = form->Parts().Trace->View.Events.EventDispOrder[0];
    EXPECT_EQ(Cur().CurEvent, first + 1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Cur().Markers[k], Cur().Events[first].Position[k]) << "marker " << k;
    EXPECT_EQ(ws.SelState.BothExecRequest, 0);
}

TEST_F(MeasurementTest, FileKindOneRebuildsTheListWithoutASearch) {
    LoadSlot(0, Fiber());
    Show(0);
    const std::int16_t events = Cur().EventCount;
    Cur().FileKind = 1;
    Cur().EventCount = 1;  // a search would find them all again
    Update() = model::UpdateSearch;
    form->Measurement().Exec_Measurement();
    EXPECT_EQ(Cur().EventCount, 1);
    EXPECT_NE(events, 1);
    EXPECT_EQ(Update(), model::UpdateNone);
    EXPECT_EQ(form->Parts().Trace->View.Events.EventDispRange[1], 1);
}

TEST_F(MeasurementTest, BothTabRecombinesOnlyWhenAsked) {
    testsupport::SynthSpec a = Fiber();
    LoadSlot(0, a);
    LoadSlot(1, a);
    ws.SelState.DispMode[0] = model::ModeBothEnds;
    ws.SelState.WaveNoA = 0;
    ws.SelState.WaveNoB = 1;
    ws.SelState.CurWave[1] = 4;
    Show(0);
    Mode() = model::StepEventTable;
    Update() = model::UpdateNone;

    ws.BothWaveRec().FiberEndPos = 12345;
    ws.SelState.BothExecRequest = 1;
    form->Measurement().Exec_Measurement();
    EXPECT_EQ(ws.BothWaveRec().FiberEndPos, 12345) << "request 1 on the Both tab recomputes nothing";
    EXPECT_EQ(ws.SelState.BothExecRequest, 0);

    // Request 2: the working copy goes to slot 201 first and comes back.
    model::StrToByte(QStringLiteral("working"), Cur().Title);
    ws.SelState.BothExecRequest = 2;
    form->Measurement().Exec_Measurement();
    EXPECT_EQ(ws.BothWaveRec().FiberEndPos, ws.BothWaveRec().EndPos);
    EXPECT_EQ(model::ByteToStr(ws.BothWaveRec().Title), QStringLiteral("working"));
    EXPECT_EQ(Cur().EndPos, ws.BothWaveRec().EndPos) << "slot 201 copied back into slot 200";
    EXPECT_EQ(ws.SelState.BothExecRequest, 0);
}

TEST_F(MeasurementTest, MarkerOutOfRangeMeasuresNothingAndMasksTheLabels) {
    LoadSlot(0, Fiber());
    Show(0);
    Mode() = model::StepMarker;
    Cur().MarkerMode = 1;
    Cur().CurEvent = static_cast<std::int16_t>(form->Parts().Trace->View.Events.EventDispOrder[1] + 1);
    form->Parts().Trace->SetMarkerAroundEvent();
    Cur().Markers[4] = Cur().SmpEnd + 1000;
    Cur().SpliceResult.SpliceLoss = 4242;
    form->Measurement().Exec_Measurement();
    EXPECT_EQ(Cur().SpliceResult.SpliceLoss, 4242) << "no measurement call";
    if (form->Parts().Trace->View.Events.MarkerOutFlag[0] == 1) form->DispResult();
    for (QLabel* l : form->Parts().MarkerResults->SpliceResultData) EXPECT_EQ(l->text(), ws.Units.NoValueText);

    // Back in range the measurement runs.
    form->Parts().Trace->SetMarkerAroundEvent();
    form->Measurement().Exec_Measurement();
    EXPECT_NE(Cur().SpliceResult.SpliceLoss, 4242);
}

TEST_F(MeasurementTest, MultiFiberLossRowsFollowAUnitChange) {
    LoadSlot(0, Fiber());
    Show(0);
    Cur().IOR = 1500000;
    model::SetUnitFormat(ws);
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    Cur().MarkerMode = 2;
    ws.ResizeFiberSet(3);
    ws.FiberNum = 3;
    const std::int32_t km = 100000;
    auto setFiber = [&](model::TraceRecord& r, std::int32_t loss, std::int32_t m0) {
        r.StartPos = 0;
        r.PointStep = 100;
        r.Markers[1] = 0;
        r.Markers[0] = m0;
        r.LossResult.Loss = loss;
        r.LossResult.LossPerDist = 7;
    };
    setFiber(Cur(), 1000, km);
    setFiber(ws.FiberWaveRec(0), 1000, km);
    setFiber(ws.FiberWaveRec(1), kNoValue, km);
    setFiber(ws.FiberWaveRec(2), 3000, 50);  // both markers on point 0

    form->Markers().DispManualResult100();
    EXPECT_EQ(Cur().LossResult.LossPerDist, 7) << "no unit change: the stored words stay";

    form->Parts().State.SetDispChangeMask(1);
    form->Markers().DispManualResult100();
    EXPECT_EQ(Cur().LossResult.LossPerDist, 1000);
    EXPECT_EQ(ws.FiberWaveRec(0).LossResult.LossPerDist, 1000);
    EXPECT_EQ(ws.FiberWaveRec(1).LossResult.LossPerDist, kNoValue);
    EXPECT_EQ(ws.FiberWaveRec(2).LossResult.LossPerDist, kNoValue) << "markers 0 apart on the point grid";
    EXPECT_EQ(ws.WaveRec(1).LossResult.Loss, 3000);
    EXPECT_EQ(ws.WaveRec(2).LossResult.Loss, 1000);
    EXPECT_EQ(ws.WaveRec(1).LossResult.LossPerDist, 3000);
    auto label = [this](const char* name) { return form->findChild<QLabel*>(QString::fromLatin1(name)); };
    EXPECT_EQ(Trimmed(label("Loss(2)")), "3.00");
    EXPECT_EQ(Trimmed(label("FLoss(3)")), "1.00");
    EXPECT_FALSE(form->findChild<QGroupBox*>(QStringLiteral("LossResult100"))->isHidden());

    for (int i = 0; i < 3; ++i) ws.FiberWaveRec(i).LossResult.Loss = kNoValue;
    form->Markers().DispManualResult100();
    EXPECT_EQ(label("Loss(2)")->text(), ws.Units.NoValueText);
    EXPECT_EQ(label("Loss(3)")->text(), ws.Units.NoValueText);
}

TEST_F(MeasurementTest, NextAndPriorInTheTablesAndAutoZoom) {
    LoadSlot(0, Fiber());
    Show(0);
    const view::EventOrderState& ev = form->Parts().Trace->View.Events;
    ASSERT_GE(ev.EventDispRange[1], 3);
    Cur().CurEvent = static_cast<std::int16_t>(ev.EventDispOrder[0] + 1);
    form->EventTable().Menu_NextEventMarker();
    EXPECT_EQ(Cur().CurEvent, ev.EventDispOrder[1] + 1) << "event table: the next row";

    Mode() = model::StepAutoZoom;
    form->Parts().MarkerResults->CmdNext->click();
    EXPECT_EQ(Cur().CurEvent, ev.EventDispOrder[2] + 1);
    EXPECT_EQ(Mode(), model::StepAutoZoom);
    form->EventTable().Menu_PriorEventMarker();
    EXPECT_EQ(Cur().CurEvent, ev.EventDispOrder[1] + 1);
}

// Answers the event-type dialog once it is shown: chooses `choice` and OK.
void AnswerEventType(int choice, std::int16_t* proposed) {
    QTimer::singleShot(0, [choice, proposed] {
        auto* dlg = qobject_cast<dialogs::SelectEventType*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        for (int i = 0; i < 5; ++i)
            if (dlg->OptEventType[static_cast<std::size_t>(i)]->isChecked()) *proposed = static_cast<std::int16_t>(i);
        dlg->OptEventType[static_cast<std::size_t>(choice)]->setChecked(true);
        dlg->CmdOK->click();
    });
}

TEST_F(MeasurementTest, ApplyingAnEditAsGhost) {
    LoadSlot(0, Fiber());
    Show(0);
    const int e = form->Parts().Trace->View.Events.EventDispOrder[0];
    ASSERT_EQ(Cur().Events[e].EventType, analysis::kNonReflective);
    Cur().CurEvent = static_cast<std::int16_t>(e + 1);
    Cur().Events[e].GroupFlag = 1;
    form->Parts().Trace->SetMarkerFromEvent();
    ws.PrevMeasMode = model::StepEventTable;
    Mode() = model::StepEditEvents;
    Cur().EditOp = analysis::kEditChangeKind;

    std::int16_t proposed = -1;
    AnswerEventType(4, &proposed);
    form->Parts().MarkerResults->CmdExecute->click();
    EXPECT_EQ(proposed, 0) << "no other event near: no group, Reflect proposed";
    EXPECT_EQ(form->Measurement().EventTypeChoice(), 4);
    EXPECT_EQ(Mode(), model::StepEventTable);
    EXPECT_EQ(Cur().Events[e].EventType, analysis::kReflective) << "Ghost is edited with code 1";
    EXPECT_EQ(Cur().Events[e].GhostFlag, 1);
    EXPECT_EQ(Cur().Events[e].GroupFlag, 0);

    // Any other type clears the ghost mark.
    Cur().CurEvent = static_cast<std::int16_t>(e + 1);
    Mode() = model::StepEditEvents;
    AnswerEventType(1, &proposed);
    form->Measurement().EndEventEdit(1);
    EXPECT_EQ(proposed, 4) << "a ghost proposes Ghost";
    EXPECT_EQ(Cur().Events[e].GhostFlag, 0);
    EXPECT_EQ(Cur().Events[e].EventType, analysis::kNonReflective);
}

// Editing Events > Add at the full view of a 40 km trace, whose divisions
// are kilometres long, around a 0.5 dB splice 2 km before the fibre end:
// the markers stay on the fibre, as entered and after Undo, and the event
// added there measures the splice, not the noise past the end.
TEST_F(MeasurementTest, AnEventAddedAtACoarseViewIsMeasuredOnTheFibre) {
    testsupport::SynthSpec spec;
    spec.pointCount = 40000;
    spec.events = {{8.0, 0.5, 0.0}};
    LoadSlot(0, spec);
    Show(0);
    view::FullView(ws, form->Parts().Trace->View.Scales);
    const std::int32_t end = Cur().FiberEndPos;
    ASSERT_NE(end, kNoValue);
    const std::int32_t splice = testsupport::KmToPosition(8.0, spec.ior);
    ASSERT_GT(Cur().HScale, testsupport::KmToPosition(1.0, spec.ior)) << "a coarse view";
    for (int k = 0; k < Cur().EventCount; ++k)
        if (std::abs(Cur().Events[k].Position[0] - splice) < 2000) Cur().CurEvent = static_cast<std::int16_t>(k + 1);
    ASSERT_GT(Cur().CurEvent, 0);
    const int events = Cur().EventCount;
    auto within = [&](const char* when) {
        for (int k = 0; k < 6; ++k) EXPECT_LE(Cur().Markers[k], end) << when << ", marker " << k;
        EXPECT_LT(Cur().Markers[0], Cur().Markers[5]) << when;
        EXPECT_LT(Cur().Markers[5], Cur().Markers[3]) << when;
        EXPECT_LT(Cur().Markers[3], Cur().Markers[4]) << when;
    };

    links->OnEditDlg = [this] {
        Cur().EditOp = analysis::kEditAdd;
        return model::DlgChanged;
    };
    form->StepCmds().Menu_EditEvents();
    ASSERT_EQ(Mode(), model::StepEditEvents);
    within("entered");
    form->Measurement().Menu_Undo();
    ASSERT_EQ(Mode(), model::StepEditEvents);
    within("undone");

    std::int16_t proposed = -1;
    AnswerEventType(1, &proposed);
    form->Parts().MarkerResults->CmdExecute->click();
    ASSERT_EQ(Cur().EventCount, events + 1);
    const model::EventEntry* added = nullptr;
    for (int k = 0; k < Cur().EventCount; ++k)
        if (Cur().Events[k].EditMark != 0) added = &Cur().Events[k];
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(added->SpliceLoss, 500, 150) << "0.001 dB";
    EXPECT_GT(Cur().TotalLoss, 0);
}

// A right click on a row keeps the current event and opens the event popup;
// Enter selects the row.
TEST_F(MeasurementTest, EventTableRightClickAndEnter) {
    LoadSlot(0, Fiber());
    Show(0);
    const view::EventOrderState& ev = form->Parts().Trace->View.Events;
    const std::int16_t before = Cur().CurEvent;
    const int row = ev.EventDispNo[static_cast<std::size_t>(ev.EventDispOrder[1])];
    form->Parts().Trace->Grids->EventTbl->SetRow(row);
    emit form->Parts().Trace->Grids->EventTbl->MouseDown(Qt::RightButton, {}, {});
    form->Parts().Trace->Grids->EventTbl->Click();
    form->ViewButtons().EventTbl_MouseUp(Qt::RightButton);
    EXPECT_EQ(Cur().CurEvent, before) << "a right click keeps the current event";
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], form->Parts().MenuItems.MenuPopup);

    form->EventTable().EventTbl_KeyPress(13);
    EXPECT_EQ(Cur().CurEvent, ev.EventDispOrder[1] + 1) << "Enter selects the row";
}

// A public trace: Splice & Return Loss on its second event, "*" moved one
// step and back as the spin buttons do, then Loss & TORL; compared with what
// the file stores for that event.
TEST_F(MeasurementTest, PublicTraceMeasuredAsAUserWould) {
    const QString path = testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor");
    ASSERT_EQ(form->FileOpen(path, 0), 0);
    ASSERT_GE(Cur().EventCount, 2);
    const model::EventEntry stored = Cur().Events[1];

    // The second row of the event table.
    const int row = form->Parts().Trace->View.Events.EventDispNo[1];
    ASSERT_GT(row, 0);
    form->Parts().Trace->Grids->EventTbl->SetRow(row);
    form->Parts().Trace->Grids->EventTbl->Click();
    ASSERT_EQ(Cur().CurEvent, 2);
    // Zoomed in about the event, so that the markers fit between the
    // launch and the event.
    const view::ScaleStateBlock& scale = form->Parts().Trace->View.Scales.ScaleState;
    for (int i = 0; i < 12 && scale.SnapDist > 400.0; ++i) form->Parts().Trace->ScaleShift->CmdHin->click();

    form->MeasCommands().Menu_SpliceReturnLoss();
    ASSERT_EQ(Mode(), model::StepMarker);
    // The fibre sections beside the event: past the launch's dead zone and
    // before the next event (the file stores no marker set of its own).
    auto place = [&](std::int16_t marker, double position) {
        Cur().CurMarker = marker;
        form->Parts().Trace->MoveMarker(position);
        form->Measurement().Exec_Measurement();
    };
    place(1, 17000);
    place(2, 22800);
    place(4, 50000);
    place(3, 28000);
    // "*" one spin step right and back: the whole set moves and returns.
    Cur().CurMarker = 0;
    const std::int32_t star = Cur().Markers[0];
    for (int step : {1, -1}) {
        form->Parts().State.SetMustDraw(0);
        form->Parts().Trace->MoveMarker(Cur().Markers[0] + step * form->Parts().Trace->View.Scales.ScaleState.SnapDist);
        form->Measurement().Exec_Measurement();
        form->Parts().State.SetMustDraw(-1);
    }
    EXPECT_EQ(Cur().Markers[0], star);
    const mainwindow::MarkerResultPanel& r = *form->Parts().MarkerResults;
    form->Markers().DispManualResult();
    const double splice = r.SpliceResultData[0]->text().toDouble();
    EXPECT_NEAR(splice, stored.SpliceLoss / 1000.0, 0.25) << r.SpliceResultData[0]->text().toStdString();
    const QString rl = r.SpliceResultData[1]->text().remove(QLatin1Char('<')).trimmed();
    EXPECT_NEAR(rl.toDouble(), stored.ReturnLoss / 1000.0, 1.0) << rl.toStdString();

    // Loss & TORL from X1 to "*" moved past the event.
    form->MeasCommands().Menu_LossTORL();
    ASSERT_EQ(Cur().MarkerMode, 2);
    place(0, 28000);
    form->Markers().DispManualResult();
    const double loss = r.LossResultData[1]->text().toDouble();
    EXPECT_NEAR(loss, stored.SpliceLoss / 1000.0, 0.3) << r.LossResultData[1]->text().toStdString();
    const QString orl = r.TRLResultData->text().remove(QLatin1Char('<')).trimmed();
    EXPECT_NEAR(orl.toDouble(), stored.ReturnLoss / 1000.0, 1.5) << orl.toStdString();
}

TEST_F(MeasurementTest, SwitchingBetweenTheMarkerMeasurements) {
    LoadSlot(0, Fiber());
    Show(0);
    Cur().CurEvent = static_cast<std::int16_t>(form->Parts().Trace->View.Events.EventDispOrder[1] + 1);
    form->MeasCommands().Menu_SpliceReturnLoss();
    EXPECT_EQ(Mode(), model::StepMarker);
    EXPECT_EQ(Cur().MarkerMode, 1);
    EXPECT_EQ(Cur().LossMethod, 0);
    EXPECT_EQ(Cur().AnalysisMode, 2);
    EXPECT_NE(Cur().SpliceResult.SpliceLoss, kNoValue);

    form->MeasCommands().Menu_LossTORL();
    EXPECT_EQ(Cur().MarkerMode, 2);
    EXPECT_EQ(Cur().LossMethod, 1);
    EXPECT_LT(Cur().Markers[1], Cur().Markers[0]);
    EXPECT_NE(Cur().LossResult.Loss, kNoValue);

    form->MeasCommands().ToggleLsa2Pa();
    EXPECT_EQ(Cur().LossMethod, 0);

    // Entered from Auto Zoom: the markers stored with the current event.
    Cur().MarkerMode = 3;
    Mode() = model::StepAutoZoom;
    const model::EventEntry& e = Cur().Events[Cur().CurEvent - 1];
    form->MeasCommands().Menu_SpliceReturnLoss();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Cur().Markers[k], e.Position[k]) << "marker " << k;
}

TEST_F(MeasurementTest, EnteringBothEndsBuildsTheCombinedTrace) {
    testsupport::SynthSpec a = Fiber();
    LoadSlot(0, a);
    LoadSlot(1, a);
    Show(1);
    ws.WaveRec(0).AnalysisMode = 2;
    ws.WaveRec(0).EventCount = 0;  // searched again since A was in marker mode
    for (int i = 0; i < 8; ++i) ws.MeasState[static_cast<std::size_t>(i)].VOffset = 700;
    links->OnShowSelectDlg = [this] {
        ws.SelState.DispMode[0] = model::ModeBothEnds;
        ws.SelState.WaveNoA = 0;
        ws.SelState.WaveNoB = 1;
        return model::DlgChanged;
    };
    form->ModeSwitch().Menu_MeasMode();

    const model::TraceRecord& both = ws.BothWaveRec();
    EXPECT_EQ(model::ByteToStr(both.FileName), QStringLiteral("trace0.dat"));
    EXPECT_EQ(both.FileKind, 1);
    EXPECT_EQ(both.FiberEndPos, both.EndPos);
    EXPECT_GT(ws.WaveRec(0).EventCount, 0);
    EXPECT_EQ(ws.SelState.CurWave[1], 2);
    EXPECT_EQ(ws.SelState.MeasStateNo, 0);
    EXPECT_EQ(ws.SelState.BothExecRequest, 0);
    EXPECT_EQ(ws.MeasState[model::kMeasStateBoth].Mode, 0);
    EXPECT_EQ(model::ByteToStr(Cur().FileName), QStringLiteral("trace0.sor")) << "trace A is the working copy";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ws.MeasState[static_cast<std::size_t>(i)].VOffset, 0);

    // A cancelled dialog changes nothing.
    links->OnShowSelectDlg = [] { return model::DlgCancelled; };
    form->ModeSwitch().Menu_MeasMode();
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeBothEnds);
}

// ---- The measurement's topics over a bare window's context ----

// The engine, the marker results, the event table's and the view controls
// built over a context of a bare Qt window with the trace view, the roles
// they call recorded.
class MeasurementTopicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tracestore::d_ini_commem();
        links->InstallInto(ctx.Links, links);
        window.Run = &engine;
        markers.ConnectButtons(engine);
        view.ConnectControls();
        table.ConnectControls();
    }
    void TearDown() override { tracestore::d_ini_commem(); }

    // Trace `slot` searched, made current and listed in the view's event
    // order at the full view.
    void Show(int slot, const testsupport::SynthSpec& spec) {
        testing_mainwindow::AddSearchedTrace(ws, slot, spec);
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(slot);
        ws.SelState.MeasStateNo = static_cast<std::int16_t>(slot);
        model::LoadCurrentTrace(ws, slot);
        ctx.Trace->MakeEventList();
        view::FullView(ws, ctx.Trace->View.Scales);
    }
    std::int16_t& Mode() { return ws.CurMeasState().Mode; }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }

    testing_mainwindow::BareWindowContext bare;
    mainwindow::WindowContext& ctx = bare.Context;
    model::Workspace& ws = bare.Ws;
    testing_mainwindow::MeasurementCallLog log;
    testing_mainwindow::RecordingWindowRoles window{log};
    testing_mainwindow::RecordingItemSwitches items{log};
    testing_mainwindow::RecordingMeasurementTopics topics{log};
    mainwindow::MeasurementEngine engine{ctx, window, window, window};
    mainwindow::MarkerResults markers{ctx, window};
    mainwindow::MarkerResultPanel& panel = markers.BuildPanel(&bare.Area, &bare.Window);
    mainwindow::ViewControls view{ctx, items};
    mainwindow::EventTableControls table{ctx, topics, topics};
    mainwindow::MeasurementMenuCommands commands{ctx, window, window, window};
    mainwindow::MeasurementModeSwitch modeSwitch{ctx, window, window, window};
    std::shared_ptr<testing_mainwindow::ScriptedLinks> links = std::make_shared<testing_mainwindow::ScriptedLinks>();
};

TEST_F(MeasurementTopicsTest, LossResultTexts) {
    Show(0, Fiber());
    ws.Units.DistUnit = 0;  // km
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
        model::SetUnitFormat(ws);
        Cur().LossResult = {c.distance, c.loss, 0, c.torlState, {}, 30000};
        markers.DispManualResult();
        EXPECT_EQ(Trimmed(r.LossResultData[1]), c.lossText ? QString(c.lossText) : ws.Units.NoValueText.trimmed());
        EXPECT_EQ(Trimmed(r.LossResultData[2]),
                  c.perDistText ? QString(c.perDistText) : ws.Units.NoValueText.trimmed());
        EXPECT_EQ(Cur().LossResult.LossPerDist, c.word);
        EXPECT_EQ(r.TRLResultData->text(), c.torl ? QString(c.torl) : ws.Units.NoValueText);
    }
    EXPECT_TRUE(r.OptLoss2PA->isChecked() == (Cur().LossMethod != 0));
    EXPECT_TRUE(log.Calls.isEmpty()) << log.Calls.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MeasurementTopicsTest, SelectedMarkerLabelIsRedOnlyWhileMarking) {
    Show(0, Fiber());
    Cur().MarkerMode = 1;
    Cur().CurMarker = 2;
    const QColor red = QColor(Qt::red);
    ws.Colors.MarkerLabelColor = 255;
    Mode() = model::StepMarker;
    markers.DispMarkerPosition();
    EXPECT_EQ(panel.MarkPosition[2]->palette().color(QPalette::WindowText), red);
    EXPECT_NE(panel.MarkPosition[1]->palette().color(QPalette::WindowText), red);
    Mode() = model::StepEventTable;
    markers.DispMarkerPosition();
    EXPECT_NE(panel.MarkPosition[2]->palette().color(QPalette::WindowText), red);
}

TEST_F(MeasurementTopicsTest, NextAndPriorWalkTheMarkers) {
    Show(0, Fiber());
    Mode() = model::StepMarker;
    Cur().MarkerMode = 1;
    Cur().CurMarker = 1;                             // X1
    const std::int16_t walk[] = {2, 0, 5, 3, 4, 1};  // X2, "*", V, X3, X4, X1
    for (std::int16_t k : walk) {
        table.Menu_NextEventMarker();
        EXPECT_EQ(Cur().CurMarker, k);
    }
    for (int i = 4; i >= 0; --i) {
        table.Menu_PriorEventMarker();
        EXPECT_EQ(Cur().CurMarker, walk[i]);
    }
    table.Menu_PriorEventMarker();
    EXPECT_EQ(Cur().CurMarker, 1);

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
    auto enter = [&](std::int16_t from) {
        Mode() = from;
        ws.PrevMeasMode = from;
        engine.KeepZeroOffset(Cur().ZeroOffset);
        Mode() = model::StepHorizontalOffset;
        Cur().ZeroOffset += 5000;
    };
    enter(model::StepEventTable);
    log.Calls.clear();
    panel.CmdReturn->click();
    EXPECT_EQ(Cur().ZeroOffset, original);
    EXPECT_EQ(Mode(), model::StepEventTable);
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("DispSampling"), QStringLiteral("DispScreen")}));

    enter(model::StepEventTable);
    engine.Menu_Undo();
    EXPECT_EQ(Cur().ZeroOffset, original) << "Undo restores the offset";
    EXPECT_EQ(Mode(), model::StepHorizontalOffset) << "and stays";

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

// The right button over the event table and the event zoom opens the event
// popup (the middle button only over the table); neither popup opens while
// the automation holds the menus; the waveform's popup answers its item
// (nothing chosen: changed); RST puts every trace's vertical shift back to 0.
TEST_F(MeasurementTopicsTest, PopupsAndReset) {
    const QString popup = QStringLiteral("PopUp(%1)").arg(static_cast<int>(mainwindow::MenuArray::Popup));
    const QString wave = QStringLiteral("PopUp(%1)").arg(static_cast<int>(mainwindow::MenuArray::WavePopup));
    platform::FlexGrid* grid = ctx.Trace->Grids->EventTbl;
    emit grid->MouseUp(Qt::RightButton, {}, {});
    emit grid->MouseUp(Qt::LeftButton, {}, {});
    EXPECT_EQ(log.Calls, QStringList{popup});
    view.EventTbl_MouseUp(Qt::MiddleButton);
    view.EventZoom_MouseUp(Qt::MiddleButton);
    EXPECT_EQ(log.Calls, (QStringList{popup, popup})) << "middle button: event table only";
    emit ctx.Trace->Grids->EventZoom->MouseUp(Qt::RightButton, {}, {});
    EXPECT_EQ(log.Calls.size(), 3);

    struct Held : mainwindow::MenuHold {
        bool MenusHeld() const override { return true; }
    };
    log.Calls.clear();
    ctx.Links.AutomationMenus = std::make_shared<Held>();
    view.ShowPopupMenu();
    EXPECT_EQ(view.ShowWavePopupMenu(), model::DlgPopupNone);
    EXPECT_TRUE(log.Calls.isEmpty());
    ctx.Links.AutomationMenus = std::make_shared<mainwindow::MenuHold>();
    EXPECT_EQ(view.ShowWavePopupMenu(), model::DlgChanged);
    EXPECT_EQ(log.Calls, QStringList{wave});
    const struct {
        int chosen;
        model::DlgResult answer;
    } answers[] = {
        {1, model::DlgPopupPosition}, {7, model::DlgPopupFiberEnd}, {2, model::DlgChanged}, {-1, model::DlgChanged}};
    for (const auto& c : answers) {
        items.Chosen = c.chosen;
        EXPECT_EQ(view.ShowWavePopupMenu(), c.answer) << c.chosen;
    }
    items.Chosen = -1;

    Show(0, Fiber());
    ws.MeasState[0].VOffset = 1500;
    ws.MeasState[3].VOffset = -200;
    ctx.Trace->ScaleShift->Cmdrst->click();
    EXPECT_EQ(ws.MeasState[0].VOffset, 0);
    EXPECT_EQ(ws.MeasState[3].VOffset, 0);
}

TEST_F(MeasurementTopicsTest, LeavingMultiFiberKeepsTheCurrentFiber) {
    Show(0, Fiber());
    model::StrToByte(QStringLiteral("fiber7.sor"), Cur().FileName);
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    ws.SelState.MeasStateNo = model::kMeasStateMultiFiber;
    ws.MeasState[model::kMeasStateMultiFiber] = {model::StepEventTable, model::UpdateNone, 0, 0, 0};
    ws.FiberNum = 1;
    links->OnShowSelectDlg = [this] {
        ws.SelState.DispMode[0] = model::ModeNormal;
        return model::DlgChanged;
    };
    modeSwitch.Menu_MeasMode();
    EXPECT_EQ(ws.SelState.WaveCount, 1);
    EXPECT_EQ(ws.SelState.MeasStateNo, 0);
    EXPECT_EQ(ws.MeasState[0].Loaded, -1);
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
    ctx.FloatWins[ui::kLMinfo] = {&landmarkWin, 1};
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
        ws.CurMeasState().Update = model::UpdateRedisplay;
        engine.Exec_Measurement();
        EXPECT_EQ(log.Calls, c.calls) << c.landmarks;
        EXPECT_EQ(ctx.FloatWins[ui::kLMinfo].ShownFlag, c.shown) << c.landmarks;
    }
    EXPECT_FALSE(landmarkWin.isVisible());
    EXPECT_EQ(ws.CurMeasState().Update, model::UpdateNone);
}

}  // namespace
