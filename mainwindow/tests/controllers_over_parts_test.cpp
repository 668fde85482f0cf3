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
#include "mainwindow/controller_roles.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/analysis_step_commands.h"
#include "mainwindow/dialog_commands.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/menu_bar.h"
#include "mainwindow/tests/recording_file_roles.h"
#include "mainwindow/tests/recording_menu_roles.h"
#include "mainwindow/trace_closing.h"
#include "mainwindow/trace_opening.h"
#include "mainwindow/trace_saving.h"
#include "mainwindow/window_commands.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"

namespace {

using mainwindow::MenuArray;

// Every call of a role, by name, in order.
struct CallLog {
    QStringList Calls;
    void Add(const QString& call) { Calls << call; }
};

class RecordingDisplay : public mainwindow::WindowDisplay {
public:
    explicit RecordingDisplay(CallLog& log) : log_(log) {}
    void WaveDisplay() override { log_.Add(QStringLiteral("WaveDisplay")); }
    void DispScreen() override { log_.Add(QStringLiteral("DispScreen")); }
    void ScreenDisplay() override { log_.Add(QStringLiteral("ScreenDisplay")); }
    void AllWaveClear(std::int16_t flg) override { log_.Add(QStringLiteral("AllWaveClear(%1)").arg(flg)); }
    void SetScreenLayout() override { log_.Add(QStringLiteral("SetScreenLayout")); }
    void InitGridLayout() override { log_.Add(QStringLiteral("InitGridLayout")); }
    void SetCaption() override { log_.Add(QStringLiteral("SetCaption")); }
    void RefreshWave(std::int16_t target) override { log_.Add(QStringLiteral("RefreshWave(%1)").arg(target)); }
    void DispParameter() override { log_.Add(QStringLiteral("DispParameter")); }
    void DispSampling() override { log_.Add(QStringLiteral("DispSampling")); }
    void DispResult() override { log_.Add(QStringLiteral("DispResult")); }
    void DispEventTable() override { log_.Add(QStringLiteral("DispEventTable")); }
    void DispEventComment() override { log_.Add(QStringLiteral("DispEventComment")); }
    void DispZeroPosition() override { log_.Add(QStringLiteral("DispZeroPosition")); }
    void SelectEventRow() override { log_.Add(QStringLiteral("SelectEventRow")); }
    void SSTabWave_State(int index, int value) override {
        log_.Add(QStringLiteral("SSTabWave_State(%1,%2)").arg(index).arg(value));
    }
    void SetTabCaption(int index, const QString& caption) override {
        log_.Add(QStringLiteral("SetTabCaption(%1,%2)").arg(index).arg(caption));
    }
    void SetTabEnabled(int index, bool on) override {
        log_.Add(QStringLiteral("SetTabEnabled(%1,%2)").arg(index).arg(on));
    }
    void SetPriorNextState() override { log_.Add(QStringLiteral("SetPriorNextState")); }
    void ChildWinUnloadAll() override { log_.Add(QStringLiteral("ChildWinUnloadAll")); }
    void RefreshEventWindows(int kind) override { log_.Add(QStringLiteral("RefreshEventWindows(%1)").arg(kind)); }
    void RefreshLandmarkWindows(int n) override { log_.Add(QStringLiteral("RefreshLandmarkWindows(%1)").arg(n)); }
    void RefreshDiffWindows() override { log_.Add(QStringLiteral("RefreshDiffWindows")); }
    void ShowAboutBox() override { log_.Add(QStringLiteral("ShowAboutBox")); }
    void SetHelpContextID(int id) override { log_.Add(QStringLiteral("SetHelpContextID(%1)").arg(id)); }
    void Activate() override { log_.Add(QStringLiteral("Activate")); }
    bool QueryUnload() override { return true; }
    void Unload() override { log_.Add(QStringLiteral("Unload")); }
    void BuildLatePanels() override {}
    QRect ControlRect(const QString&) override { return {}; }

private:
    CallLog& log_;
};

class RecordingMeasurement : public mainwindow::MeasurementCommands {
public:
    explicit RecordingMeasurement(CallLog& log) : log_(log) {}
    void Exec_Measurement() override { log_.Add(QStringLiteral("Exec_Measurement")); }
    void CmdExecute_Click() override { log_.Add(QStringLiteral("CmdExecute_Click")); }
    void FullViewCommand() override { log_.Add(QStringLiteral("FullViewCommand")); }
    void ShowPopupMenu() override { log_.Add(QStringLiteral("ShowPopupMenu")); }
    model::DlgResult ShowWavePopupMenu() override {
        log_.Add(QStringLiteral("ShowWavePopupMenu"));
        return model::DlgChanged;
    }
    void ToggleLsa2Pa() override { log_.Add(QStringLiteral("ToggleLsa2Pa")); }
    void DispMarkerPosition() override { log_.Add(QStringLiteral("DispMarkerPosition")); }
    void DispManualResultMask() override { log_.Add(QStringLiteral("DispManualResultMask")); }
    void Menu_SpliceReturnLoss() override { log_.Add(QStringLiteral("Menu_SpliceReturnLoss")); }
    void Menu_LossTORL() override { log_.Add(QStringLiteral("Menu_LossTORL")); }
    void Menu_MeasParameter() override { log_.Add(QStringLiteral("Menu_MeasParameter")); }
    void KeepZeroOffset(std::int32_t offset) override { log_.Add(QStringLiteral("KeepZeroOffset(%1)").arg(offset)); }

private:
    CallLog& log_;
};

class RecordingMenus : public mainwindow::MenuCommands {
public:
    explicit RecordingMenus(CallLog& log) : log_(log) {}
    void SetMenuState() override { log_.Add(QStringLiteral("SetMenuState")); }
    void Menu_FiberEnd() override { log_.Add(QStringLiteral("Menu_FiberEnd")); }
    void Menu_Title() override { log_.Add(QStringLiteral("Menu_Title")); }
    void RefreshLandmarkWindow() override { log_.Add(QStringLiteral("RefreshLandmarkWindow")); }

private:
    CallLog& log_;
};

class RecordingWizardWatch : public mainwindow::ReportWizardWatch {
public:
    explicit RecordingWizardWatch(CallLog& log) : log_(log) {}
    void ReportWizardOpened() override { log_.Add(QStringLiteral("ReportWizardOpened")); }
    void ReportWizardClosed() override { log_.Add(QStringLiteral("ReportWizardClosed")); }

private:
    CallLog& log_;
};

// The routines a controller enters, by name.
struct RoutineTable : mainwindow::MenuRoutineTable {
    void EnterMenuRoutine(const QString& name, std::unique_ptr<mainwindow::MenuRoutine> routine) override {
        Routines[name] = [r = std::shared_ptr<mainwindow::MenuRoutine>(std::move(routine))] { r->Run(); };
    }
    std::map<QString, std::function<void()>> Routines;
};

// A window's parts without the window: a bare Qt window stands for it.
class PlainPartsTest : public ::testing::Test {
protected:
    void SetUp() override { tracestore::d_ini_commem(); }
    void TearDown() override { tracestore::d_ini_commem(); }

