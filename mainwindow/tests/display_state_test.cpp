// The window's refresh topics over a context alone: the result and parameter
// panels, the caption, the clear of all traces and the floating windows that
// follow a full refresh.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>

#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "view/wave_draw.h"
#include "libs/analysis/combine.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/result_texts.h"
#include "mainwindow/auto_result_panel.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "mainwindow/floating_window_refresh.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "mainwindow/trace_refresh.h"
#include "mainwindow/window_panels.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/panel3d.h"
#include "platform/strings.h"
#include "testsupport/trace_view_probe.h"

using testing_mainwindow::WindowContextTest;

// Runs the real panels over the context with one searched trace shown. SetUp builds them and keeps
// the handles in own, then the tests change the trace record, the settings or the view's event
// state directly and call a Disp method, since the labels change only when one runs. Calls that
// the panels pass on to roles are checked through log.Calls.
class PanelsOverContextTest : public WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        own = panels.Build(window.centralWidget());
        ShowSearchedTrace(0);
    }

    mainwindow::WindowPanels panels{ctx, roles, roles};
    // Empty until SetUp has called Build, so its panel pointers can be used only from the test
    // bodies on.
    mainwindow::WindowPanels::Built own{};
};

// One long scenario over a single trace: each block builds on the record, settings and event state
// the blocks before it left, so moving or removing a block changes what the later ones see.
TEST_F(PanelsOverContextTest, ResultAndParameterPanels) {
    model::TraceRecord& cur = ws.CurWaveRec();
    view::EventOrderState& ev = view::Probe(*ctx.Trace).View().Events;
    const mainwindow::AutoResultPanel& a = *own.AutoResults;

    // The total shown is taken from this count of displayed events, not from the events stored in
    // the trace: 12 gives "Total 12 Events".
    ev.EventDispRange[1] = 12;
    // Without a fibre end there is no length, so the length reads "Out of Range" and its own value
    // label is hidden. The average cannot be formed either, although a total loss is set below.
    cur.FiberEndPos = model::kNoValue;
    // 0 puts the average loss in the fifth row; -1, set further down, puts the total return loss
    // there instead.
    settings.IniData.AverageLossItem = 0;
    cur.TotalLoss = 2500;
    panels.SetScreenLayout();
    // The menus' state comes first; the marker results show their part.
    ASSERT_FALSE(log.Calls.isEmpty());
    EXPECT_EQ(log.Calls.first(), QStringLiteral("SetMenuState"));
    for (const char* call : {"ShowLayout", "ShowPriorNext", "SetButtonTabStops"})
        EXPECT_TRUE(log.Calls.contains(QLatin1String(call))) << call;
    panels.DispAutoResult();
    EXPECT_EQ(a.AutoResultData[0]->text(), QStringLiteral("Total 12 Events"));
    EXPECT_EQ(a.AutoResultData[3]->text(), QStringLiteral("Out of Range"));
    EXPECT_FALSE(a.AutoResultData[3]->isHidden());
    EXPECT_TRUE(a.AutoResultData[1]->isHidden());
    EXPECT_TRUE(a.AutoResultUnit[0]->isHidden());
    EXPECT_EQ(a.AutoResultTitle[4]->text(), QStringLiteral("Average Loss"));
    EXPECT_EQ(a.AutoResultUnit[2]->text(), QStringLiteral("dB/") + ws.Units.BaseUnitText);
    // No fibre length: no average, and the mask gets its wider label.
    const int layout = a.AutoResultUnit[2]->x() - a.AutoResultData[4]->x();
    EXPECT_EQ(a.AutoResultData[4]->text(), ws.Units.NoValueText);
    EXPECT_EQ(a.AutoResultData[4]->width(), layout + 4);
    // The other way round: the length is now valid and the total loss is missing, which must also
    // mask the average.
    cur.FiberEndPos = cur.ZeroOffset + 100000;
    cur.TotalLoss = model::kNoValue;
    panels.DispAutoResult();
    // The second call shows that the widening is set and not added up: adding 4 to the current
    // width each time would end above layout + 4.
    panels.DispAutoResult();
    EXPECT_EQ(a.AutoResultData[4]->text(), ws.Units.NoValueText);
    EXPECT_EQ(a.AutoResultData[4]->width(), layout + 4);
    EXPECT_FALSE(a.AutoResultData[1]->isHidden());

    settings.IniData.AverageLossItem = -1;
    // Held in thousandths, so 45123 reads as 45.123. The flag value 2 puts the "<" in front of it.
    cur.TotalReturnLoss = 45123;
    cur.TORLFlag = 2;
    panels.SetScreenLayout();
    panels.DispAutoResult();
    EXPECT_EQ(a.AutoResultTitle[4]->text(), QStringLiteral("Total R.Loss"));
    // The extra width belongs to the mask alone: with a real value in the row, the label is as
    // wide as its neighbour again.
    EXPECT_EQ(a.AutoResultData[4]->width(), a.AutoResultData[2]->width());
    EXPECT_EQ(a.AutoResultData[4]->text(), QLatin1Char('<') + model::FormatValue(45.123, ws.Units.LevelFormat));

    // Parameters: plain text, so an ampersand shows as it is.
    model::StrToByte(QStringLiteral("Line A&B"), cur.Title);
    cur.PulseWidthMode = 0;
    cur.HasWaveData = 0;
    // Six 16-bit fields in the record's own order. In date format 1 the 8, 4 and 2 come out as
    // "08", "Apr" and "02", and 13 and 45 as the time; the 0 between them does not appear.
    const std::int16_t dt[6] = {8, 4, 2, 0, 13, 45};
    std::memcpy(cur.DateTime, dt, sizeof dt);
    settings.DateFormat = 1;
    panels.DispParameter();
    EXPECT_EQ(own.Parameters->TitleLabel->text(), QStringLiteral("Line A&B"));
    EXPECT_EQ(own.Parameters->PulseWidth->text(), QStringLiteral("*****"));
    EXPECT_EQ(own.Parameters->DateLabel->text(), QStringLiteral("Apr-08-02 13:45"));
    // Only the unit is checked, so the number in front of it may change with the sample trace.
    EXPECT_TRUE(own.Parameters->SmpEnd->text().endsWith(ws.Units.UnitText));

    // The comment of the current event under the auto-zoom grids.
    ev.EventDispRange[1] = 1;
    ev.EventDispOrder[0] = 0;
    ev.EventDispNo[0] = 1;
    // Event numbers count from 1 and the array from 0, so current event 1 is Events[0], whose
    // comment is set next. Its trailing blanks must be gone in the label.
    cur.CurEvent = 1;
    model::StrToByte(QStringLiteral("R&D splice   "), cur.Events[0].Comment);
    panels.DispEventComment();
    EXPECT_EQ(ctx.Trace->EventGrids().ZoomCmtLabel[0]->text(), QStringLiteral("Comments : R&D splice"));
    EXPECT_EQ(ctx.Trace->EventGrids().ZoomCmtLabel[1]->text(), QString());

    // The Japanese texts.
    ws.LangOffset = 10000;
    // The comment step above lowered the count to 1, so it is set again. In this language the
    // number comes before the text, whose resource id is the base id plus the language offset:
    // 10000 + 4390 = 14390.
    ev.EventDispRange[1] = 12;
    panels.DispAutoResult();
    EXPECT_EQ(a.AutoResultData[0]->text(), QStringLiteral("12") + platform::LoadResString(10000 + 4390));
}

