// The mouse on the waveform, the position bars and spins, the trace tabs and
// the manual result tabs over a window's context, driven by synthetic input
// on synthetic traces.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "model/rounding.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "mainwindow/position_bars.h"
#include "mainwindow/result_labels.h"
#include "mainwindow/trace_tabs.h"
#include "mainwindow/marker_drag.h"
#include "mainwindow/wave_mouse.h"
#include "mainwindow/wave_popup.h"
#include "mainwindow/zero_cursor.h"
#include "platform/widgets/picture_box.h"
#include "mainwindow/tests/mouse_input.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/spin_button.h"
#include "platform/strings.h"
#include "testsupport/synthetic_trace.h"
#include "testsupport/trace_view_probe.h"

namespace {

using testing_mainwindow::Click;
using testing_mainwindow::Move;
using testing_mainwindow::Press;
using testing_mainwindow::Release;

// ---- The position bars, the trace tabs and the result labels over a window
// context ----

using mainwindow::MenuArray;

// A synthetic trace in slot 0, current and scaled as the full refresh does.
class TraceContextTest : public testing_mainwindow::WindowContextTest {
protected:
    TraceContextTest() {
        testsupport::SynthSpec spec;
        spec.events = {{2.0, 0.5, 0.0}, {4.0, 0.3, -40.0}, {6.0, 0.4, 0.0}};
        testsupport::BuildSyntheticTrace(spec, ws.Wave(0));
        ws.WaveRec(0).DispOn = 1;
        ws.MeasState[0].Loaded = -1;
        ws.SelState.WaveCount = 1;
        ws.SelState.CurWave[0] = ws.SelState.MeasStateNo = 0;
        model::LoadCurrentTrace(ws, 0);
        trace.InitScale();
        trace.MarkStale(view::Stale::Traces);
        trace.RedrawNow();
    }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }
    std::int16_t& Mode() { return ws.CurMeasState().Mode; }
};

// The trace view follows the mouse's busy word as the window's state
// announces it: while a button is held on the waveform, a refresh leaves
// the floating windows alone.
TEST_F(TraceContextTest, TheTraceViewFollowsTheMouseBusyWord) {
    int floatingRefreshes = 0;
    QObject::connect(&trace, &view::TraceView::FullWaveRefresh, [&] { ++floatingRefreshes; });
    const struct {
        std::int16_t busy;
        int refreshes;
    } cases[] = {{-1, 0}, {0, 1}};
    for (const auto& c : cases) {
        floatingRefreshes = 0;
        ctx.State.SetMouseBusy(c.busy);
        EXPECT_EQ(view::Probe(trace).MouseBusy(), c.busy);
        trace.MarkStale(view::Stale::Overlay);
        trace.RedrawNow();
        EXPECT_EQ(floatingRefreshes, c.refreshes) << c.busy;
    }
    {
        const mainwindow::BusyGuard busy(ctx.State);  // the window's busy word is another matter
        EXPECT_EQ(view::Probe(trace).MouseBusy(), 0);
    }
}

class PositionBarsTest : public TraceContextTest {
protected:
    mainwindow::MarkerMovePanel markerMoves{area, &window};
    mainwindow::PositionBars bars{ctx, roles, markerMoves};
};

TEST_F(PositionBarsTest, SpinsStepAndStopAtTheirLimits) {
    const view::ScaleStateBlock& s = trace.ScaleState();
    trace.HZoom(1);
    trace.HZoom(1);
    ASSERT_LT(s.MinDistStart, s.MaxDistStart);
    Cur().ViewStart = s.MinDistStart;
    trace.ScaleFrame().HSpin->DownButton()->click();  // at the start: only a beep
    EXPECT_EQ(Cur().ViewStart, s.MinDistStart);
    const double shift = s.SnapDist / s.DotDist == 4.0 ? 3 * s.SnapDist : 10 * s.DotDist;
    trace.ScaleFrame().HSpin->UpButton()->click();
    EXPECT_EQ(Cur().ViewStart, std::min<std::int32_t>(s.MinDistStart + model::RoundToInt32(shift), s.MaxDistStart));
    Cur().ViewStart = s.MaxDistStart - 1;
    trace.ScaleFrame().HSpin->UpButton()->click();
    EXPECT_EQ(Cur().ViewStart, s.MaxDistStart);
    trace.ScaleFrame().HSpin->UpButton()->click();
    EXPECT_EQ(Cur().ViewStart, s.MaxDistStart);

    std::int32_t& offset = ws.MeasState[0].VOffset;
    ASSERT_GT(s.LevelSnap, 0.0);
    for (std::int32_t start : {64990, -64990}) {
        offset = start;
        const platform::SpinButton* spin = trace.ScaleFrame().VSpinOff;
        QToolButton* arrow = start > 0 ? spin->UpButton() : spin->DownButton();
        for (int k = 0; k < 20; ++k) arrow->click();
        EXPECT_EQ(offset, start > 0 ? 65000 : -65000);
    }
    EXPECT_TRUE(log.Calls.isEmpty()) << "shifting the view measures nothing";
}