    QString Sample() const {
        return QString::fromStdString((testsupport::SamplesDir() / "mjuenema__example.sor").string());
    }

    // The application comes before the window.
    struct Application {
        Application() { testing_qt::EnsureApplication(); }
    } application;
    QMainWindow window;
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    ui::WindowLook look;
    mainwindow::WindowParts parts{window, ws, settings, look, mainwindow::MainLinks()};
    CallLog log;
    RecordingDisplay display{log};
    RecordingMeasurement meas{log};
    RecordingMenus menus{log};
    RecordingWizardWatch wizard{log};
};

// ---- The menu bar and the menus' commands ----

// The menus' items of their own, over a bare context.
class MenuBarOverContextTest : public PlainPartsTest {
protected:
    void SetUp() override {
        PlainPartsTest::SetUp();
        bar.BuildMenus();
        bar.ConnectMenus();
        windowCommands.RegisterMenuRoutines(bar);
        dialogs.RegisterMenuRoutines(bar);
        steps.RegisterMenuRoutines(bar);
    }

    // The action of the item that runs `routine`.
    QAction* ItemOf(const char* routine) {
        for (const mainwindow::MenuItemRow& row : mainwindow::kMenuTable)
            if (row.Routine == routine) return items.Item(row.Array, row.Index);
        return nullptr;
    }

