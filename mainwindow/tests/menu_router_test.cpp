// The menu router over every menu item of the whole window; the bar's
// router, the window's, the dialogs', the print and the batch commands over a
// bare context with the subsystems scripted; and the report wizard's run
// over the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>

#include "model/workspace.h"
#include "mainwindow/core/automation_link.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"
#include "view/trace_view.h"
#include "view/view_requests.h"
#include "mainwindow/batch_commands.h"
#include "mainwindow/dialog_commands.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/menu_bar.h"
#include "mainwindow/print_commands.h"
#include "mainwindow/tests/recording_menu_roles.h"
#include "mainwindow/view_controls.h"
#include "platform/widgets/popup_menu.h"
#include "mainwindow/window_commands.h"

namespace {

using mainwindow::MainForm;

// Runs a menu item as a click would, also one the menu state disabled.
void Trigger(QAction* a) {
    a->setEnabled(true);
    a->trigger();
}

class RouterTest : public testing_mainwindow::MainFormFixture {
protected:
    // Every routine but those kept reports its name instead of running.
    void SpyOnRoutines(const QStringList& kept = {}) {
        for (const QString& n : form->Menus().RoutineNames()) {
            if (kept.contains(n)) continue;
            form->Menus().RegisterMenuRoutine(n, [this, n] { ran.push_back(n); });
        }
    }
    QString Text(int n) const { return platform::LoadResString(ws.LangOffset + n); }

