// The menu bar, the menus' commands and the trace files' topics over a
// window's context alone: a plain Qt window, a workspace, the settings and
// the look, with recording stand-ins for the roles they call. No main window
// is built.
#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QMainWindow>
#include <QStringList>
#include <map>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "view/trace_view.h"
#include "view/view_requests.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/topic_roles.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/analysis_step_commands.h"
#include "mainwindow/dialog_commands.h"
#include "mainwindow/floating_window_commands.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/menu_bar.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "mainwindow/trace_closing.h"
#include "mainwindow/trace_opening.h"
#include "mainwindow/trace_saving.h"
#include "mainwindow/view_controls.h"
#include "mainwindow/wave_edit_steps.h"
#include "mainwindow/window_commands.h"
#include "mainwindow/refresh_roles.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"

namespace {

using mainwindow::MenuArray;

using testing_mainwindow::RoutineTable;
using testing_mainwindow::WindowContextTest;

// ---- The menu bar and the menus' commands ----

// The measurement run as the analysis steps call it: Execute logged with the
// help topic the window stands on at that moment, the rest as the roles log
// them.
class HelpWatchingRun : public mainwindow::MeasurementRun {
public:
    HelpWatchingRun(QWidget& window, mainwindow::MeasurementRun& roles, testing_mainwindow::CallLog& log)
        : window_(window), roles_(roles), log_(log) {}
    void Exec_Measurement() override { roles_.Exec_Measurement(); }
    void ExecMeasurementKeepingWave() override { roles_.ExecMeasurementKeepingWave(); }
    void CmdExecute_Click() override {
        log_.Add(QStringLiteral("CmdExecute_Click(help %1)").arg(mainwindow::HelpContextID(&window_)));
    }
    void KeepZeroOffset(std::int32_t offset) override { roles_.KeepZeroOffset(offset); }

private:
    QWidget& window_;
    mainwindow::MeasurementRun& roles_;
    testing_mainwindow::CallLog& log_;
};

// The menus' items of their own, over a bare context.
class MenuBarOverContextTest : public WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        bar.BuildMenus();
        bar.ConnectMenus();
        windowCommands.RegisterMenuRoutines(bar);
        dialogs.RegisterMenuRoutines(bar);
        floatingCommands.RegisterMenuRoutines(bar);
        steps.RegisterMenuRoutines(bar);
        viewControls.RegisterMenuRoutines(bar);
    }

    // The action of the item that runs `routine`.
    QAction* ItemOf(const char* routine) {
        for (const mainwindow::MenuItemRow& row : mainwindow::kMenuTable)
            if (row.Routine == routine) return items.Item(row.Array, row.Index);
        return nullptr;
    }
    mainwindow::MenuBar bar{ctx};
    const mainwindow::MainMenus& items = bar.Items();
    mainwindow::WindowCommands windowCommands{ctx, roles, bar.State(), roles};
    mainwindow::DialogCommands dialogs{ctx, roles, roles, roles};
    mainwindow::FloatingWindowCommands floatingCommands{ctx, roles};
    HelpWatchingRun run{window, roles, log};
    mainwindow::AnalysisStepCommands steps{ctx, run, roles, bar.State()};
    mainwindow::ViewControls viewControls{ctx};
};

// The menus are built into the bar's item arrays on the bare window, and a
// click runs the command on the context and the roles it calls.
TEST_F(MenuBarOverContextTest, ItemsRunTheirCommandsOnTheContextAndRoles) {
    for (const mainwindow::MenuItemRow& row : mainwindow::kMenuTable)
        EXPECT_NE(items.Item(row.Array, row.Index), nullptr) << row.Design;
    EXPECT_EQ(items.Item(MenuArray::File, 99), nullptr);

    struct Case {
        const char* routine;
        QStringList calls;
    };
    const Case cases[] = {
        {"Menu_About", {QStringLiteral("ShowAboutBox")}},
        // An Execute item puts the help topic back first.
        {"Menu_Execute", {QStringLiteral("CmdExecute_Click(help 0)")}},
    };
    for (const Case& c : cases) {
        log.Calls.clear();
        mainwindow::SetHelpContextID(&window, 285);
        QAction* item = ItemOf(c.routine);
        ASSERT_NE(item, nullptr) << c.routine;
        item->trigger();
        EXPECT_EQ(log.Calls, c.calls) << c.routine;
    }

    // Full View is the view controls' routine: the zoomed view shows the
    // whole trace again.
    ShowSearchedTrace(0);
    viewControls.FullViewCommand();
    const view::ScaleStateBlock& s = trace.ScaleState();
    const std::int32_t left = s.DispLeft, right = s.DispRight;
    viewControls.CmdHin_Click();
    ASSERT_NE(s.DispRight - s.DispLeft, right - left);
    log.Calls.clear();
    ItemOf("Menu_FullView")->trigger();
    EXPECT_EQ(s.DispLeft, left);
    EXPECT_EQ(s.DispRight, right);
    EXPECT_TRUE(log.Calls.isEmpty());
}