    mainwindow::WindowContext ctx{window, ws, settings, look, mainwindow::MainLinks()};
    mainwindow::MainMenus items;
    testing_mainwindow::RecordingMenuPanels panels{log.Calls};
    testing_mainwindow::RecordingStepRefreshes stepRefreshes{log.Calls};
    testing_mainwindow::RecordingDialogFollowUps followUps{log.Calls};
    mainwindow::MenuBar bar{ctx, items, panels, display};
    mainwindow::WindowCommands windowCommands{ctx, display, items, display};
    mainwindow::DialogCommands dialogs{ctx, display, display, followUps};
    mainwindow::AnalysisStepCommands steps{ctx, meas, stepRefreshes, bar};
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
        {"Menu_FullView", {QStringLiteral("FullViewCommand")}},
        // An Execute item puts the help topic back first.
        {"Menu_Execute", {QStringLiteral("SetHelpContextID(0)"), QStringLiteral("CmdExecute_Click")}},
    };
    for (const Case& c : cases) {
        log.Calls.clear();
        QAction* item = ItemOf(c.routine);
        ASSERT_NE(item, nullptr) << c.routine;
        item->trigger();
        EXPECT_EQ(log.Calls, c.calls) << c.routine;
    }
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
    EXPECT_TRUE(log.Calls.contains(QStringLiteral("CmdExecute_Click")));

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

// The parts with the trace view the open hides its empty label on.
class TraceFilesOverPartsTest : public PlainPartsTest {
protected:
    void SetUp() override {
        PlainPartsTest::SetUp();
        const view::TraceViewBindings bindings{
            ws,         settings.IniData, look,  settings.CursorMode, parts.State.MouseBusy(), eventSort,
            noDiffWave, scaleMenu,        window};
        parts.Trace = new view::TraceView(bindings, &area, &window);
    }
    void TearDown() override {
        delete parts.Trace;
        parts.Trace = nullptr;
        PlainPartsTest::TearDown();
    }
    int Loaded(int slot) const { return ws.MeasState[static_cast<std::size_t>(slot)].Loaded; }

    testing_mainwindow::NoDiffWave noDiffWave;
    testing_mainwindow::RecordingScaleMenu scaleMenu;
    std::int16_t eventSort = 0;
    QWidget area{&window};
    testing_mainwindow::RecordingFileRoles roles;
    mainwindow::TraceOpening opening{parts, roles, roles, roles};
    mainwindow::TraceSaving saving{parts};
    mainwindow::TraceClosing closing{parts, roles, roles};
};

// A file opened into a slot fills the workspace's slot and refreshes the
// window; a slot outside the eight changes nothing.
TEST_F(TraceFilesOverPartsTest, OpenFillsTheSlotAndRefreshesTheWindow) {
    platform::MsgBoxScript boxes;
    EXPECT_EQ(opening.FileOpen(Sample(), 9), 3);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    EXPECT_TRUE(roles.Calls.isEmpty());

    ASSERT_EQ(opening.FileOpen(Sample(), 2), 0);
    EXPECT_EQ(Loaded(2), -1);
    EXPECT_EQ(ws.SelState.WaveCount, 1);
    EXPECT_EQ(ws.SelState.CurWave[0], 2);
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(2).FileName), QStringLiteral("mjuenema__example.sor"));
    EXPECT_TRUE(roles.Calls.contains(QStringLiteral("WaveDisplay")));
    EXPECT_TRUE(boxes.Shown().empty());
}

// The routines it enters: Waveform Clear of the current slot asks first;
// Cancel keeps the trace, OK closes it, closes the floating windows with the
// last trace and refreshes the window.
TEST_F(TraceFilesOverPartsTest, TheirWaveformClearRoutineClosesTheCurrentSlotAfterOK) {
    RoutineTable table;
    opening.RegisterMenuRoutines(table);
    saving.RegisterMenuRoutines(table);
    closing.RegisterMenuRoutines(table);
    for (const char* name : {"Menu_Open", "Menu_Save", "Menu_Saveas", "CloseWave"})
        EXPECT_EQ(table.Routines.count(QString::fromLatin1(name)), 1u) << name;

    platform::MsgBoxScript boxes;
    ASSERT_EQ(opening.FileOpen(Sample(), 0), 0);
    roles.Calls.clear();
    boxes.Answer(platform::MsgCancel);
    table.Routines.at(QStringLiteral("CloseWave"))();
    EXPECT_EQ(Loaded(0), -1);
    EXPECT_TRUE(roles.Calls.isEmpty());

    boxes.Answer(platform::MsgOK);
    table.Routines.at(QStringLiteral("CloseWave"))();
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(Loaded(0), 0);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    EXPECT_EQ(roles.Calls, (QStringList{QStringLiteral("ChildWinUnloadAll"), QStringLiteral("WaveDisplay")}));
}

}  // namespace