TEST_F(PanelsOverContextTest, TheMultiFibreResultsGetWhatTheDisplayConditionsChanged) {
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    ws.CurMeasState().Mode = model::StepMarker;
    // Keeps only the calls of interest. Comparing the whole filtered list also proves that each
    // refresh makes exactly one such call.
    const auto results = [&] { return log.Calls.filter(QStringLiteral("DispManualResult100")); };
    log.Calls.clear();
    // The argument must arrive unchanged in the manual results call; without one, as below, that
    // call gets 0.
    panels.DispResult(std::int16_t{1});
    EXPECT_EQ(results(), QStringList{QStringLiteral("DispManualResult100(1)")});
    log.Calls.clear();
    panels.DispResult();  // any other refresh
    EXPECT_EQ(results(), QStringList{QStringLiteral("DispManualResult100(0)")});
}

// Here roles stands in for the panels, so what a refresh asks of them can be compared as an
// ordered list in log.Calls. The floating windows hear of a refresh through the two signals
// connected in SetUp.
class TraceRefreshOverContextTest : public WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        // As the window wires them: the floating windows follow the traces shown.
        QObject::connect(&traces, &mainwindow::TraceRefresh::AllCleared, &floating,
                         &mainwindow::FloatingWindowRefresh::ChildWinUnloadAll);
        QObject::connect(&traces, &mainwindow::TraceRefresh::TraceShown, &floating,
                         &mainwindow::FloatingWindowRefresh::FollowCurrentTrace);
    }

    mainwindow::TraceRefresh traces{ctx, roles, roles};
    mainwindow::FloatingWindowRefresh floating{ctx};
};