// Clear takes the zero offset and the fixed events off the current trace
// before the execution; the full waveform window opens once.
TEST_F(MenuBarOverContextTest, ClearAndTheFullWaveformChangeWhatTheContextHolds) {
    model::TraceRecord& cur = ws.CurWaveRec();
    cur.ZeroOffset = 500;
    cur.FixedEvents = 1;
    ItemOf("Menu_Clear")->trigger();
    EXPECT_EQ(cur.ZeroOffset, 0);
    EXPECT_EQ(cur.FixedEvents, 0);
    EXPECT_TRUE(log.Calls.contains(QStringLiteral("CmdExecute_Click(help 0)")));

    ASSERT_EQ(ctx.FloatWins[ui::kFullWave].ShownFlag, 0);
    bar.RunMenuRoutine(QStringLiteral("Menu_FullWave"));
    EXPECT_EQ(ctx.FloatWins[ui::kFullWave].ShownFlag, 1);
}

// Another topic's routine entered in the table runs from its item, and an
// entry under a name already there replaces it; an unknown name runs nothing.
TEST_F(MenuBarOverContextTest, AnEnteredRoutineRunsFromItsItem) {
    int opened = 0;
    EXPECT_FALSE(bar.HasMenuRoutine(QStringLiteral("Menu_Open")));
    bar.RegisterMenuRoutine(QStringLiteral("Menu_Open"), [&opened] { ++opened; });
    EXPECT_TRUE(bar.HasMenuRoutine(QStringLiteral("Menu_Open")));
    ItemOf("Menu_Open")->trigger();
    EXPECT_EQ(opened, 1);
    bar.RegisterMenuRoutine(QStringLiteral("Menu_Open"), [&opened] { opened += 10; });
    ItemOf("Menu_Open")->trigger();
    EXPECT_EQ(opened, 11);
    bar.RunMenuRoutine(QStringLiteral("NoSuchRoutine"));
    EXPECT_TRUE(bar.RoutineNames().contains(QStringLiteral("Menu_Open")));
}

// A switch of the analysis step is ignored while its item carries the check
// mark, and runs when it does not.
TEST_F(MenuBarOverContextTest, AStepItemWithItsCheckMarkIsIgnored) {
    ws.CurMeasState().Mode = model::StepMarker;
    QAction* autoZoom = items.MenuMeasItem[5];
    autoZoom->setCheckable(true);
    autoZoom->setChecked(true);
    steps.Menu_AutoZoom();
    EXPECT_TRUE(log.Calls.isEmpty());
    EXPECT_NE(ws.CurMeasState().Mode, model::StepAutoZoom);
    autoZoom->setChecked(false);
    steps.Menu_AutoZoom();
    EXPECT_EQ(ws.CurMeasState().Mode, model::StepAutoZoom);
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("Exec_Measurement"), QStringLiteral("SetCaption")}));
}

// Horizontal Offset, ignored while its item carries the check mark, keeps the
// zero offset, stands on its help topic, has the sampling panel show the
// step, then redraws.
TEST_F(MenuBarOverContextTest, HorizontalOffsetKeepsTheZeroOffsetAndTellsTheSamplingPanel) {
    mainwindow::WaveEditSteps edits{ctx, roles, roles, bar.State()};
    QObject::connect(&edits, &mainwindow::WaveEditSteps::HorizontalOffsetEntered,
                     [this] { log.Add(QStringLiteral("DispSampling")); });
    ShowSearchedTrace(0);
    ws.CurWaveRec().ZeroOffset = 1234;
    ws.CurMeasState().Mode = model::StepEventTable;
    QAction* item = items.MenuMeasItem[10];
    item->setCheckable(true);
    item->setChecked(true);
    edits.Menu_HorizontalOffset();
    EXPECT_TRUE(log.Calls.isEmpty());
    EXPECT_EQ(ws.CurMeasState().Mode, model::StepEventTable);

    item->setChecked(false);
    edits.Menu_HorizontalOffset();
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("KeepZeroOffset(1234)"), QStringLiteral("DispSampling"),
                                      QStringLiteral("DispScreen")}));
    EXPECT_EQ(ws.CurMeasState().Mode, model::StepHorizontalOffset);
    EXPECT_EQ(ws.PrevMeasMode, model::StepEventTable);
    EXPECT_EQ(mainwindow::HelpContextID(&window), 285);
}