    QStringList ran;
};

struct ItemCase {
    const char* array;
    int index;
    int stringNo;  // 0: a separator
    const char* shortcut;
    const char* routine;  // "" runs nothing
};

// The whole menu tree with what each item runs in the normal mode.
const ItemCase kItems[] = {
    {"MenuFileItem", 0, 1002, "F3", "Menu_Open"},
    {"MenuFileItem", 1, 1003, "F2", "Menu_Save"},
    {"MenuFileItem", 2, 1004, "Shift+F2", "Menu_Saveas"},
    {"MenuFileItem", 4, 1096, "", "Menu_TextOutput"},
    {"MenuFileItem", 5, 0, "", ""},
    {"MenuFileItem", 6, 1081, "", "CloseWave"},
    {"MenuFileItem", 7, 1082, "", "Menu_Unzip"},
    {"MenuFileItem", 8, 1005, "", "Menu_RemoteTransfer"},
    {"MenuFileItem", 9, 0, "", ""},
    {"MenuFileItem", 10, 1007, "Ctrl+P", "Menu_Print"},
    {"MenuFileItem", 12, 1009, "", "Menu_PrnSet"},
    {"MenuFileItem", 13, 0, "", ""},
    {"MenuFileItem", 14, 1019, "", "Menu_Exit"},
    {"MenuFileGraphItem", 1, 1106, "", "ClipPartOfWindow"},
    {"MenuFileGraphItem", 2, 0, "", "ClipCDGraph(1)"},
    {"MenuFileGraphItem", 3, 1107, "", "ClipCDGraph(2)"},
    {"MenuFileBachItem", 0, 1101, "", "Menu_BatchPrint"},
    {"MenuFileBachItem", 1, 1102, "", "Menu_ReportOutput"},
    {"MenuFileBachItem", 2, 1103, "", "Menu_BatchTextOutput"},
    {"MenuCopyItem", 0, 1012, "", "ClipWindow(MainForm,0)"},
    {"MenuCopyItem", 1, 1013, "", "ClipEventTable"},
    {"MenuCopyItem", 2, 1014, "", "ClipWave"},
    {"MenuCopyItem", 3, 1015, "", "ClipWindow(Float0,0)"},
    {"MenuCopyItem", 4, 1016, "", "ClipWindow(Float1,0)"},
    {"MenuCopyItem", 5, 1017, "", "ClipWindow(Float2,0)"},
    {"MenuCopyItem", 6, 1018, "", "ClipWindow(Float3,0)"},
    {"MenuCopyItem", 7, 1090, "", "ClipFiberEnd"},
    {"MenuCopyItem", 8, 1091, "", "ClipCDResult"},
    {"MenuExecItem", 0, 1021, "Ctrl+U", "Menu_Undo"},
    {"MenuExecItem", 1, 1022, "Ctrl+L", "Menu_Clear"},
    {"MenuExecItem", 2, 1023, "Ctrl+Z", "Menu_Execute"},
    {"MenuExecItem", 3, 1024, "Ctrl+R", "Menu_Return"},
    {"MenuMeasItem", 0, 1026, "Ctrl+O", "Menu_MeasMode"},
    {"MenuMeasItem", 1, 1104, "", "Menu_ResultTable"},
    {"MenuMeasItem", 2, 0, "", ""},
    {"MenuMeasItem", 3, 1027, "F4", "Menu_EventTable"},
    {"MenuMeasItem", 4, 1084, "", "Menu_MixEventTable"},
    {"MenuMeasItem", 5, 1028, "F5", "Menu_AutoZoom"},
    {"MenuMeasItem", 6, 1029, "F6", "Menu_EditEvents"},
    {"MenuMeasItem", 7, 1085, "F7", "Menu_SpliceReturnLoss"},
    {"MenuMeasItem", 8, 1086, "Shift+F7", "Menu_LossTORL"},
    {"MenuMeasItem", 9, 0, "", ""},
    {"MenuMeasItem", 10, 1032, "Ctrl+J", "Menu_HorizontalOffset"},
    {"MenuMeasItem", 11, 0, "", ""},
    {"MenuMeasItem", 12, 1033, "F8", "ToggleLsa2Pa"},
    {"MenuMeasItem", 13, 0, "", ""},
    {"MenuMeasItem", 14, 1034, "F9", "Menu_NextEventMarker"},
    {"MenuMeasItem", 15, 1035, "Shift+F9", "Menu_PriorEventMarker"},
    {"MenuMeasItem", 16, 0, "", ""},
    {"MenuMeasItem", 17, 1092, "", "ShowCDGraph(2,1)"},
    {"MenuMeasItem", 18, 1093, "", "ShowCDGraph(3,1)"},
    {"MenuMeasItem", 19, 1094, "", "ShowCDGraph(4,1)"},
    {"MenuMeasItem", 20, 1095, "", "BackToOTDRScreen"},
    {"MenuMeasItem", 21, 0, "", ""},
    {"MenuMeasItem", 22, 1036, "Ctrl+K", "Menu_MarkerPosition"},
    {"MenuMeasItem", 23, 1087, "", "Menu_VerticalAdjust"},
    {"MenuMeasItem", 24, 0, "", ""},
    {"MenuMeasItem", 25, 1037, "Ctrl+N", "Menu_EventComment"},
    {"MenuMeasItem", 26, 1038, "", "Menu_Landmark"},
    {"MenuParaItem", 0, 1040, "Ctrl+M", "Menu_MeasParameter"},
    {"MenuParaItem", 1, 1041, "Ctrl+E", "Menu_FiberEnd"},
    {"MenuParaItem", 2, 1088, "Ctrl+T", "Menu_Title"},
    {"MenuParaItem", 3, 1043, "Ctrl+S", "Menu_DispCondition"},
    {"MenuParaItem", 4, 1044, "Ctrl+I", "Menu_SamplingInfo"},
    {"MenuParaItem", 5, 1089, "", "Menu_Header"},
    {"MenuParaItem", 6, 1046, "", "Menu_BlockInfo"},
    {"MenuScaleItem", 0, 1048, "F11", "HZoom(+1)"},
    {"MenuScaleItem", 1, 1049, "Shift+F11", "HZoom(-1)"},
    {"MenuScaleItem", 2, 0, "", ""},
    {"MenuScaleItem", 3, 1050, "F12", "VZoom(+1)"},
    {"MenuScaleItem", 4, 1051, "Shift+F12", "VZoom(-1)"},
    {"MenuScaleItem", 5, 0, "", ""},
    {"MenuScaleItem", 6, 1052, "Ctrl+F", "Menu_FullView"},
    {"MenuScaleItem", 7, 0, "", ""},
    {"MenuScaleItem", 8, 1053, "Ctrl+H", "Menu_Shift"},
    {"MenuWinItem", 0, 1056, "Ctrl+A", "Menu_FullWave"},
    {"MenuWinItem", 1, 1057, "Ctrl+D", "Menu_DiffWave"},
    {"MenuWinItem", 2, 1058, "Ctrl+V", "Menu_EventInfo"},
    {"MenuWinItem", 3, 1059, "", "Menu_LandmarkInfo"},
    {"MenuHelpItem", 0, 1062, "", "Menu_Help"},
    {"MenuHelpItem", 1, 1063, "", "Menu_About"},
    {"MenuPopupItem", 0, 1064, "", "Menu_EventTable"},
    {"MenuPopupItem", 2, 1085, "", "Menu_SpliceReturnLoss"},
    {"MenuPopupItem", 3, 1086, "", "Menu_LossTORL"},
    {"MenuWavePopupItem", 2, 1092, "", "ShowCDGraph(2,1)"},
    {"MenuWavePopupItem", 3, 1093, "", "ShowCDGraph(3,1)"},
    {"MenuWavePopupItem", 4, 1094, "", "ShowCDGraph(4,1)"},
    {"MenuWavePopupItem", 5, 1095, "", "BackToOTDRScreen"},
    {"MenuWavePopupItem", 6, 1075, "", "ClipWave"},
};

TEST_F(RouterTest, EveryMenuItemHasItsTextShortcutAndRoutine) {
    SpyOnRoutines();
    for (const ItemCase& c : kItems) {
        const QString name = QStringLiteral("%1(%2)").arg(QLatin1String(c.array)).arg(c.index);
        auto* a = form->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        if (c.stringNo == 0 && !*c.routine) {
            EXPECT_TRUE(a->isSeparator()) << name.toStdString();
        } else if (c.stringNo != 0) {
            EXPECT_EQ(a->text(), Text(c.stringNo)) << name.toStdString();
        }
        EXPECT_EQ(a->shortcut().toString(), QLatin1String(c.shortcut)) << name.toStdString();
        ran.clear();
        a->setEnabled(true);  // the menu state disables most items with no trace
        a->trigger();
        EXPECT_EQ(ran.join(QLatin1Char(',')), QLatin1String(c.routine)) << name.toStdString();
    }
    // Graphic Output's items carry "..." after the shared texts; the window
    // item saves the whole window as a picture file.
    EXPECT_EQ(form->Parts().MenuItems.MenuFileGraphItem[0]->text(), Text(1012) + QStringLiteral("..."));
    ran.clear();
    form->Parts().MenuItems.MenuFileGraphItem[0]->setEnabled(true);
    Trigger(form->Parts().MenuItems.MenuFileGraphItem[0]);
    EXPECT_EQ(ran, QStringList{QStringLiteral("ClipWindow(MainForm,1)")});
    // The Option menu acts itself.
    ran.clear();
    form->Parts().MenuItems.MenuTopItem[6]->setEnabled(true);
    Trigger(form->Parts().MenuItems.MenuTopItem[6]);
    EXPECT_EQ(ran, QStringList{QStringLiteral("OptionDlg")});
}

// A click on a checkable item runs its routine with the check mark as the
// menu state set it (the commands test it to tell their own state).
TEST_F(RouterTest, ClickLeavesTheCheckMarkToTheMenuState) {
    SpyOnRoutines();
    QAction* a = form->Parts().MenuItems.MenuMeasItem[6];
    a->setCheckable(true);
    for (bool checked : {false, true}) {
        a->setChecked(checked);
        ran.clear();
        Trigger(a);
        EXPECT_EQ(a->isChecked(), checked);
        EXPECT_EQ(ran, QStringList{QStringLiteral("Menu_EditEvents")});
    }
}

// The file items run the trace files' routines in every mode; in the
// multi-fibre mode Open and Save As are the file set's windows.
TEST_F(RouterTest, FileItemsInTheMultiFiberMode) {
    SpyOnRoutines();
    auto run = [&](QAction* a) {
        ran.clear();
        a->setEnabled(true);
        a->trigger();
        return ran;
    };
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    EXPECT_EQ(run(form->Parts().MenuItems.MenuFileItem[0]), QStringList{QStringLiteral("Menu_Open")});
    EXPECT_EQ(run(form->Parts().MenuItems.MenuFileItem[1]), QStringList{QStringLiteral("Menu_Save")});
    EXPECT_EQ(run(form->Parts().MenuItems.MenuFileItem[2]), QStringList{QStringLiteral("Menu_Saveas")});
    links->Calls.clear();
    form->Opening().Menu_Open();
    form->Saving().Menu_Saveas();
    EXPECT_EQ(links->Calls, (QStringList{QStringLiteral("ShowManyFileOpen"), QStringLiteral("ShowSaveAs100")}));
}

// ---- Over a bare context ----

// A plain Qt window with a trace view, the subsystems scripted, and the menu
// bar with the window's, the dialogs', the print and the batch commands.
class MenuContextTest : public testing_mainwindow::MainFormEnv {
protected:
    void SetUp() override {
        MainFormEnv::SetUp();
        mainwindow::MainLinks ml;
        links->InstallInto(ml, links);
        window = std::make_unique<QMainWindow>();
        ctx = std::make_unique<mainwindow::WindowContext>(*window, ws, st, look, ml);
        const view::TraceViewBindings bindings{ws,        st.IniData, look,      st.CursorMode, ctx->State.MouseBusy(),
                                               eventSort, noDiffWave, scaleMenu, *window};
        ctx->Trace = new view::TraceView(bindings, new QWidget(window.get()), window.get());
        bar = std::make_unique<mainwindow::MenuBar>(*ctx, items, panels, display);
        windowCommands = std::make_unique<mainwindow::WindowCommands>(*ctx, display, items, display);
        dialogs = std::make_unique<mainwindow::DialogCommands>(*ctx, display, display, followUps);
        printing = std::make_unique<mainwindow::PrintCommands>(*ctx);
        batch = std::make_unique<mainwindow::BatchCommands>(*ctx, *bar, wizard);
        bar->BuildMenus();
        bar->ConnectMenus();
        windowCommands->RegisterMenuRoutines(*bar);
        dialogs->RegisterMenuRoutines(*bar);
        printing->RegisterMenuRoutines(*bar);
        batch->RegisterMenuRoutines(*bar);
    }
    void TearDown() override {
        batch.reset();
        printing.reset();
        dialogs.reset();
        windowCommands.reset();
        bar.reset();
        ctx.reset();
        window.reset();
        MainFormEnv::TearDown();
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

    testing_mainwindow::NoDiffWave noDiffWave;
    testing_mainwindow::RecordingScaleMenu scaleMenu;
    std::int16_t eventSort = 0;
    QStringList log;
    testing_mainwindow::RecordingWindow display{log};
    testing_mainwindow::RecordingMenuPanels panels{log};
    testing_mainwindow::RecordingDialogFollowUps followUps{log};
    testing_mainwindow::RecordingWizard wizard{log};
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<mainwindow::WindowContext> ctx;
    mainwindow::MainMenus items;
    std::unique_ptr<mainwindow::MenuBar> bar;
    std::unique_ptr<mainwindow::WindowCommands> windowCommands;
    std::unique_ptr<mainwindow::DialogCommands> dialogs;
    std::unique_ptr<mainwindow::PrintCommands> printing;
    std::unique_ptr<mainwindow::BatchCommands> batch;
    QStringList ran;
};

// With no trace the menu state disables Execute, Scale and Window, hides
// the trace view's own controls by itself and asks the window only for the
// window's panels.
TEST_F(MenuContextTest, MenuStateSwitchesTheItemsAndAsksTheWindowForItsPanels) {
    ASSERT_EQ(ws.SelState.WaveCount, 0);
    log.clear();
    bar->SetMenuState();
    for (const int i : {2, 5, 7}) EXPECT_FALSE(items.MenuTopItem[static_cast<std::size_t>(i)]->isEnabled()) << i;
    const QStringList asked = log.filter(QStringLiteral("ShowMenuPanel("));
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
    QAction* a = items.MenuMeasItem[6];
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
    EXPECT_TRUE(Run(items.MenuCopyItem[2]).isEmpty());
    EXPECT_EQ(links->Calls, QStringList{QStringLiteral("ClipCDGraph")});
    ws.SelState.DispMode[1] = 1;
    links->Calls.clear();
    Run(items.MenuCopyItem[2]);
    EXPECT_EQ(links->Calls, QStringList{QStringLiteral("ClipWave")});

    // The result-panel popup's Auto Zoom follows the event table only when
    // events are shown.
    ws.CurMeasState().Mode = model::StepEventTable;
    ctx->Trace->View.Events.EventDispRange[1] = 0;
    EXPECT_EQ(Run(items.MenuPopupItem[1]), QStringList{QStringLiteral("Menu_EventTable")});
    ctx->Trace->View.Events.EventDispRange[1] = 2;
    EXPECT_EQ(Run(items.MenuPopupItem[1]),
              (QStringList{QStringLiteral("Menu_EventTable"), QStringLiteral("Menu_AutoZoom")}));

    // The batch items run with the floating windows left alone.
    bar->RegisterMenuRoutine(QStringLiteral("Menu_BatchPrint"),
                             [&] { ran.push_back(QString::number(bar->ActiveFrontFlag())); });
    EXPECT_EQ(Run(items.MenuFileBachItem[0]), QStringList{QStringLiteral("0")});
    EXPECT_EQ(bar->ActiveFrontFlag(), -1);
}

TEST_F(MenuContextTest, WavePopupAnswersAndSpecialMenu) {
    SpyOnRoutines();
    struct {
        int index;
        int answer;
    } cases[] = {{1, 5}, {7, 7}, {2, 1}};
    // The popup gives the item chosen, which answers as its own.
    for (const auto& c : cases) {
        ctx->State.SetAutoFlag(1);
        platform::PopupMenuScript choose([&](QMenu*) { Trigger(items.MenuWavePopupItem[c.index]); });
        const int chosen = items.PopUp(mainwindow::MenuArray::WavePopup);
        EXPECT_EQ(chosen, c.index);
        EXPECT_EQ(mainwindow::WavePopupAnswer(chosen), c.answer) << c.index;
        EXPECT_EQ(ctx->State.AutoFlag(), 0);
    }
    {
        platform::PopupMenuScript closeUnchosen([](QMenu*) {});
        EXPECT_EQ(items.PopUp(mainwindow::MenuArray::WavePopup), -1);
    }
    // With no automation client the special menu raises nothing.
    platform::MsgBoxScript boxes;
    Trigger(items.MenuSpecialSub[3]);
    EXPECT_TRUE(boxes.Shown().empty());
    auto client = std::make_shared<mainwindow::RecordingAutomationEvents>();
    ctx->Links.Automation = client;
    Trigger(items.MenuSpecialSub[3]);
    ASSERT_EQ(client->Raised.size(), 1u);
    EXPECT_EQ(client->Raised[0], std::make_pair(mainwindow::kEventSpecialMenu, 3));
    ctx->Links.Automation = std::make_shared<mainwindow::NullAutomationEvents>();
}

TEST_F(MenuContextTest, SizeItemStoresTheSettingAndShowsTheRestartMessage) {
    for (int i : {2, 2, 0}) {  // the checked size again still writes and tells
        platform::MsgBoxScript boxes;
        Trigger(items.MenuSizeItem[i]);
        EXPECT_EQ(st.IniData.WindowSize, 2 - i);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, Text(8108));
        EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::None);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(items.MenuSizeItem[j]->isChecked(), j == i);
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
        Trigger(items.MenuFileItem[8]);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, Text(8135));
        EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Error);
        EXPECT_TRUE(started.isEmpty());
        EXPECT_FALSE(window->isMinimized());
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
    window->show();
    platform::MsgBoxScript boxes;
    Trigger(items.MenuFileItem[8]);
    EXPECT_EQ(started, QStringList{program});
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
}

