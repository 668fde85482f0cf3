// The display state of the main window with traces opened as the user opens
// them: menus and panels, the automatic difference of two traces, the trace
// tabs; and the window's refresh topics over a context alone: the result and
// parameter panels, the caption, the clear of all traces and the floating
// windows that follow a full refresh.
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
#include "mainwindow/main_form.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "mainwindow/floating_window_refresh.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "mainwindow/tests/recording_display_roles.h"
#include "mainwindow/trace_refresh.h"
#include "mainwindow/window_panels.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/panel3d.h"
#include "platform/strings.h"

using mainwindow::MainForm;

namespace {

QString Kept(const char* name) {
    return QStringLiteral(QL_SOURCE_DIR "/libs/tracefile/tests/data/") + QLatin1String(name);
}

class DisplayStateTest : public testing_mainwindow::MainFormEnv {
protected:
    MainForm& Start(const QByteArray& settings = QByteArray()) {
        if (!settings.isEmpty()) {
            const QString ini = dir.filePath(QStringLiteral("QL518300C/QL518300C.INI"));
            QDir().mkpath(QFileInfo(ini).absolutePath());
            QFile f(ini);
            f.open(QIODevice::WriteOnly);
            f.write("[Settings]\n" + settings);
        }
        Make().Initialize();
        return *form;
    }
    void Open(const QString& path, int slot) {
        ASSERT_EQ(form->FileOpen(QDir(path).canonicalPath(), slot), 0) << path.toStdString();
    }

    // Every menu item's and every panel's state, to compare two refreshes.
    QString Snapshot() const {
        QString out;
        auto items = [&out](const auto& arr) {
            for (const QAction* a : arr) {
                if (!a) continue;
                out +=
                    QString::number(a->isVisible()) + QString::number(a->isEnabled()) + QString::number(a->isChecked());
            }
            out += QLatin1Char('|');
        };
        const MainForm& f = *form;
        items(f.Menus().Items().MenuTopItem), items(f.Menus().Items().MenuFileItem),
            items(f.Menus().Items().MenuFileGraphItem), items(f.Menus().Items().MenuFileBachItem);
        items(f.Menus().Items().MenuCopyItem), items(f.Menus().Items().MenuExecItem),
            items(f.Menus().Items().MenuMeasItem), items(f.Menus().Items().MenuParaItem);
        items(f.Menus().Items().MenuScaleItem), items(f.Menus().Items().MenuWinItem),
            items(f.Menus().Items().MenuPopupItem), items(f.Menus().Items().MenuWavePopupItem);
        for (const QWidget* w : f.findChildren<QWidget*>()) out += w->isHidden() ? QLatin1Char('h') : QLatin1Char('s');
        return out + QString::number(f.HelpContextID());
    }
};

}  // namespace