// The trace view switches the Scale menu's items through the bar by index; an
// index the menu does not have changes nothing.
TEST_F(MenuBarOverContextTest, TheScaleItemsAreSwitchedThroughTheBar) {
    view::ScaleMenuItems& scaleMenu = bar;
    for (int i : {0, 6}) {
        scaleMenu.SetScaleItemEnabled(i, false);
        EXPECT_FALSE(items.MenuScaleItem[static_cast<std::size_t>(i)]->isEnabled()) << i;
        scaleMenu.SetScaleItemEnabled(i, true);
        EXPECT_TRUE(items.MenuScaleItem[static_cast<std::size_t>(i)]->isEnabled()) << i;
    }
    scaleMenu.SetScaleItemEnabled(99, false);
    scaleMenu.SetScaleItemEnabled(-1, false);
}

// ---- The trace files' topics ----

// The trace files' topics with the trace view the open hides its empty
// label on.
class TraceFilesOverContextTest : public WindowContextTest {
protected:
    QString Sample() const {
        return QString::fromStdString((testsupport::SamplesDir() / "mjuenema__example.sor").string());
    }
    int Loaded(int slot) const { return ws.MeasState[static_cast<std::size_t>(slot)].Loaded; }

    testing_mainwindow::RecordedOpening opening{ctx, roles, roles, roles};
    mainwindow::TraceSaving saving{ctx};
    mainwindow::TraceClosing closing{ctx, roles, roles};
};

// A file opened into a slot fills the workspace's slot and refreshes the
// window; a slot outside the eight changes nothing.
TEST_F(TraceFilesOverContextTest, OpenFillsTheSlotAndRefreshesTheWindow) {
    platform::MsgBoxScript boxes;
    EXPECT_EQ(opening.FileOpen(Sample(), 9), 3);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    EXPECT_TRUE(log.Calls.isEmpty());

    ASSERT_EQ(opening.FileOpen(Sample(), 2), 0);
    EXPECT_EQ(Loaded(2), -1);
    EXPECT_EQ(ws.SelState.WaveCount, 1);
    EXPECT_EQ(ws.SelState.CurWave[0], 2);
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(2).FileName), QStringLiteral("mjuenema__example.sor"));
    EXPECT_TRUE(log.Calls.contains(QStringLiteral("WaveDisplay")));
    EXPECT_TRUE(boxes.Shown().empty());
}

// The routines it enters: Waveform Clear of the current slot asks first;
// Cancel keeps the trace, OK closes it, closes the floating windows with the
// last trace and refreshes the window.
TEST_F(TraceFilesOverContextTest, TheirWaveformClearRoutineClosesTheCurrentSlotAfterOK) {
    RoutineTable table;
    opening.RegisterMenuRoutines(table);
    saving.RegisterMenuRoutines(table);
    closing.RegisterMenuRoutines(table);
    for (const char* name : {"Menu_Open", "Menu_Save", "Menu_Saveas", "CloseWave"})
        EXPECT_EQ(table.Routines.count(QString::fromLatin1(name)), 1u) << name;

    platform::MsgBoxScript boxes;
    ASSERT_EQ(opening.FileOpen(Sample(), 0), 0);
    log.Calls.clear();
    boxes.Answer(platform::MsgCancel);
    table.Routines.at(QStringLiteral("CloseWave"))();
    EXPECT_EQ(Loaded(0), -1);
    EXPECT_TRUE(log.Calls.isEmpty());

    boxes.Answer(platform::MsgOK);
    table.Routines.at(QStringLiteral("CloseWave"))();
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(Loaded(0), 0);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    EXPECT_EQ(log.Calls, (QStringList{QStringLiteral("ChildWinUnloadAll"), QStringLiteral("WaveDisplay")}));
}

}  // namespace