TEST_F(TraceRefreshOverContextTest, RefreshClosesTheInformationWindowsThatNoLongerFit) {
    // The log is not cleared after this, so the exact list compared below would also show any call
    // recorded here.
    ShowSearchedTrace(0);
    QWidget eventWin;
    QWidget landmarkWin;
    // A window pointer with flag 1 counts as open. The widgets themselves are never shown; the
    // test follows the flags.
    ctx.FloatWins[ui::kEventWin] = {&eventWin, 1};
    ctx.FloatWins[ui::kLMinfo] = {&landmarkWin, 1};
    int refreshed = 0;
    QObject::connect(&floating, &mainwindow::FloatingWindowRefresh::EventWinRefresh,
                     [&](int mode) { refreshed = mode; });
    int fullRedraws = 0;
    QObject::connect(&ctx.State, &mainwindow::WindowState::FullWaveRedrawRequested, [&] { ++fullRedraws; });
    // With no landmarks in the trace the landmark window has nothing to show, which is why its
    // flag drops to 0 below while the event window stays open.
    ws.CurWaveRec().LandmarkCount = 0;

    traces.WaveDisplay();  // the event table: the event window is rebuilt
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(ctx.FloatWins[ui::kEventWin].ShownFlag, 1);
    EXPECT_EQ(ctx.FloatWins[ui::kLMinfo].ShownFlag, 0);
    EXPECT_EQ(fullRedraws, 1);
    // The screen refresh it ends with: layout, the current trace's tab, its results.
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("DispParameter"),
                                      QStringLiteral("SetScreenLayout"),
                                      QStringLiteral("SetTabCaption(0,trace0.s)"),
                                      QStringLiteral("SetTabEnabled(0,1)"),
                                      QStringLiteral("SetTabCaption(1,2)"),
                                      QStringLiteral("SSTabWave_State(1,3)"),
                                      QStringLiteral("SetTabCaption(2,3)"),
                                      QStringLiteral("SSTabWave_State(2,3)"),
                                      QStringLiteral("SetTabCaption(3,4)"),
                                      QStringLiteral("SSTabWave_State(3,3)"),
                                      QStringLiteral("SetTabCaption(4,5)"),
                                      QStringLiteral("SSTabWave_State(4,3)"),
                                      QStringLiteral("SetTabCaption(5,6)"),
                                      QStringLiteral("SSTabWave_State(5,3)"),
                                      QStringLiteral("SetTabCaption(6,7)"),
                                      QStringLiteral("SSTabWave_State(6,3)"),
                                      QStringLiteral("SetTabCaption(7,8)"),
                                      QStringLiteral("SSTabWave_State(7,3)"),
                                      QStringLiteral("SSTabWave_State(0,0)"),
                                      QStringLiteral("DispResult")}));

    // The marker measurement keeps the markers where they are and closes
    // the event window.
    ws.MeasState[0].Mode = model::StepMarker;
    // An arbitrary position: if the refresh placed the markers afresh, it would be overwritten.
    ws.CurWaveRec().Markers[1] = 4711;
    traces.WaveDisplay();
    EXPECT_EQ(ws.CurWaveRec().Markers[1], 4711);
    // The flag was still 1 after the first refresh, so it is the change to marker mode that closes
    // the window.
    EXPECT_EQ(ctx.FloatWins[ui::kEventWin].ShownFlag, 0);
}

// Clearing every trace empties the slots, brings each tab back to its number
// and empty, lays the panels out afresh and closes the floating windows.
TEST_F(TraceRefreshOverContextTest, AllWaveClearEmptiesTheSlotsTabsAndFloatingWindows) {
    ShowSearchedTrace(0);
    QWidget eventWin;
    ctx.FloatWins[ui::kEventWin] = {&eventWin, 1};
    // Emits AllCleared, which reaches ChildWinUnloadAll through the connection made in SetUp and
    // so clears the event window's flag.
    traces.AllWaveClear(1);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    EXPECT_EQ(ws.MeasState[0].Loaded, 0);
    EXPECT_EQ(ctx.FloatWins[ui::kEventWin].ShownFlag, 0);
    QStringList expected{QStringLiteral("DispParameter")};
    // All eight tabs are reset, the one that held the trace included: tab 0 gives
    // "SetTabCaption(0,1)" and then "SSTabWave_State(0,3)". With the calls before and after the
    // loop, 19 entries are expected in this order.
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("SetTabCaption(%1,%2)").arg(i).arg(i + 1)
                 << QStringLiteral("SSTabWave_State(%1,3)").arg(i);
    expected << QStringLiteral("InitGridLayout") << QStringLiteral("SetScreenLayout");
    EXPECT_EQ(log.Calls, expected);
}

TEST_F(TraceRefreshOverContextTest, CaptionFollowsTheStateInTheLanguage) {
    ShowSearchedTrace(0);
    ws.LangOffset = 10000;
    // Language and mode are both set before SetCaption, which builds the title from their values
    // at the time of the call; for auto zoom the text is resource 10000 + 4398 = 14398.
    ws.MeasState[0].Mode = model::StepAutoZoom;
    traces.SetCaption();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("QL518300C") + platform::LoadResString(10000 + 4398));
}