TEST_F(PositionBarsTest, MarkerSpinsStepCoarseAndFineWithinTheData) {
    ws.CurMeasState().Mode = model::StepMarker;
    Cur().CurMarker = 0;
    const double snap = trace.SnapDistance();
    ASSERT_GT(snap, 0.0);
    const std::int32_t base = (Cur().StartPos + Cur().EndPos) / 2;
    Cur().Markers[0] = base;
    markerMoves.MarkerMove[1]->UpButton()->click();  // coarse forward
    EXPECT_NEAR(Cur().Markers[0], base + 5 * snap, snap);
    markerMoves.MarkerMove[2]->DownButton()->click();  // fine back
    EXPECT_NEAR(Cur().Markers[0], base + 4 * snap, snap);
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("ExecMeasurementKeepingWave"),
                                      QStringLiteral("ExecMeasurementKeepingWave")}));
    // In the horizontal-offset state the arrows move the zero cursor, never
    // before the data's start.
    ws.CurMeasState().Mode = model::StepHorizontalOffset;
    Cur().ZeroOffset = Cur().StartPos;
    markerMoves.MarkerMove[0]->DownButton()->click();
    EXPECT_EQ(Cur().ZeroOffset, Cur().StartPos);
}

// The waveform's mouse in the marker state, every marker line shown.
class WaveMouseTest : public TraceContextTest {
protected:
    WaveMouseTest() {
        mouse.Connect();
        markers.ConnectLabels(results);
        Mode() = model::StepMarker;
        Cur().MarkerMode = 1;
        settings.CursorMode = 1;
        view::Probe(trace).Wave()->setCursor(Qt::CrossCursor);
    }
    // The position under picture column x.
    std::int32_t PosAt(int x) {
        const view::ScaleStateBlock& s = trace.ScaleState();
        return model::RoundToInt32(x * s.DotDist * view::kDisplayPointsAcross / view::Probe(trace).Wave()->width() +
                                   s.DispLeft);
    }
    // The six markers at picture columns, in the order X1, X2, "*", V, X3,
    // X4, their lines drawn.
    void PlaceMarkers(int x1, int x2, int star, int v, int x3, int x4) {
        std::int32_t* m = Cur().Markers;
        m[1] = PosAt(x1), m[2] = PosAt(x2), m[0] = PosAt(star), m[5] = PosAt(v), m[3] = PosAt(x3), m[4] = PosAt(x4);
        trace.MarkStale(view::Stale::Overlay);
        trace.RedrawNow();
    }

    mainwindow::MarkerResultPanel results{area, &window};
    mainwindow::MarkerDrag markers{ctx, roles, roles};
    mainwindow::ZeroCursor zero{ctx, roles};
    mainwindow::WavePopup popup{ctx, roles};
    testing_mainwindow::RecordingPopup& menu =
        testing_mainwindow::AttachRecordingPopup(popup, log, QStringLiteral("WavePopup"));
    mainwindow::WaveMouse mouse{ctx, markers, zero, popup};
};

