// The bar's router, the window's, the dialogs', the print and the batch
// commands over a bare context with the subsystems scripted.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>

#include "model/workspace.h"
#include "mainwindow/core/automation_link.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/popup_menu.h"
#include "platform/strings.h"
#include "view/trace_view.h"
#include "view/view_requests.h"
#include "mainwindow/batch_commands.h"
#include "mainwindow/dialog_commands.h"
#include "mainwindow/floating_window_commands.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/menu_bar.h"
#include "mainwindow/print_commands.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "mainwindow/trace_dialog_commands.h"
#include "mainwindow/wave_popup.h"
#include "mainwindow/window_commands.h"
#include "testsupport/trace_view_probe.h"

namespace {

// Runs a menu item as a click would, also one the menu state disabled.
void Trigger(QAction* a) {
    a->setEnabled(true);
    a->trigger();
}

// A plain Qt window with a trace view, the subsystems scripted, and the menu
// bar with the window's, the dialogs', the floating windows', the print and
// the batch commands.
class MenuContextTest : public testing_mainwindow::WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        ScriptLinks();
        bar = std::make_unique<mainwindow::MenuBar>(ctx);
        windowCommands = std::make_unique<mainwindow::WindowCommands>(ctx, roles, bar->State(), roles);
        dialogs = std::make_unique<mainwindow::DialogCommands>(ctx, roles, roles, roles);
        traceDialogs = std::make_unique<mainwindow::TraceDialogCommands>(ctx, roles, roles, roles);
        floatingCommands = std::make_unique<mainwindow::FloatingWindowCommands>(ctx, roles);
        printing = std::make_unique<mainwindow::PrintCommands>(ctx);
        batch = std::make_unique<mainwindow::BatchCommands>(ctx, bar->State(), roles);
        bar->BuildMenus();
        bar->ConnectMenus();
        windowCommands->RegisterMenuRoutines(*bar);
        dialogs->RegisterMenuRoutines(*bar);
        traceDialogs->RegisterMenuRoutines(*bar);
        floatingCommands->RegisterMenuRoutines(*bar);
        printing->RegisterMenuRoutines(*bar);
        batch->RegisterMenuRoutines(*bar);
    }
    void TearDown() override {
        batch.reset();
        printing.reset();
        floatingCommands.reset();
        traceDialogs.reset();
        dialogs.reset();
        windowCommands.reset();
        bar.reset();
        WindowContextTest::TearDown();
    }

    // Every routine entered but those kept reports its name instead of
    // running; `more` are entered as such reporters too.
    void SpyOnRoutines(const QStringList& kept = {}, const QStringList& more = {}) {
        for (const QString& n : bar->RoutineNames() + more) {
            if (kept.contains(n)) continue;
            bar->RegisterMenuRoutine(n, [this, n] { ran.push_back(n); });
        }
    }
    QStringList Run(QAction* a) {
        ran.clear();
        Trigger(a);
        return ran;
    }
    QString Text(int n) const { return platform::LoadResString(ws.LangOffset + n); }

    QTemporaryDir& dir = configDir;
    mainwindow::MainSettingsState& st = settings;
    std::unique_ptr<mainwindow::MenuBar> bar;
    std::unique_ptr<mainwindow::WindowCommands> windowCommands;
    std::unique_ptr<mainwindow::DialogCommands> dialogs;
    std::unique_ptr<mainwindow::TraceDialogCommands> traceDialogs;
    std::unique_ptr<mainwindow::FloatingWindowCommands> floatingCommands;
    std::unique_ptr<mainwindow::PrintCommands> printing;
    std::unique_ptr<mainwindow::BatchCommands> batch;
    QStringList ran;
};