TEST_F(DisplayStateTest, OneTraceShowsItsViewMenusTabsAndTable) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    const model::TraceRecord& cur = ws.CurWaveRec();
    ASSERT_EQ(ws.MeasState[0].Mode, 0);

    EXPECT_EQ(f.windowTitle(),
              QStringLiteral("QL518300C") +
                  (cur.FixedEvents ? QStringLiteral(" - [Event Table] [Fixed]") : QStringLiteral(" - [Event Table]")));
    EXPECT_EQ(f.HelpContextID(), 1);
    EXPECT_TRUE(f.Menus().Items().MenuTopItem[5]->isEnabled());
    EXPECT_TRUE(f.Menus().Items().MenuTopItem[7]->isEnabled());
    EXPECT_TRUE(f.Menus().Items().MenuMeasItem[3]->isChecked());
    EXPECT_FALSE(f.Menus().Items().MenuMeasItem[5]->isChecked());
    EXPECT_FALSE(f.Menus().Items().MenuWinItem[1]->isEnabled());  // one trace: no difference
    EXPECT_FALSE(f.Panels().Parameters()->TitleLabel->isHidden());
    EXPECT_FALSE(f.Panels().Parameters()->FrmParameter->isHidden());
    EXPECT_FALSE(f.Tabs().Frame()->isHidden());
    EXPECT_TRUE(f.Bars().MarkerMoves()->FrmMarker->isHidden());
    EXPECT_TRUE(f.Markers().Panel()->TabManualResult->isHidden());
    EXPECT_FALSE(f.Panels().AutoResults()->AutoResult->isHidden());
    EXPECT_FALSE(f.Parts().Trace->PosMarker->isHidden());

    const int shown = f.Parts().Trace->View.Events.EventDispRange[1];
    ASSERT_GT(shown, 0);
    EXPECT_FALSE(f.Parts().Trace->Grids->EventTbl->isHidden());
    EXPECT_EQ(f.Parts().Trace->Grids->EventTbl->Rows(), shown + 1);
    EXPECT_EQ(f.Panels().AutoResults()->AutoResultData[0]->text(), mainwindow::EventCountText(shown, 20000));
    EXPECT_EQ(f.Parts().Trace->NowPos->text(), QStringLiteral("Out of Range"));

    EXPECT_EQ(f.Tabs().TabPanels()[0]->Caption(), QStringLiteral("otdrpars"));
    EXPECT_EQ(f.Parts().State.TabState(0), 0);
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(f.Tabs().TabPanels()[i]->Caption(), QString::number(i + 1));
        EXPECT_EQ(f.Parts().State.TabState(i), 3);
    }

    // The event table grows with the rows up to seven, then scrolls.
    // The table's own frame comes on top of the grid.
    const int glw = f.Parts().Trace->Grids->EventTbl->GridLineWidth();
    const int vsb = f.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int frame = 2 * f.Parts().Trace->Grids->EventTbl->frameWidth();
    f.Parts().Trace->View.Events.EventDispRange[1] = 6;
    f.SetScreenLayout();
    EXPECT_EQ(f.Parts().Trace->Grids->EventTbl->height(), 2 * glw + 7 * f.EventTblSize()[2] + 1 + frame);
    EXPECT_EQ(f.Parts().Trace->Grids->EventTbl->width(), f.EventTblSize()[0] - vsb - 2 * glw + frame);
    EXPECT_EQ(f.Parts().Trace->Grids->EventTbl->verticalScrollBar()->maximum(), 0);  // every row shows
    f.Parts().Trace->View.Events.EventDispRange[1] = 7;
    f.SetScreenLayout();
    EXPECT_EQ(f.Parts().Trace->Grids->EventTbl->height(), f.EventTblSize()[1] + frame);
    EXPECT_EQ(f.Parts().Trace->Grids->EventTbl->width(), f.EventTblSize()[0] + frame);
    EXPECT_EQ(f.Parts().Trace->Grids->EventTbl->Rows(), 8);
}