TEST_F(WaveMouseTest, MarkerPickTakesTheHighestLineWithinTwoPixels) {
    PlaceMarkers(100, 102, 150, 200, 250, 300);
    const int y = view::Probe(trace).Wave()->height() - 2;
    const std::array<QFrame*, 6>& lines = view::Probe(trace).MarkerLine();
    const int x1 = lines[1]->x(), x2 = lines[2]->x(), x3 = lines[3]->x();
    ASSERT_EQ(x2 - x1, 2);
    struct {
        int clickX, picked;
    } cases[] = {
        {x1 + 1, 2},  // between two lines 2 px apart: the higher index
        {x3 + 2, 3},  // 2 px away picks
        {x3 + 3, 0},  // 3 px away picks none
        {x3 - 3, 0},
    };
    for (const auto& c : cases) {
        Cur().CurMarker = 0;
        log.Calls.clear();
        // The right button picks as well, without starting a drag.
        Press(view::Probe(trace).Wave(), QPoint(c.clickX, y), Qt::RightButton);
        EXPECT_EQ(Cur().CurMarker, c.picked) << c.clickX;
        EXPECT_EQ(log.Calls.contains(QStringLiteral("DispMarkerPosition")), c.picked != 0) << c.clickX;
        EXPECT_EQ(ctx.State.MouseBusy(), 0);
    }
    // With Shift held nothing happens, not even the readout.
    Cur().CurMarker = 0;
    view::Probe(trace).NowPos()->setText(QStringLiteral("before"));
    Press(view::Probe(trace).Wave(), QPoint(x1 + 1, y), Qt::LeftButton, Qt::ShiftModifier);
    Move(view::Probe(trace).Wave(), QPoint(150, y), Qt::LeftButton, Qt::ShiftModifier);
    Release(view::Probe(trace).Wave(), QPoint(150, y), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Cur().CurMarker, 0);
    EXPECT_EQ(ctx.State.MouseBusy(), 0);
    EXPECT_EQ(view::Probe(trace).NowPos()->text(), QStringLiteral("before"));
}

TEST_F(WaveMouseTest, MarkerDragMasksResultsUntilTheButtonIsReleasedOutside) {
    Cur().CurMarker = 0;
    PlaceMarkers(100, 140, 180, 240, 280, 320);
    const std::int32_t before = Cur().Markers[0];
    const int y = view::Probe(trace).Wave()->height() - 2;
    const int x = view::Probe(trace).MarkerLine()[0]->x();
    Press(view::Probe(trace).Wave(), QPoint(x, y));
    EXPECT_EQ(ctx.State.MouseBusy(), -1);
    log.Calls.clear();
    Move(view::Probe(trace).Wave(), QPoint(x + 20, y));
    EXPECT_NE(Cur().Markers[0], before);
    EXPECT_TRUE(markers.MeasurementPending()) << "the results wait for the pointer to rest";
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("DispMarkerPosition"), QStringLiteral("DispManualResultMask")}));
    const std::int32_t moved = Cur().Markers[0];
    Release(view::Probe(trace).Wave(), QPoint(view::Probe(trace).Wave()->width() + 40, y));
    EXPECT_FALSE(markers.MeasurementPending()) << "released outside, the measurement still ran";
    EXPECT_EQ(log.Calls.back(), QStringLiteral("ExecMeasurementKeepingWave"));
    EXPECT_EQ(Cur().Markers[0], moved);
}

TEST_F(WaveMouseTest, RightClickPositionQuestionMovesTheZeroCursorOnlyOnOk) {
    Mode() = model::StepHorizontalOffset;
    menu.Chosen = 1;  // Position
    const QPoint at(view::Probe(trace).Wave()->width() / 2, 10);
    const std::int32_t before = Cur().ZeroOffset;
    {
        platform::MsgBoxScript boxes;
        boxes.Answer(platform::MsgCancel);
        Release(view::Probe(trace).Wave(), at, Qt::RightButton);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_TRUE(boxes.Shown()[0].Text.startsWith(platform::LoadResString(ws.LangOffset + 8012)));
        EXPECT_EQ(Cur().ZeroOffset, before);
    }
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgOK);
    log.Calls.clear();
    Release(view::Probe(trace).Wave(), at, Qt::RightButton);
    EXPECT_NE(Cur().ZeroOffset, before);
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("WavePopup"), QStringLiteral("DispZeroPosition")}));
}