// With no trace the menu state disables Execute, Scale and Window, hides
// the trace view's own controls by itself and tells only of the window's
// panels.
TEST_F(MenuContextTest, MenuStateSwitchesTheItemsAndAsksTheWindowForItsPanels) {
    ASSERT_EQ(ws.SelState.WaveCount, 0);
    QObject::connect(&bar->State(), &mainwindow::MenuBarState::PanelShown, [this](int panel, bool shown) {
        log.Add(QStringLiteral("ShowMenuPanel(%1,%2)").arg(panel).arg(int(shown)));
    });
    log.Calls.clear();
    bar->State().SetMenuState();
    for (const int i : {2, 5, 7}) EXPECT_FALSE(bar->Items().MenuTopItem[static_cast<std::size_t>(i)]->isEnabled()) << i;
    const QStringList asked = log.Calls.filter(QStringLiteral("ShowMenuPanel("));
    EXPECT_FALSE(asked.isEmpty());
    const QList<int> windowPanels{mainwindow::PnlFrmMarker,    mainwindow::PnlFrmScale,     mainwindow::PnlFrmCDUnit,
                                  mainwindow::PnlTitleLine,    mainwindow::PnlFrmParameter, mainwindow::PnlFrmTab,
                                  mainwindow::PnlFiberChooser, mainwindow::PnlDispersion};
    for (const QString& call : asked) {
        const int panel = call.section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0).toInt();
        EXPECT_TRUE(windowPanels.contains(panel)) << call.toStdString();
    }
}

// A click on a checkable item runs its routine with the check mark as the
// menu state set it (the commands test it to tell their own state).
TEST_F(MenuContextTest, ClickLeavesTheCheckMarkToTheMenuState) {
    SpyOnRoutines({}, {QStringLiteral("Menu_EditEvents")});
    QAction* a = bar->Items().MenuMeasItem[6];
    a->setCheckable(true);
    for (bool checked : {false, true}) {
        a->setChecked(checked);
        EXPECT_EQ(Run(a), QStringList{QStringLiteral("Menu_EditEvents")});
        EXPECT_EQ(a->isChecked(), checked);
    }
}

// Items whose routine chooses by the mode: the routine runs, and chooses.
TEST_F(MenuContextTest, ModeDependentItems) {
    SpyOnRoutines({QStringLiteral("ClipWave"), QStringLiteral("PopupAutoZoom")},
                  {QStringLiteral("Menu_EventTable"), QStringLiteral("Menu_AutoZoom")});
    // Copy > Waveform only copies the dispersion graph while one is shown.
    ws.SelState.DispMode[0] = model::ModeNormal;
    ws.SelState.DispMode[1] = 3;
    links->Calls.clear();
    EXPECT_TRUE(Run(bar->Items().MenuCopyItem[2]).isEmpty());
    EXPECT_EQ(links->Calls, QStringList{QStringLiteral("ClipCDGraph")});
    ws.SelState.DispMode[1] = 1;
    links->Calls.clear();
    Run(bar->Items().MenuCopyItem[2]);
    EXPECT_EQ(links->Calls, QStringList{QStringLiteral("ClipWave")});

    // The result-panel popup's Auto Zoom follows the event table only when
    // events are shown.
    ws.CurMeasState().Mode = model::StepEventTable;
    view::Probe(*ctx.Trace).View().Events.EventDispRange[1] = 0;
    EXPECT_EQ(Run(bar->Items().MenuPopupItem[1]), QStringList{QStringLiteral("Menu_EventTable")});
    view::Probe(*ctx.Trace).View().Events.EventDispRange[1] = 2;
    EXPECT_EQ(Run(bar->Items().MenuPopupItem[1]),
              (QStringList{QStringLiteral("Menu_EventTable"), QStringLiteral("Menu_AutoZoom")}));

    // The batch items run with the floating windows left alone.
    bar->RegisterMenuRoutine(QStringLiteral("Menu_BatchPrint"),
                             [&] { ran.push_back(QString::number(bar->ActiveFrontFlag())); });
    EXPECT_EQ(Run(bar->Items().MenuFileBachItem[0]), QStringList{QStringLiteral("0")});
    EXPECT_EQ(bar->ActiveFrontFlag(), -1);
}