TEST_F(DisplayStateTest, TwoOverlappingTracesMakeTheirDifferenceOnce) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    Open(Kept("pyotdr_demo_ab.sor"), 2);
    ASSERT_EQ(ws.SelState.WaveCount, 2);

    int calls = 0;
    links->OnWaveCompExe = [&](int a, int b, int out) {
        ++calls;
        return analysis::a_WaveCompExe(a, b, out);
    };
    ws.SelState.DiffWaveNo1 = ws.SelState.DiffWaveNo2 = -1;
    links->DiffWaveRedraw = 0;
    f.SetMenuState();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ws.SelState.DiffWaveNo1, 0);
    EXPECT_EQ(ws.SelState.DiffWaveNo2, 2);
    EXPECT_EQ(links->DiffWaveRedraw, 1);
    EXPECT_TRUE(f.Menus().Items().MenuWinItem[1]->isEnabled());
    EXPECT_TRUE(f.Menus().Items().MenuCopyItem[4]->isEnabled());
    EXPECT_TRUE(f.Menus().Items().MenuMeasItem[23]->isEnabled());

    // The difference's sampling table is its own single segment.
    const model::TraceRecord& d = ws.DiffWaveRec();
    ASSERT_GT(d.PointCount, 1);
    EXPECT_EQ(d.Sampling.SegmentCount, 1);
    EXPECT_EQ(d.Sampling.Segments[0].FirstPoint, 0);
    EXPECT_EQ(d.Sampling.Segments[0].LastPoint, d.PointCount - 1);
    EXPECT_EQ(d.Sampling.Segments[0].FirstPos, d.StartPos);
    EXPECT_EQ(d.Sampling.Segments[0].LastPos, d.EndPos);
    EXPECT_DOUBLE_EQ(d.Sampling.Segments[0].Interval, d.PointStep);

    // A refresh gives the same state again.
    const QString before = Snapshot();
    f.SetMenuState();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(DisplayStateTest, DifferenceKeepsNoSegmentOfTheFirstTrace) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    Open(Kept("pyotdr_demo_ab.sor"), 1);
    // Trace a sampled in three segments; the difference grid is uniform.
    model::SamplingTable& s = ws.WaveRec(0).Sampling;
    s.SegmentCount = 3;
    s.Segments[1] = {2.0, 10, 20, 100, 200};
    s.Segments[2] = {4.0, 21, 30, 204, 240};
    links->OnWaveCompExe = [](int, int, int) { return 0; };
    f.SetMenuState();
    const model::SamplingTable& t = ws.DiffWaveRec().Sampling;
    EXPECT_EQ(t.SegmentCount, 1);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(t.Segments[i].FirstPoint, 0) << i;
        EXPECT_EQ(t.Segments[i].LastPos, 0) << i;
        EXPECT_EQ(t.Segments[i].Interval, 0.0) << i;
    }
}

TEST_F(DisplayStateTest, NoDifferenceForDisjointTracesOrWhenTheLibraryRefuses) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    Open(Kept("pyotdr_demo_ab.sor"), 1);
    int calls = 0;
    int result = -1;
    links->OnWaveCompExe = [&](int, int, int) {
        ++calls;
        return result;
    };
    auto fresh = [&] {
        ws.SelState.DiffWaveNo1 = ws.SelState.DiffWaveNo2 = -1;
        links->DiffWaveRedraw = 0;
    };

    // The library refuses: nothing is shown and slot 202 keeps what it held.
    fresh();
    const auto held = std::make_unique<model::TraceRecord>(ws.DiffWaveRec());
    f.SetMenuState();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(f.Menus().Items().MenuWinItem[1]->isEnabled());
    EXPECT_FALSE(f.Menus().Items().MenuCopyItem[4]->isEnabled());
    EXPECT_EQ(links->DiffWaveRedraw, 0);
    EXPECT_EQ(ws.SelState.DiffWaveNo1, -1);
    EXPECT_EQ(std::memcmp(held.get(), &ws.DiffWaveRec(), sizeof(model::TraceRecord)), 0);

    // Disjoint ranges: no call at all.
    model::TraceRecord& b = ws.WaveRec(1);
    b.StartPos = ws.WaveRec(0).EndPos + 1000;
    b.EndPos = b.StartPos + 50000;
    fresh();
    calls = 0;
    result = 0;
    f.SetMenuState();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(f.Menus().Items().MenuWinItem[1]->isEnabled());
    EXPECT_FALSE(f.Menus().Items().MenuCopyItem[4]->isEnabled());
    EXPECT_EQ(links->DiffWaveRedraw, 0);
}

TEST_F(DisplayStateTest, MenusStayDisabledWhileTheAutomationClientHoldsThem) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    // The client's hold, which keeps the states a refresh hands over.
    struct Hold : mainwindow::MenuHold {
        bool MenusHeld() const override { return Held; }
        void KeepTopMenuStates(const std::array<bool, 10>& states) override { Kept = states; }
        bool Held = true;
        std::array<bool, 10> Kept{};
    };
    auto hold = std::make_shared<Hold>();
    f.Parts().Links.AutomationMenus = hold;
    f.SetScreenLayout();
    for (QAction* a : f.Menus().Items().MenuTopItem) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // What the client brings back is the state of this refresh.
    EXPECT_TRUE(hold->Kept[0]);
    EXPECT_TRUE(hold->Kept[5]);
    hold->Held = false;
    f.SetMenuState();
    EXPECT_TRUE(f.Menus().Items().MenuTopItem[5]->isEnabled());
}

