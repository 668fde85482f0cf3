// The measurement engine over a window's context on synthetic traces with
// the real analysis library: Execute in Auto Zoom, a file that keeps its
// events, the both-ends recompute, and the end of Editing Events with the
// real event-type dialog.
#include <gtest/gtest.h>

#include <QPushButton>

#include "dialogs/select_event_type.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"
#include "libs/analysis/analysis.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/marker_results.h"
#include "mainwindow/measurement_engine.h"
#include "mainwindow/tests/measurement_samples.h"
#include "mainwindow/tests/window_context_fixture.h"

namespace {

using testing_mainwindow::AnswerEventType;
using testing_mainwindow::Fiber;

// The event-type dialog as the program shows it, over the bare window.
class RealEventTypeDialog : public testing_mainwindow::ScriptedLinks {
public:
    RealEventTypeDialog(const model::Workspace& ws, const ui::WindowLook& look, QWidget* parent)
        : ws_(ws), look_(look), parent_(parent) {}
    void ShowSelectEventType(std::int16_t shownEvents, std::int16_t& selEventType) override {
        dialogs::SelectEventType dlg(ws_.CurWaveRec(), shownEvents, selEventType, look_, ws_.LangOffset, parent_);
        ui::RunModal(dlg);
    }

private:
    const model::Workspace& ws_;
    const ui::WindowLook& look_;
    QWidget* parent_;
};

// The engine with the marker results' buttons over a bare window's
// context, the refreshes it asks for recorded.
class MeasurementEngineTest : public testing_mainwindow::WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        ScriptLinks();
        // The slots registered with the data library before any trace is
        // read, as the window's load step does.
        model::RegisterDisplaySlots(ws);
        links->EventTypeDialog = std::make_shared<RealEventTypeDialog>(ws, look, &window);
        markers.ConnectButtons(engine);
    }

    // Makes slot `slot` current and shows it in the event table, as the
    // full refresh does.
    void Show(int slot) { ShowAtFullView(slot); }
    std::int16_t& Mode() { return ws.CurMeasState().Mode; }
    std::int16_t& Update() { return ws.CurMeasState().Update; }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }

    mainwindow::MeasurementEngine engine{ctx, roles, roles, roles};
    mainwindow::MarkerResults markers{ctx};
    mainwindow::MarkerResultPanel& panel = markers.BuildPanel(area, &window);
};

TEST_F(MeasurementEngineTest, ExecuteInAutoZoomSearchesAgainAndSelectsTheFirstShownEvent) {
    AddSearchedTrace(0, Fiber());
    Show(0);
    ASSERT_GE(Cur().EventCount, 3);
    // The working copy lost its events; Auto Zoom shows the third one.
    Cur().EventCount = 0;
    Cur().CurEvent = 3;
    Mode() = model::StepAutoZoom;
    panel.CmdExecute->click();

    EXPECT_EQ(Mode(), model::StepEventTable);
    EXPECT_EQ(Update(), model::UpdateNone);
    EXPECT_GE(Cur().EventCount, 3) << "the search ran again on slot 200";
    const int first = ctx.Trace->Events().EventDispOrder[0];
    EXPECT_EQ(Cur().CurEvent, first + 1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Cur().Markers[k], Cur().Events[first].Position[k]) << "marker " << k;
    EXPECT_EQ(ws.SelState.BothExecRequest, 0);
}

TEST_F(MeasurementEngineTest, FileKindOneRebuildsTheListWithoutASearch) {
    AddSearchedTrace(0, Fiber());
    Show(0);
    const std::int16_t events = Cur().EventCount;
    Cur().FileKind = 1;
    Cur().EventCount = 1;  // a search would find them all again
    Update() = model::UpdateSearch;
    engine.Exec_Measurement();
    EXPECT_EQ(Cur().EventCount, 1);
    EXPECT_NE(events, 1);
    EXPECT_EQ(Update(), model::UpdateNone);
    EXPECT_EQ(ctx.Trace->EventRange(), 1);
}

TEST_F(MeasurementEngineTest, BothTabRecombinesOnlyWhenAsked) {
    testsupport::SynthSpec a = Fiber();
    AddSearchedTrace(0, a);
    AddSearchedTrace(1, a);
    ws.SelState.DispMode[0] = model::ModeBothEnds;
    ws.SelState.WaveNoA = 0;
    ws.SelState.WaveNoB = 1;
    ws.SelState.CurWave[1] = 4;
    Show(0);
    Mode() = model::StepEventTable;
    Update() = model::UpdateNone;

    ws.BothWaveRec().FiberEndPos = 12345;
    ws.SelState.BothExecRequest = 1;
    engine.Exec_Measurement();
    EXPECT_EQ(ws.BothWaveRec().FiberEndPos, 12345) << "request 1 on the Both tab recomputes nothing";
    EXPECT_EQ(ws.SelState.BothExecRequest, 0);

    // Request 2: the working copy goes to slot 201 first and comes back.
    model::StrToByte(QStringLiteral("working"), Cur().Title);
    ws.SelState.BothExecRequest = 2;
    engine.Exec_Measurement();
    EXPECT_EQ(ws.BothWaveRec().FiberEndPos, ws.BothWaveRec().EndPos);
    EXPECT_EQ(model::ByteToStr(ws.BothWaveRec().Title), QStringLiteral("working"));
    EXPECT_EQ(Cur().EndPos, ws.BothWaveRec().EndPos) << "slot 201 copied back into slot 200";
    EXPECT_EQ(ws.SelState.BothExecRequest, 0);
}

// Editing Events applied through Execute with the real event-type dialog:
// Ghost marks the event, any other type clears the mark.
TEST_F(MeasurementEngineTest, ApplyingAnEditAsGhost) {
    AddSearchedTrace(0, Fiber());
    Show(0);
    const int e = ctx.Trace->Events().EventDispOrder[0];
    ASSERT_EQ(Cur().Events[e].EventType, analysis::kNonReflective);
    Cur().CurEvent = static_cast<std::int16_t>(e + 1);
    Cur().Events[e].GroupFlag = 1;
    ctx.Trace->SetMarkerFromEvent();
    ws.PrevMeasMode = model::StepEventTable;
    Mode() = model::StepEditEvents;
    Cur().EditOp = analysis::kEditChangeKind;

    std::int16_t proposed = -1;
    AnswerEventType(4, &proposed);
    panel.CmdExecute->click();
    EXPECT_EQ(proposed, 0) << "no other event near: no group, Reflect proposed";
    EXPECT_EQ(engine.EventEdit().EventTypeChoice(), 4);
    EXPECT_EQ(Mode(), model::StepEventTable);
    EXPECT_EQ(Cur().Events[e].EventType, analysis::kReflective) << "Ghost is edited with code 1";
    EXPECT_EQ(Cur().Events[e].GhostFlag, 1);
    EXPECT_EQ(Cur().Events[e].GroupFlag, 0);

    // Any other type clears the ghost mark.
    Cur().CurEvent = static_cast<std::int16_t>(e + 1);
    Mode() = model::StepEditEvents;
    AnswerEventType(1, &proposed);
    engine.EventEdit().Execute();
    EXPECT_EQ(proposed, 4) << "a ghost proposes Ghost";
    EXPECT_EQ(Cur().Events[e].GhostFlag, 0);
    EXPECT_EQ(Cur().Events[e].EventType, analysis::kNonReflective);
}

}  // namespace