TEST_F(MenuContextTest, WavePopupAnswersAndSpecialMenu) {
    SpyOnRoutines();
    struct {
        int index;
        int answer;
    } cases[] = {{1, 5}, {7, 7}, {2, 1}};
    // The popup gives the item chosen, which answers as its own.
    const std::unique_ptr<mainwindow::PopupMenu> popup = bar->Popup(mainwindow::MenuArray::WavePopup);
    for (const auto& c : cases) {
        platform::PopupMenuScript choose([&](QMenu*) { Trigger(bar->Items().MenuWavePopupItem[c.index]); });
        const int chosen = popup->PopUp();
        EXPECT_EQ(chosen, c.index);
        EXPECT_EQ(mainwindow::WavePopupAnswer(chosen), c.answer) << c.index;
    }
    {
        platform::PopupMenuScript closeUnchosen([](QMenu*) {});
        EXPECT_EQ(popup->PopUp(), -1);
    }
    // With no automation client the special menu raises nothing.
    platform::MsgBoxScript boxes;
    Trigger(bar->Items().MenuSpecialSub[3]);
    EXPECT_TRUE(boxes.Shown().empty());
    auto client = std::make_shared<mainwindow::RecordingAutomationEvents>();
    ctx.Links.Automation = client;
    Trigger(bar->Items().MenuSpecialSub[3]);
    ASSERT_EQ(client->Raised.size(), 1u);
    EXPECT_EQ(client->Raised[0], std::make_pair(mainwindow::kEventSpecialMenu, 3));
    ctx.Links.Automation = std::make_shared<mainwindow::NullAutomationEvents>();
}

TEST_F(MenuContextTest, SizeItemStoresTheSettingAndShowsTheRestartMessage) {
    for (int i : {2, 2, 0}) {  // the checked size again still writes and tells
        platform::MsgBoxScript boxes;
        Trigger(bar->Items().MenuSizeItem[i]);
        EXPECT_EQ(st.IniData.WindowSize, 2 - i);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, Text(8108));
        EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::None);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(bar->Items().MenuSizeItem[j]->isChecked(), j == i);
    }
}

TEST_F(MenuContextTest, RemoteTransferStartsTheConfiguredProgramWithoutAShell) {
    platform::IniFile ini(mainwindow::SettingsFilePath());
    const QString missing = dir.filePath(QStringLiteral("no such program"));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Mode"), QStringLiteral("TransferProgram"), missing));
    QStringList started;
    platform::StartProgramScript starts([&](const QString& program, const QStringList& args) {
        started << program << args;
        return true;
    });
    {
        platform::MsgBoxScript boxes;
        Trigger(bar->Items().MenuFileItem[8]);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, Text(8135));
        EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Error);
        EXPECT_TRUE(started.isEmpty());
        EXPECT_FALSE(window.isMinimized());
    }
    // A program that exists is started by its path, and the window minimised.
    const QString program = dir.filePath(QStringLiteral("transfer; echo x"));
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(platform::IniFile(mainwindow::SettingsFilePath())
                    .WriteString(QStringLiteral("Mode"), QStringLiteral("TransferProgram"), program));
    window.show();
    platform::MsgBoxScript boxes;
    Trigger(bar->Items().MenuFileItem[8]);
    EXPECT_EQ(started, QStringList{program});
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
}