TEST_F(DisplayStateTest, TabLooksAndColours) {
    MainForm& f = Start();
    const auto& colour = ws.Colors.WaveColor;
    ASSERT_EQ(colour[1], 0xFFu);
    f.SSTabWave_State(1, 1);
    f.SSTabWave_State(3, 0);
    f.SSTabWave_State(1, 0);
    EXPECT_EQ(f.Parts().State.TabState(3), 1);
    EXPECT_EQ(f.Tabs().TabPanels()[3]->BevelOuter(), platform::Panel3D::BevelRaised);
    EXPECT_EQ(f.Tabs().TabPanels()[3]->ForeColor(), colour[3]);
    EXPECT_EQ(f.Tabs().TabPanels()[3]->BackColor(), platform::Panel3D::ButtonFaceColor());
    EXPECT_EQ(f.Tabs().TabPanels()[1]->BevelOuter(), platform::Panel3D::BevelInset);
    EXPECT_EQ(f.Tabs().TabPanels()[1]->BackColor(), 0xFFu);
    EXPECT_EQ(f.Tabs().TabPanels()[1]->ForeColor(), 0xFFFF00u);

    // The same state again changes nothing, not even colours set meanwhile.
    f.Tabs().TabPanels()[1]->SetForeColor(0x123456);
    f.SSTabWave_State(1, 0);
    EXPECT_EQ(f.Tabs().TabPanels()[1]->ForeColor(), 0x123456u);

    // Disabled: the trace is not drawn, in its slot and in the working copy.
    ws.SelState.CurWave[0] = 3;
    f.SSTabWave_State(3, 2);
    EXPECT_EQ(ws.WaveRec(3).DispOn, 0);
    EXPECT_EQ(ws.CurWaveRec().DispOn, 0);
    EXPECT_TRUE(f.Tabs().TabPanels()[3]->font().strikeOut());
    EXPECT_EQ(f.Tabs().TabPanels()[3]->BevelOuter(), platform::Panel3D::BevelNone);
    f.SSTabWave_State(3, 0);  // selected again: marks off, trace colour as background
    EXPECT_EQ(ws.WaveRec(3).DispOn, 1);
    EXPECT_EQ(ws.CurWaveRec().DispOn, 1);
    EXPECT_FALSE(f.Tabs().TabPanels()[3]->font().strikeOut());
    EXPECT_FALSE(f.Tabs().TabPanels()[3]->font().underline());
    EXPECT_EQ(f.Tabs().TabPanels()[3]->BackColor(), colour[3]);
    EXPECT_EQ(f.Parts().State.TabState(1), 1);

    // Empty on the selected tab: grey on button face, nobody promoted.
    f.SSTabWave_State(3, 3);
    EXPECT_EQ(f.Tabs().TabPanels()[3]->ForeColor(), 0x808080u);
    EXPECT_EQ(f.Tabs().TabPanels()[3]->BackColor(), platform::Panel3D::ButtonFaceColor());
    EXPECT_EQ(f.Parts().State.TabState(1), 1);
}

TEST_F(DisplayStateTest, BothEndsTabsAndTheirMenus) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    Open(Kept("pyotdr_demo_ab.sor"), 3);
    model::SelStateBlock& sel = ws.SelState;
    sel.DispMode[0] = model::ModeBothEnds;
    sel.WaveNoA = 0;
    sel.WaveNoB = 3;
    sel.CurWave[1] = 4;
    sel.MeasStateNo = model::kMeasStateBoth;
    f.DispScreen();
    const char* captions[] = {"otdrpars", "pyotdr_d", "A + B", "B + A", "Both", "", "", ""};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f.Tabs().TabPanels()[i]->Caption(), QLatin1String(captions[i])) << i;
        EXPECT_EQ(f.Tabs().TabPanels()[i]->isEnabled(), i < 5) << i;
        EXPECT_EQ(f.Parts().State.TabState(i), i == 4 ? 0 : i < 5 ? 1 : 3) << i;
    }
    for (QAction* a :
         {f.Menus().Items().MenuFileItem[1], f.Menus().Items().MenuFileItem[6], f.Menus().Items().MenuFileItem[11],
          f.Menus().Items().MenuMeasItem[10], f.Menus().Items().MenuMeasItem[23], f.Menus().Items().MenuParaItem[5],
          f.Menus().Items().MenuParaItem[6], f.Menus().Items().MenuMeasItem[26], f.Menus().Items().MenuWinItem[3]})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(f.Menus().Items().MenuParaItem[1]->isEnabled());
    EXPECT_FALSE(f.Parts().Trace->ScaleShift->ScaleTitleLabel[5]->isHidden());
    EXPECT_TRUE(f.Parts().Trace->ScaleShift->ScaleTitleLabel[4]->isHidden());  // the short SCALE & SHIFT frame
}