TEST_F(MenuContextTest, DialogCommandsFollowTheModalProtocol) {
    // Display Conditions: with no trace only the distance unit redraws the
    // scale, and the change mask is cleared whatever the answer.
    const auto eventWinRefresh = [&] { return log.filter(QStringLiteral("RefreshEventWindows")).size(); };
    links->OnDispDlg = [] { return std::int16_t{8}; };
    dialogs->Menu_DispCondition();
    EXPECT_EQ(ctx->State.DispChangeMask(), 0);
    EXPECT_EQ(eventWinRefresh(), 0);
    links->OnDispDlg = [] { return std::int16_t{0}; };
    dialogs->Menu_DispCondition();
    EXPECT_EQ(ctx->State.DispChangeMask(), 0);
    EXPECT_EQ(eventWinRefresh(), 0) << "cancelled";

    // Fiber End: the dialog's Cancel ends it, AutoFlag applies without one.
    int fiberDialogs = 0;
    links->OnFiberDlg = [&] {
        ++fiberDialogs;
        return model::DlgCancelled;
    };
    ctx->State.SetFullWaveRedraw(0);
    dialogs->Menu_FiberEnd();
    EXPECT_EQ(fiberDialogs, 1);
    EXPECT_EQ(ctx->State.FullWaveRedraw(), 0);
    ctx->State.SetAutoFlag(1);
    dialogs->Menu_FiberEnd();
    EXPECT_EQ(fiberDialogs, 1);
    EXPECT_EQ(ctx->State.FullWaveRedraw(), 1);
    ctx->State.SetAutoFlag(0);

    // Difference Waveform: the pair choice with three traces, the window
    // itself with two.
    int pairChoice = 0, loaded = 0;
    links->OnShowSelWave = [&] {
        ++pairChoice;
        return model::DlgCancelled;
    };
    links->OnLoadFloatWindow = [&](int which) { loaded += which == ui::kDiffWave; };
    ws.SelState.WaveCount = 3;
    dialogs->Menu_DiffWave();
    EXPECT_EQ(pairChoice, 1);
    EXPECT_EQ(loaded, 0);
    ws.SelState.WaveCount = 2;
    dialogs->Menu_DiffWave();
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
    EXPECT_TRUE(ctx->State.BatchTextChosen());
}