// In the marker state the popup's position question moves the current
// marker and measures on OK only; Fiber End asks nothing, applies the end at
// the pointer without the fibre-end dialog and on the both-ends tab "Both"
// puts both end positions there; a popup closed without a choice does
// nothing more.
TEST_F(WaveMouseTest, RightClickMovesTheMarkerOnOkAndFiberEndRunsItsDialog) {
    Cur().CurMarker = 0;
    PlaceMarkers(100, 140, 180, 240, 280, 320);
    const QPoint at(200, 10);
    const std::int32_t before = Cur().Markers[0];
    const QString popup = QStringLiteral("WavePopup");
    menu.Chosen = 1;  // Position
    const struct {
        int answer;
        QStringList calls;
    } cases[] = {{platform::MsgCancel, {popup}}, {platform::MsgOK, {popup, QStringLiteral("Exec_Measurement")}}};
    for (const auto& c : cases) {
        platform::MsgBoxScript boxes;
        boxes.Answer(c.answer);
        log.Calls.clear();
        Release(view::Probe(trace).Wave(), at, Qt::RightButton);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_TRUE(boxes.Shown()[0].Text.startsWith(platform::LoadResString(ws.LangOffset + 8010)));
        EXPECT_TRUE(boxes.Shown()[0].Text.endsWith(platform::LoadResString(ws.LangOffset + 8011)));
        EXPECT_EQ(Cur().Markers[0] != before, c.answer == platform::MsgOK);
        EXPECT_EQ(log.Calls, c.calls);
    }

    menu.Chosen = 7;  // Fiber End
    ws.SelState.DispMode[0] = model::ModeBothEnds;
    ws.SelState.CurWave[1] = 4;
    platform::MsgBoxScript boxes;
    log.Calls.clear();
    Release(view::Probe(trace).Wave(), at, Qt::RightButton);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(log.Calls, (QStringList{popup, QStringLiteral("ApplyFiberEnd")}));
    EXPECT_NEAR(ws.BothWaveRec().EndPos, PosAt(at.x()), 1);
    EXPECT_EQ(Cur().EndPos, ws.BothWaveRec().EndPos);

    menu.Chosen = -1;  // closed with no item chosen
    log.Calls.clear();
    Release(view::Probe(trace).Wave(), at, Qt::RightButton);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(log.Calls, (QStringList{popup}));
}

class TraceTabsTest : public testing_mainwindow::WindowContextTest {
protected:
    TraceTabsTest() {
        tabs.Attach(widgets);
        for (int i = 0; i < 8; ++i) tabs.SSTabWave_State(i, 3);
        tabs.RegisterMenuRoutines(table);
        QObject::connect(&tabs, &mainwindow::TraceTabs::TraceChosen, [this] { roles.WaveDisplay(); });
        QObject::connect(&tabs, &mainwindow::TraceTabs::CloseAsked, [this](int tab) { roles.CloseWave(tab); });
    }
    mainwindow::TraceTabWidgets MakeTabs() {
        mainwindow::TraceTabWidgets w{new QFrame(area), {}};
        for (platform::Panel3D*& tab : w.Tabs) tab = new platform::Panel3D(w.Frame);
        return w;
    }
    // Slots 0 and 1 of one range, slot 2 of another; slot 0 current.
    void LoadThree() {
        const std::int32_t ranges[] = {5000, 5000, 20000};
        for (int i = 0; i < 3; ++i) {
            ws.MeasState[static_cast<std::size_t>(i)].Loaded = -1;
            ws.WaveRec(i).AcqRange = ranges[i];
            ws.WaveRec(i).HScale = 10 + i;
            tabs.SSTabWave_State(i, 1);
        }
        ws.SelState.WaveCount = 3;
        ws.SelState.CurWave[0] = ws.SelState.MeasStateNo = 0;
        model::LoadCurrentTrace(ws, 0);
        tabs.SSTabWave_State(0, 0);
    }
    // The file popup as the tab shows it: Disable enabled and captioned,
    // Close and Disable shown or not.
    static QStringList Popup(bool canDisable, const QString& disableCaption, bool holdsTrace) {
        return {QStringLiteral("FilePopup.SetItemEnabled(2,%1)").arg(canDisable),
                QStringLiteral("FilePopup.SetItemText(2,%1)").arg(disableCaption),
                QStringLiteral("FilePopup.SetItemVisible(1,%1)").arg(holdsTrace),
                QStringLiteral("FilePopup.SetItemVisible(2,%1)").arg(holdsTrace), QStringLiteral("FilePopup")};
    }