// ---- The refresh topics over a context ----

using testing_mainwindow::DisplayContextTest;
using testing_mainwindow::RecordingItemSwitches;
using testing_mainwindow::RecordingMarkerShows;
using testing_mainwindow::RecordingMenuState;
using testing_mainwindow::RecordingPanelLayout;
using testing_mainwindow::RecordingTabStates;

class PanelsOverContextTest : public DisplayContextTest {
protected:
    void SetUp() override {
        DisplayContextTest::SetUp();
        own = panels.Build(window.centralWidget());
        ShowSearchedTrace(0);
    }

    RecordingMenuState menus{log};
    RecordingItemSwitches items{log};
    RecordingMarkerShows markers{log};
    mainwindow::WindowPanels panels{context, menus, items, markers};
    mainwindow::WindowPanels::Built own{};
};

TEST_F(PanelsOverContextTest, ResultAndParameterPanels) {
    model::TraceRecord& cur = ws.CurWaveRec();
    view::EventOrderState& ev = context.Trace->View.Events;
    const mainwindow::AutoResultPanel& a = *own.AutoResults;

    ev.EventDispRange[1] = 12;
    cur.FiberEndPos = model::kNoValue;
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
    cur.FiberEndPos = cur.ZeroOffset + 100000;
    cur.TotalLoss = model::kNoValue;
    panels.DispAutoResult();
    panels.DispAutoResult();
    EXPECT_EQ(a.AutoResultData[4]->text(), ws.Units.NoValueText);
    EXPECT_EQ(a.AutoResultData[4]->width(), layout + 4);
    EXPECT_FALSE(a.AutoResultData[1]->isHidden());

    settings.IniData.AverageLossItem = -1;
    cur.TotalReturnLoss = 45123;
    cur.TORLFlag = 2;
    panels.SetScreenLayout();
    panels.DispAutoResult();
    EXPECT_EQ(a.AutoResultTitle[4]->text(), QStringLiteral("Total R.Loss"));
    EXPECT_EQ(a.AutoResultData[4]->width(), a.AutoResultData[2]->width());
    EXPECT_EQ(a.AutoResultData[4]->text(), QLatin1Char('<') + model::FormatValue(45.123, ws.Units.LevelFormat));

    // Parameters: plain text, so an ampersand shows as it is.
    model::StrToByte(QStringLiteral("Line A&B"), cur.Title);
    cur.PulseWidthMode = 0;
    cur.HasWaveData = 0;
    const std::int16_t dt[6] = {8, 4, 2, 0, 13, 45};
    std::memcpy(cur.DateTime, dt, sizeof dt);
    settings.DateFormat = 1;
    panels.DispParameter();
    EXPECT_EQ(own.Parameters->TitleLabel->text(), QStringLiteral("Line A&B"));
    EXPECT_EQ(own.Parameters->PulseWidth->text(), QStringLiteral("*****"));
    EXPECT_EQ(own.Parameters->DateLabel->text(), QStringLiteral("Apr-08-02 13:45"));
    EXPECT_TRUE(own.Parameters->SmpEnd->text().endsWith(ws.Units.UnitText));

    // The comment of the current event under the auto-zoom grids.
    ev.EventDispRange[1] = 1;
    ev.EventDispOrder[0] = 0;
    ev.EventDispNo[0] = 1;
    cur.CurEvent = 1;
    model::StrToByte(QStringLiteral("R&D splice   "), cur.Events[0].Comment);
    panels.DispEventComment();
    EXPECT_EQ(context.Trace->Grids->ZoomCmtLabel[0]->text(), QStringLiteral("Comments : R&D splice"));
    EXPECT_EQ(context.Trace->Grids->ZoomCmtLabel[1]->text(), QString());

    // The Japanese texts.
    ws.LangOffset = 10000;
    ev.EventDispRange[1] = 12;
    panels.DispAutoResult();
    EXPECT_EQ(a.AutoResultData[0]->text(), QStringLiteral("12") + platform::LoadResString(10000 + 4390));
}