TEST_F(MenuContextTest, CopyOfAClosedFloatingWindowLeavesItClosed) {
    QWidget* captured = nullptr;
    links->OnLoadFloatWindow = [&](int which) { ctx->FloatWins[which].Window = new QWidget; };
    links->OnClipWindow = [&](QWidget* w, int kind) {
        captured = w;
        EXPECT_EQ(kind, 0);
    };
    Trigger(items.MenuCopyItem[3]);
    EXPECT_NE(captured, nullptr);
    EXPECT_TRUE(ctx->FloatWins[ui::kFullWave].Window.isNull());
    EXPECT_EQ(ctx->FloatWins[ui::kFullWave].ShownFlag, 0);
}

// The report wizard runs over the disabled window, between the save and the
// restore of the default printer. With no trace loaded, Execute, Scale and
// Window stay disabled after it: enabling the window enabled every menu of
// its bar.
TEST_F(RouterTest, ReportWizardRunsOverTheDisabledWindow) {
    const auto barStates = [&] {
        QList<bool> enabled;
        for (const int i : {2, 5, 7})
            enabled << form->Parts().MenuItems.MenuTopItem[static_cast<std::size_t>(i)]->isEnabled();
        return enabled;
    };
    ASSERT_EQ(ws.SelState.WaveCount, 0);
    ASSERT_EQ(barStates(), (QList<bool>{false, false, false}));
    bool enabledInRun = true;
    links->OnRun = [&] { enabledInRun = form->isEnabled(); };
    links->Calls.clear();
    form->Batch().Menu_ReportOutput();
    EXPECT_FALSE(enabledInRun);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(links->Calls, (QStringList{QStringLiteral("SaveDefaultPrinter"), QStringLiteral("Run"),
                                         QStringLiteral("RestoreDefaultPrinter")}));
    EXPECT_EQ(barStates(), (QList<bool>{false, false, false}));
    // The same when an automation client disables and enables the window.
    form->Automation().SetFormEnabled(false);
    form->Automation().SetFormEnabled(true);
    EXPECT_EQ(barStates(), (QList<bool>{false, false, false}));
}

}  // namespace