    testing_mainwindow::RoutineTable table;
    mainwindow::TraceTabWidgets widgets = MakeTabs();
    mainwindow::TraceTabs tabs{ctx};
    testing_mainwindow::RecordingPopup& filePopup =
        testing_mainwindow::AttachRecordingPopup(tabs, log, QStringLiteral("FilePopup"));
};

TEST_F(TraceTabsTest, TabsShareTheViewOfEqualRangesAndOfferTheFilePopup) {
    LoadThree();
    ws.CurWaveRec().HScale = 99;  // the current view, zoomed
    log.Calls.clear();
    Click(widgets.Tabs[1], QPoint(5, 5));
    EXPECT_EQ(ws.SelState.CurWave[0], 1);
    EXPECT_EQ(ws.SelState.MeasStateNo, 1);
    EXPECT_EQ(tabs.TabState(1), 0);
    EXPECT_EQ(tabs.TabState(0), 1);
    EXPECT_EQ(ws.CurWaveRec().HScale, 99) << "the same range keeps the view";
    EXPECT_EQ(ws.WaveRec(2).HScale, 12) << "another range keeps its own";
    EXPECT_EQ(log.Calls, QStringList{QStringLiteral("WaveDisplay")});
    // The selected tab and an empty tab do nothing.
    Click(widgets.Tabs[1], QPoint(5, 5));
    Click(widgets.Tabs[5], QPoint(5, 5));
    EXPECT_EQ(ws.SelState.CurWave[0], 1);
    EXPECT_EQ(log.Calls.size(), 1);

    // The right button opens the file popup for that tab; the current
    // trace cannot be disabled.
    const int lang = ws.LangOffset;
    struct Case {
        int tab;
        QStringList calls;
    } cases[] = {
        {1, Popup(false, platform::LoadResString(lang + 1099), true)},
        {5, Popup(true, platform::LoadResString(lang + 1099), false)},
    };
    for (const Case& c : cases) {
        log.Calls.clear();
        Press(widgets.Tabs[static_cast<std::size_t>(c.tab)], QPoint(5, 5), Qt::RightButton);
        EXPECT_EQ(log.Calls, c.calls) << c.tab;
    }
    tabs.SSTabWave_State(2, 2);
    log.Calls.clear();
    Press(widgets.Tabs[2], QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(log.Calls, Popup(true, platform::LoadResString(lang + 1100), true));
}

// A tab shows the state it is set to.
TEST_F(TraceTabsTest, ATabShowsItsState) {
    LoadThree();
    platform::Panel3D* tab = widgets.Tabs[2];
    const std::uint32_t colour = ws.Colors.WaveColor[2];
    struct Case {
        std::int16_t state;
        int bevel;
        std::uint32_t fore;
        bool marked;
    } cases[] = {
        {2, platform::Panel3D::BevelNone, colour, true},
        {0, platform::Panel3D::BevelInset, 0xFFFFFF - colour, false},
        {1, platform::Panel3D::BevelRaised, colour, false},
        {3, platform::Panel3D::BevelNone, 0x808080, false},
    };
    for (const Case& c : cases) {
        tabs.SSTabWave_State(2, c.state);
        EXPECT_EQ(tab->BevelOuter(), c.bevel) << c.state;
        EXPECT_EQ(tab->ForeColor(), c.fore) << c.state;
        EXPECT_EQ(tab->font().strikeOut(), c.marked) << c.state;
        EXPECT_EQ(tab->font().underline(), c.marked) << c.state;
    }
    // The current tab's back takes the colour it showed before.
    tabs.SSTabWave_State(2, 1);
    tabs.SSTabWave_State(2, 0);
    EXPECT_EQ(tab->BackColor(), colour);
}

// The popup's Close and Disable act on the tab it was opened on, and on none
// before it was first opened.
TEST_F(TraceTabsTest, ThePopupsRoutinesActOnItsTab) {
    LoadThree();
    log.Calls.clear();
    table.Routines.at(QStringLiteral("CloseWave(Tab)"))();
    table.Routines.at(QStringLiteral("DisableTab"))();
    EXPECT_TRUE(log.Calls.isEmpty());
    EXPECT_EQ(tabs.TabState(2), 1);

    Press(widgets.Tabs[2], QPoint(5, 5), Qt::RightButton);
    log.Calls.clear();
    table.Routines.at(QStringLiteral("DisableTab"))();
    EXPECT_EQ(tabs.TabState(2), 2);
    EXPECT_EQ(ws.WaveRec(2).DispOn, 0);
    table.Routines.at(QStringLiteral("DisableTab"))();
    EXPECT_EQ(tabs.TabState(2), 1);
    EXPECT_EQ(ws.WaveRec(2).DispOn, 1);
    table.Routines.at(QStringLiteral("CloseWave(Tab)"))();
    EXPECT_EQ(log.Calls, QStringList{QStringLiteral("CloseWave(2)")});
}

class ResultLabelsTest : public testing_mainwindow::WindowContextTest {
protected:
    ResultLabelsTest() { labels.Connect(results, parameters); }

    mainwindow::MarkerResultPanel results{area, &window};
    mainwindow::ParameterPanel parameters{area, &window};
    mainwindow::ResultLabels labels{ctx, roles, roles, roles, roles};
};

TEST_F(ResultLabelsTest, ResultTabCorrections) {
    QTabWidget* tabs = results.TabManualResult;
    auto choose = [&](int tab) {
        tabs->blockSignals(true);
        tabs->setCurrentIndex(tab);
        tabs->blockSignals(false);
        labels.TabManualResult_Click();
    };
    // In Editing Events the tab goes back to 0 and nothing runs.
    ws.CurMeasState().Mode = model::StepEditEvents;
    choose(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(log.Calls.isEmpty());
    // A disabled measurement turns the tab to the other one.
    ws.CurMeasState().Mode = model::StepEventTable;
    roles.LossOn = false;
    choose(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(log.Calls.isEmpty());
    // Both disabled: the tab stays as chosen, without switching back and forth.
    roles.SpliceOn = false;
    int changes = 0;
    QObject::connect(tabs, &QTabWidget::currentChanged, [&] { ++changes; });
    choose(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log.Calls.isEmpty());
    // Otherwise the tab enters its measurement.
    roles.SpliceOn = true;
    choose(0);
    EXPECT_EQ(log.Calls, QStringList{QStringLiteral("Menu_SpliceReturnLoss")});
}

TEST_F(ResultLabelsTest, LabelsOpenTheirDialogByTheClickSetting) {
    ws.SelState.WaveCount = 1;
    settings.IniData.ShortCutAction = 0;  // double click
    Click(parameters.Iorlabel, QPoint(2, 2));
    EXPECT_TRUE(log.Calls.isEmpty());
    Press(parameters.Iorlabel, QPoint(2, 2));
    Release(parameters.Iorlabel, QPoint(2, 2));
    testing_mainwindow::SendMouse(parameters.Iorlabel, QEvent::MouseButtonDblClick, QPoint(2, 2), Qt::LeftButton,
                                  Qt::LeftButton);
    Release(parameters.Iorlabel, QPoint(2, 2));
    EXPECT_EQ(log.Calls, QStringList{QStringLiteral("Menu_MeasParameter")});

    // A single click where the settings ask for one; each label its dialog,
    // the title's only while its menu item is enabled.
    settings.IniData.ShortCutAction = -1;
    struct Case {
        QWidget* label;
        QString call;
    } cases[] = {
        {parameters.SmpTitleLabel[12], QStringLiteral("Menu_MeasParameter")},
        {trace.ScaleFrame().ScaleLabel[5], QStringLiteral("Menu_FiberEnd")},
        {parameters.TitleLabel, QStringLiteral("Menu_Title")},
    };
    for (const Case& c : cases) {
        log.Calls.clear();
        Click(c.label, QPoint(2, 2));
        EXPECT_EQ(log.Calls, QStringList{c.call});
    }
    roles.TitleOn = false;
    log.Calls.clear();
    Click(parameters.TitleLabel, QPoint(2, 2));
    EXPECT_TRUE(log.Calls.isEmpty());

    // The right button on a result label or an event comment line asks the
    // view controls for the measurement popup.
    Release(results.SpliceResultData[0], QPoint(2, 2), Qt::RightButton);
    EXPECT_EQ(log.Calls, QStringList{QStringLiteral("ShowPopupMenu")});
    log.Calls.clear();
    Release(trace.EventGrids().ZoomCmtLabel[1], QPoint(2, 2), Qt::RightButton);
    EXPECT_EQ(log.Calls, QStringList{QStringLiteral("ShowPopupMenu")});
}

}  // namespace