class TraceRefreshOverContextTest : public DisplayContextTest {
protected:
    void SetUp() override {
        DisplayContextTest::SetUp();
        // As the window wires them: the floating windows follow the traces shown.
        QObject::connect(&traces, &mainwindow::TraceRefresh::AllCleared, &floating,
                         &mainwindow::FloatingWindowRefresh::ChildWinUnloadAll);
        QObject::connect(&traces, &mainwindow::TraceRefresh::TraceShown, &floating,
                         &mainwindow::FloatingWindowRefresh::FollowCurrentTrace);
    }

    RecordingPanelLayout panels{log};
    RecordingTabStates tabs{log};
    mainwindow::TraceRefresh traces{context, panels, tabs};
    mainwindow::FloatingWindowRefresh floating{context};
};

TEST_F(TraceRefreshOverContextTest, RefreshClosesTheInformationWindowsThatNoLongerFit) {
    ShowSearchedTrace(0);
    QWidget eventWin;
    QWidget landmarkWin;
    context.FloatWins[ui::kEventWin] = {&eventWin, 1};
    context.FloatWins[ui::kLMinfo] = {&landmarkWin, 1};
    int refreshed = 0;
    QObject::connect(&floating, &mainwindow::FloatingWindowRefresh::EventWinRefresh,
                     [&](int mode) { refreshed = mode; });
    ws.CurWaveRec().LandmarkCount = 0;

    traces.WaveDisplay();  // the event table: the event window is rebuilt
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(context.FloatWins[ui::kEventWin].ShownFlag, 1);
    EXPECT_EQ(context.FloatWins[ui::kLMinfo].ShownFlag, 0);
    EXPECT_EQ(context.State.FullWaveRedraw(), 1);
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
    ws.CurWaveRec().Markers[1] = 4711;
    traces.WaveDisplay();
    EXPECT_EQ(ws.CurWaveRec().Markers[1], 4711);
    EXPECT_EQ(context.FloatWins[ui::kEventWin].ShownFlag, 0);
}

// Clearing every trace empties the slots, brings each tab back to its number
// and empty, lays the panels out afresh and closes the floating windows.
TEST_F(TraceRefreshOverContextTest, AllWaveClearEmptiesTheSlotsTabsAndFloatingWindows) {
    ShowSearchedTrace(0);
    QWidget eventWin;
    context.FloatWins[ui::kEventWin] = {&eventWin, 1};
    traces.AllWaveClear(1);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    EXPECT_EQ(ws.MeasState[0].Loaded, 0);
    EXPECT_EQ(context.FloatWins[ui::kEventWin].ShownFlag, 0);
    QStringList expected{QStringLiteral("DispParameter")};
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("SetTabCaption(%1,%2)").arg(i).arg(i + 1)
                 << QStringLiteral("SSTabWave_State(%1,3)").arg(i);
    expected << QStringLiteral("InitGridLayout") << QStringLiteral("SetScreenLayout");
    EXPECT_EQ(log.Calls, expected);
}

TEST_F(TraceRefreshOverContextTest, CaptionFollowsTheStateInTheLanguage) {
    ShowSearchedTrace(0);
    ws.LangOffset = 10000;
    ws.MeasState[0].Mode = model::StepAutoZoom;
    traces.SetCaption();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("QL518300C") + platform::LoadResString(10000 + 4398));
}