TEST_F(MenuContextTest, DialogCommandsFollowTheModalProtocol) {
    // Display Conditions: with no trace only the distance unit redraws the
    // scale; with one the results are refreshed with the change mask.
    const auto eventWinRefresh = [&] { return log.Calls.filter(QStringLiteral("RefreshEventWindows")).size(); };
    const auto results = [&] { return log.Calls.filter(QStringLiteral("DispResult")); };
    links->OnDispDlg = [] { return std::int16_t{8}; };
    dialogs->Menu_DispCondition();
    EXPECT_TRUE(results().isEmpty());
    EXPECT_EQ(eventWinRefresh(), 0);
    links->OnDispDlg = [] { return std::int16_t{0}; };
    dialogs->Menu_DispCondition();
    EXPECT_TRUE(results().isEmpty());
    EXPECT_EQ(eventWinRefresh(), 0) << "cancelled";
    ctx.Ws.SelState.WaveCount = 1;
    links->OnDispDlg = [] { return std::int16_t{4}; };
    dialogs->Menu_DispCondition();
    EXPECT_EQ(results(), QStringList{QStringLiteral("DispResult(4)")});
    ctx.Ws.SelState.WaveCount = 0;

    // Fiber End: the dialog's Cancel ends it; the end chosen on the waveform
    // applies without one.
    int fiberDialogs = 0;
    links->OnFiberDlg = [&] {
        ++fiberDialogs;
        return model::DlgCancelled;
    };
    int fullRedraws = 0;
    QObject::connect(&ctx.State, &mainwindow::WindowState::FullWaveRedrawRequested, [&] { ++fullRedraws; });
    traceDialogs->Menu_FiberEnd();
    EXPECT_EQ(fiberDialogs, 1);
    EXPECT_EQ(fullRedraws, 0);
    traceDialogs->ApplyFiberEnd();
    EXPECT_EQ(fiberDialogs, 1);
    EXPECT_EQ(fullRedraws, 1);

    // Difference Waveform: the pair choice with three traces, the window
    // itself with two.
    int pairChoice = 0, loaded = 0;
    links->OnShowSelWave = [&] {
        ++pairChoice;
        return model::DlgCancelled;
    };
    links->OnLoadFloatWindow = [&](int which) { loaded += which == ui::kDiffWave; };
    ws.SelState.WaveCount = 3;
    floatingCommands->Menu_DiffWave();
    EXPECT_EQ(pairChoice, 1);
    EXPECT_EQ(loaded, 0);
    ws.SelState.WaveCount = 2;
    floatingCommands->Menu_DiffWave();
    EXPECT_EQ(pairChoice, 1);
    EXPECT_EQ(loaded, 1);
    ws.SelState.WaveCount = 0;

    // Print with results only keeps the view; cancelled, nothing printed.
    int printed = 0;
    QString caption;
    bool batchVariant = true;
    links->OnPrintDlg = [&](const QString& c, bool forBatch) {
        caption = c;
        batchVariant = forBatch;
        return model::DlgCancelled;
    };
    links->OnPrOutDlg = [&] { ++printed; };
    printing->Menu_Print();
    EXPECT_EQ(caption, Text(5201));
    EXPECT_FALSE(batchVariant);
    EXPECT_EQ(printed, 0);

    // Batch print is refused in the both-ends mode; batch text output goes
    // straight to the file list.
    int fileList = 0;
    links->OnContiDlg = [&] {
        ++fileList;
        return model::DlgCancelled;
    };
    ws.SelState.DispMode[0] = model::ModeBothEnds;
    {
        platform::MsgBoxScript boxes;
        batch->Menu_BatchPrint();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, Text(8007));
        EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Warning);
    }
    ws.SelState.DispMode[0] = model::ModeNormal;
    batch->Menu_BatchPrint();  // the print options are cancelled
    EXPECT_EQ(caption, Text(5220));
    EXPECT_TRUE(batchVariant);
    EXPECT_EQ(fileList, 0);
    batch->Menu_BatchTextOutput();
    EXPECT_EQ(fileList, 1);
    EXPECT_TRUE(batch->BatchTextChosen());
}

TEST_F(MenuContextTest, CopyOfAClosedFloatingWindowLeavesItClosed) {
    QWidget* captured = nullptr;
    links->OnLoadFloatWindow = [&](int which) { ctx.FloatWins[which].Window = new QWidget; };
    links->OnClipWindow = [&](QWidget* w, int kind) {
        captured = w;
        EXPECT_EQ(kind, 0);
    };
    Trigger(bar->Items().MenuCopyItem[3]);
    EXPECT_NE(captured, nullptr);
    EXPECT_TRUE(ctx.FloatWins[ui::kFullWave].Window.isNull());
    EXPECT_EQ(ctx.FloatWins[ui::kFullWave].ShownFlag, 0);
}

}  // namespace
