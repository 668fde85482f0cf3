// The menu router: every item of the main window's menus and popups runs its
// command routine, found by name in MenuRoutines. Also the commands that live
// only here: the remote transfer start, printer set-up and the options dialog.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>

#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "mainwindow/meas_slots.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "platform/widgets/popup_menu.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

// Links each action to the member function `click` with its array position as argument, so the
// route lists further down must keep the order of these arrays. Null entries are skipped but still
// use up their index. `f` is the context object of the connection, so Qt drops the link when the
// form is destroyed.
template <std::size_t N>
void ConnectArray(MainForm* f, std::array<QAction*, N>& items, void (MainForm::*click)(int)) {
    for (int i = 0; i < static_cast<int>(N); ++i)
        if (items[static_cast<std::size_t>(i)])
            QObject::connect(items[static_cast<std::size_t>(i)], &QAction::triggered, f,
                             [f, i, click] { (f->*click)(i); });
}

}  // namespace

// Fills MenuRoutines first and then connects the actions. Each routine is a closure that reads the
// workspace when it runs, not when it is registered. Registering a name again replaces the entry,
// but connecting again adds a second link, so a second call would make one click run its command
// twice. The action arrays must be filled beforehand, since an entry that is still null gets no
// connection.
void MainForm::ConnectMenus() {
    auto& r = MenuRoutines;
    auto add = [&](const char* name, std::function<void()> fn) { r[QString::fromLatin1(name)] = std::move(fn); };
    add("OptionDlg", [this] { Modal(*this, [this] { Links.Batch->OptionDlg(); }); });
    add("Menu_Open", [this] { Menu_Open(); });
    add("OpenMultiFiber", [this] { OpenMultiFiber(); });
    add("Menu_Save", [this] { Menu_Save(); });
    add("Menu_Saveas", [this] { Menu_Saveas(); });
    add("Menu_SaveasMulti", [this] { Menu_SaveasMulti(); });
    add("Menu_TextOutput", [this] { Menu_TextOutput(); });
    // The current trace is looked up at the click, so this closes whichever one is current at that
    // moment.
    add("CloseWave", [this] { CloseWave(Ws.SelState.CurWave[0]); });
    add("Menu_Unzip", [this] { Menu_Unzip(); });
    add("Menu_RemoteTransfer", [this] { Menu_RemoteTransfer(); });
    add("Menu_Print", [this] { Menu_Print(); });
    add("Menu_PrnSet", [this] { Menu_PrnSet(); });
    add("Menu_Exit", [this] { Menu_Exit(); });
    // The brackets are part of the key and are not parsed. The argument is fixed in the closure,
    // so each variant needs its own entry, spelled exactly as in the route lists.
    add("ClipWindow(MainForm,1)", [this] {
        Links.Output->ClipWindow(this, 1);
    });
    add("ClipWindow(MainForm,0)", [this] {
        Links.Output->ClipWindow(this, 0);
    });
    add("ClipPartOfWindow", [this] {
        Links.Output->ClipPartOfWindow();
    });
    // `k` is captured by value, which gives each entry its own number: the keys run from
    // ClipCDGraph(0) to ClipCDGraph(2).
    for (int k = 0; k <= 2; ++k)
        r[QStringLiteral("ClipCDGraph(%1)").arg(k)] = [this, k] {
            Links.Output->ClipCDGraph(k);
        };
    add("Menu_BatchPrint", [this] { Menu_BatchPrint(); });
    add("Menu_ReportOutput", [this] { Menu_ReportOutput(); });
    add("Menu_BatchTextOutput", [this] { Menu_BatchTextOutput(); });
    add("ClipEventTable", [this] {
        Links.Output->ClipEventTable();
    });
    add("ClipWave", [this] {
        Links.Output->ClipWave();
    });
    // Copies of the floating windows: a closed window is loaded for the copy
    // and closed again afterwards.
    for (int w = ui::kFullWave; w <= ui::kLMinfo; ++w)
        r[QStringLiteral("ClipWindow(Float%1,0)").arg(w)] = [this, w] {
            ui::FloatingWindowEntry& e = FloatWins[w];
            // Read before the load, so that the clean-up below goes by the state before the copy,
            // whatever loading does to the flag.
            const bool wasOpen = e.ShownFlag != 0;
            if (!e.Window) Links.AnalysisDialogs->LoadFloatWindow(w);
            // Tested again because the load may leave no window; then nothing is copied.
            if (e.Window) Links.Output->ClipWindow(e.Window, 0);
            // A window that was already shown stays open. One that exists with ShownFlag 0 counts
            // as closed, so it is deleted here as well.
            if (!wasOpen) {
                if (e.Window) {
                    e.Window->close();
                    delete e.Window.data();
                }
                e.ShownFlag = 0;
            }
        };
    add("ClipFiberEnd", [this] {
        Links.Output->ClipFiberEnd();
    });
    add("ClipCDResult", [this] {
        Links.Output->ClipCDResult();
    });
    add("Menu_Undo", [this] { Menu_Undo(); });
    add("Menu_Clear", [this] { Menu_Clear(); });
    add("Menu_Execute", [this] { Menu_Execute(); });
    add("Menu_Return", [this] { Menu_Return(); });
    add("Menu_MeasMode", [this] { Menu_MeasMode(); });
    add("Menu_ResultTable", [this] { Menu_ResultTable(); });
    add("Menu_EventTable", [this] { Menu_EventTable(); });
    add("Menu_MixEventTable", [this] { Menu_MixEventTable(); });
    add("Menu_AutoZoom", [this] { Menu_AutoZoom(); });
    add("Menu_EditEvents", [this] { Menu_EditEvents(); });
    add("Menu_SpliceReturnLoss", [this] { Menu_SpliceReturnLoss(); });
    add("Menu_LossTORL", [this] { Menu_LossTORL(); });
    add("Menu_HorizontalOffset", [this] { Menu_HorizontalOffset(); });
    add("ToggleLsa2Pa", [this] { ToggleLsa2Pa(); });
    add("Menu_NextEventMarker", [this] { Menu_NextEventMarker(); });
    add("Menu_PriorEventMarker", [this] { Menu_PriorEventMarker(); });
    // Graphs 2 to 4 are the same numbers that MenuCopyItem_Click tests in DispMode[1].
    for (int g = 2; g <= 4; ++g)
        r[QStringLiteral("ShowCDGraph(%1,1)").arg(g)] = [this, g] {
            Links.Dispersion->ShowCDGraph(g, 1);
        };
    add("BackToOTDRScreen", [this] {
        Links.Dispersion->BackToOTDRScreen();
    });
    add("Menu_MarkerPosition", [this] { Menu_MarkerPosition(); });
    add("Menu_VerticalAdjust", [this] { Menu_VerticalAdjust(); });
    add("Menu_EventComment", [this] { Menu_EventComment(); });
    add("Menu_Landmark", [this] { Menu_Landmark(); });
    add("Menu_MeasParameter", [this] { Menu_MeasParameter(); });
    add("Menu_FiberEnd", [this] { Menu_FiberEnd(); });
    add("Menu_Title", [this] { Menu_Title(); });
    add("Menu_DispCondition", [this] { Menu_DispCondition(); });
    add("Menu_SamplingInfo", [this] { Menu_SamplingInfo(); });
    add("Menu_Header", [this] { Menu_Header(); });
    add("Menu_BlockInfo", [this] { Menu_BlockInfo(); });
    add("HZoom(+1)", [this] { view::HZoom(Ws, View, 1); });
    add("HZoom(-1)", [this] { view::HZoom(Ws, View, -1); });
    add("VZoom(+1)", [this] { view::VZoom(Ws, View, 1); });
    add("VZoom(-1)", [this] { view::VZoom(Ws, View, -1); });
    add("Menu_FullView", [this] { Menu_FullView(); });
    add("Menu_Shift", [this] { Menu_Shift(); });
    add("Menu_FullWave", [this] { Menu_FullWave(); });
    add("Menu_DiffWave", [this] { Menu_DiffWave(); });
    add("Menu_EventInfo", [this] { Menu_EventInfo(); });
    add("Menu_LandmarkInfo", [this] { Menu_LandmarkInfo(); });
    add("Menu_Help", [this] { Menu_Help(); });
    add("Menu_About", [this] { Menu_About(); });
    // The order of the tests matters: DispMode[1] equal to 1 selects the peak adjustment in
    // whatever mode DispMode[0] holds. Next, a mode other than normal goes to the file sets, and
    // the normal mode is left for the level adjustment with the width from the settings. Item 0 of
    // the wave popup runs this entry.
    add("WaveAdjust", [this] {
        const model::SelStateBlock& sel = Ws.SelState;
        if (sel.DispMode[1] == 1)
            view::AdjustPeak(Ws);
        else if (sel.DispMode[0] != model::ModeNormal) {
            Links.FileSets->VerticalAdjust();
        } else {
            view::AdjustLevel(Ws, View.Scales, View.Events, Settings.IniData.AdjustWidth);
        }
        // Common to the three branches, so the adjusted traces are redrawn whichever one ran.
        WaveDisplay();
    });

    // Item 6 is the one top-level entry connected to a command here. It is used without the null
    // test of ConnectArray, so it must exist by now.
    QObject::connect(MenuTopItem[6], &QAction::triggered, this, [this] { MenuTopItem_Click(6); });
    ConnectArray(this, MenuFileItem, &MainForm::MenuFileItem_Click);
    ConnectArray(this, MenuFileGraphItem, &MainForm::MenuFileGraphItem_Click);
    ConnectArray(this, MenuFileBachItem, &MainForm::MenuFileBachItem_Click);
    ConnectArray(this, MenuCopyItem, &MainForm::MenuCopyItem_Click);
    ConnectArray(this, MenuExecItem, &MainForm::MenuExecItem_Click);
    ConnectArray(this, MenuMeasItem, &MainForm::MenuMeasItem_Click);
    ConnectArray(this, MenuParaItem, &MainForm::MenuParaItem_Click);
    ConnectArray(this, MenuScaleItem, &MainForm::MenuScaleItem_Click);
    ConnectArray(this, MenuWinItem, &MainForm::MenuWinItem_Click);
    ConnectArray(this, MenuSizeItem, &MainForm::MenuSizeItem_Click);
    ConnectArray(this, MenuHelpItem, &MainForm::MenuHelpItem_Click);
    ConnectArray(this, MenuSpecialSub, &MainForm::MenuSpecialSub_Click);
    ConnectArray(this, MenuPopupItem, &MainForm::MenuPopupItem_Click);
    ConnectArray(this, MenuWavePopupItem, &MainForm::MenuWavePopupItem_Click);
    ConnectArray(this, MenuFilePopupItem, &MainForm::MenuFilePopupItem_Click);
}

// Uses find() instead of the index operator, which would insert an empty entry for an unknown
// name. An unknown name does nothing, and the test of the stored function avoids the exception
// that calling an empty std::function throws.
void MainForm::RunMenuRoutine(const QString& name) {
    const auto it = MenuRoutines.find(name);
    if (it != MenuRoutines.end() && it->second) it->second();
}

namespace {

// Runs the routine of `index` in `routes`; an empty name (a separator or a
// submenu) runs nothing.
void Route(MainForm& f, std::initializer_list<const char*> routes, int index) {
    // An item without a place in the list ends here. With the three names of
    // MenuFileBachItem_Click, index 2 runs Menu_BatchTextOutput and index 3 does nothing.
    if (index < 0 || index >= static_cast<int>(routes.size())) return;
    const char* name = routes.begin()[index];
    if (name && *name) f.RunMenuRoutine(QString::fromLatin1(name));
}

}  // namespace

void MainForm::MenuTopItem_Click(int index) {
    if (index == 6) RunMenuRoutine(QStringLiteral("OptionDlg"));
}

// The mode is read at each click, so items 0 and 2 change their command with it: index 2 runs
// Menu_SaveasMulti in the multi-fibre mode and Menu_Saveas otherwise. The empty names hold the
// places of items without a command; removing one would shift the commands after it.
void MainForm::MenuFileItem_Click(int index) {
    const bool multiFiber = Ws.SelState.DispMode[0] == model::ModeMultiFiber;
    Route(*this,
          {multiFiber ? "OpenMultiFiber" : "Menu_Open", "Menu_Save", multiFiber ? "Menu_SaveasMulti" : "Menu_Saveas",
           "", "Menu_TextOutput", "", "CloseWave", "Menu_Unzip", "Menu_RemoteTransfer", "", "Menu_Print", "",
           "Menu_PrnSet", "", "Menu_Exit"},
          index);
}

void MainForm::MenuFileGraphItem_Click(int index) {
    Route(*this, {"ClipWindow(MainForm,1)", "ClipPartOfWindow", "ClipCDGraph(1)", "ClipCDGraph(2)"}, index);
}

void MainForm::MenuFileBachItem_Click(int index) {
    // While the flag is 0, activating the main window leaves the floating
    // windows where they are.
    ActiveFrontFlag = 0;
    // The routine runs to its end inside this call, so the flag stays 0 for as long as the routine
    // is at work.
    Route(*this, {"Menu_BatchPrint", "Menu_ReportOutput", "Menu_BatchTextOutput"}, index);
    ActiveFrontFlag = -1;
}

// Item 2 copies what the main view shows. With DispMode[0] normal and DispMode[1] at 3 it runs
// ClipCDGraph(0); with DispMode[1] at 1, or in another mode, it runs ClipWave. The Float names
// must match the keys ConnectMenus builds from the window numbers, so a change to the range
// kFullWave to kLMinfo has to be carried over here.
void MainForm::MenuCopyItem_Click(int index) {
    const model::SelStateBlock& sel = Ws.SelState;
    const bool cdGraph = sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] >= 2 && sel.DispMode[1] <= 4;
    Route(*this,
          {"ClipWindow(MainForm,0)", "ClipEventTable", cdGraph ? "ClipCDGraph(0)" : "ClipWave",
           "ClipWindow(Float0,0)", "ClipWindow(Float1,0)", "ClipWindow(Float2,0)", "ClipWindow(Float3,0)",
           "ClipFiberEnd", "ClipCDResult"},
          index);
}

void MainForm::MenuExecItem_Click(int index) {
    // Cleared before the routine, so that a help context set while the routine runs is kept.
    SetHelpContextID(0);
    Route(*this, {"Menu_Undo", "Menu_Clear", "Menu_Execute", "Menu_Return"}, index);
}

// Positions count the empty names too: index 17 is ShowCDGraph(2,1), 18 is ShowCDGraph(3,1), 20 is
// BackToOTDRScreen and 26, the last, is Menu_Landmark.
void MainForm::MenuMeasItem_Click(int index) {
    Route(*this,
          {"Menu_MeasMode", "Menu_ResultTable", "", "Menu_EventTable", "Menu_MixEventTable", "Menu_AutoZoom",
           "Menu_EditEvents", "Menu_SpliceReturnLoss", "Menu_LossTORL", "", "Menu_HorizontalOffset", "",
           "ToggleLsa2Pa", "", "Menu_NextEventMarker", "Menu_PriorEventMarker", "", "ShowCDGraph(2,1)",
           "ShowCDGraph(3,1)", "ShowCDGraph(4,1)", "BackToOTDRScreen", "", "Menu_MarkerPosition",
           "Menu_VerticalAdjust", "", "Menu_EventComment", "Menu_Landmark"},
          index);
}

void MainForm::MenuParaItem_Click(int index) {
    Route(*this,
          {"Menu_MeasParameter", "Menu_FiberEnd", "Menu_Title", "Menu_DispCondition", "Menu_SamplingInfo",
           "Menu_Header", "Menu_BlockInfo"},
          index);
}

void MainForm::MenuScaleItem_Click(int index) {
    Route(*this, {"HZoom(+1)", "HZoom(-1)", "", "VZoom(+1)", "VZoom(-1)", "", "Menu_FullView", "", "Menu_Shift"},
          index);
}

void MainForm::MenuWinItem_Click(int index) {
    Route(*this, {"Menu_FullWave", "Menu_DiffWave", "Menu_EventInfo", "Menu_LandmarkInfo"}, index);
}

// The index itself is the argument, so the size items need no entry in MenuRoutines.
void MainForm::MenuSizeItem_Click(int index) { Menu_Size(index); }

void MainForm::MenuHelpItem_Click(int index) { Route(*this, {"Menu_Help", "Menu_About"}, index); }

// Runs no routine: the item number is passed on as an automation event, and what follows is up to
// whoever receives it.
void MainForm::MenuSpecialSub_Click(int index) {
    Links.Automation->RaiseEvents(kEventSpecialMenu, index);
}

void MainForm::MenuPopupItem_Click(int index) {
    switch (index) {
    case 0:
        RunMenuRoutine(QStringLiteral("Menu_EventTable"));
        break;
    case 1: {
        RunMenuRoutine(QStringLiteral("Menu_EventTable"));
        // Read after Menu_EventTable has run, because that routine may change the measurement
        // step. The zoom follows only if the step is now one of the two tables and that table has
        // something displayed.
        const std::int16_t mode = Ws.CurMeasState().Mode;
        if ((mode == model::StepEventTable && View.Events.EventDispRange[1] > 0) ||
            (mode == model::StepMixTable && View.Events.MixDispCount > 0))
            RunMenuRoutine(QStringLiteral("Menu_AutoZoom"));
        break;
    }
    case 2:
        RunMenuRoutine(QStringLiteral("Menu_SpliceReturnLoss"));
        break;
    case 3:
        RunMenuRoutine(QStringLiteral("Menu_LossTORL"));
        break;
    default:
        break;
    }
}

void MainForm::MenuWavePopupItem_Click(int index) {
    // Set before the switch, so that cases 1 and 7 can replace it with their own answer and a
    // routine finds it already in place.
    Ws.SelState.DlgReturnVal = model::DlgChanged;
    switch (index) {
    case 0: RunMenuRoutine(QStringLiteral("WaveAdjust")); break;
    case 1: Ws.SelState.DlgReturnVal = model::DlgPopupPosition; break;
    // Index 2 of the copy menu, which picks the dispersion graph or the trace by the current view.
    case 6: MenuCopyItem_Click(2); break;
    case 7: Ws.SelState.DlgReturnVal = 7; break;
    // The two leading empty names stand for items 0 and 1, handled above, so that the list can be
    // indexed directly: index 2 runs ShowCDGraph(2,1) and index 5 BackToOTDRScreen. An index of 8
    // or more falls outside the list and runs nothing.
    default: Route(*this, {"", "", "ShowCDGraph(2,1)", "ShowCDGraph(3,1)", "ShowCDGraph(4,1)", "BackToOTDRScreen"}, index);
    }
    AutoFlag = 0;
}

void MainForm::Menu_TextOutput() {
    Links.Output->TextOutput();
}

// The remote transfer program is named by an absolute path in the settings
// ("Mode" / "TransferProgram"); a relative entry counts from the program's
// folder. It is started directly, without a shell.
void MainForm::Menu_RemoteTransfer() {
    const QString appDir = QCoreApplication::applicationDirPath();
    const platform::IniFile ini(SettingsFilePath());
    QString program = ini.ReadString(QStringLiteral("Mode"), QStringLiteral("TransferProgram"),
                                      QString(), 1024);
    // The default has to be set before the path is made absolute: it is a bare name, so the next
    // step places it in the program's folder. An entry such as "tools/send" becomes the file
    // "send" in the subfolder "tools" there, while an absolute entry is left as it is.
    if (program.isEmpty()) program = QStringLiteral("FileTransferUtility");
    if (QDir::isRelativePath(program)) program = QDir(appDir).absoluteFilePath(program);

    bool started = false;
    const QFileInfo info(program);
    // A missing file, a folder or a file that can't be executed leaves `started` false and ends in
    // the same message as a failed start.
    if (info.isFile() && info.isExecutable()) {
        // Started without arguments, with its own folder as the working folder.
        started = platform::StartProgram(program, {}, info.absolutePath());
    }
    // The main window is minimised only after a successful start; otherwise it stays up as the
    // parent of the message.
    if (started) {
        showMinimized();
        return;
    }
    // The string number is shifted by the language offset to get the text in the current language.
    const int LangOffset = Ws.LangOffset;
    platform::MsgBox(platform::LoadResString(LangOffset + 8135), platform::MsgButtons::OK,
                     platform::MsgIcon::Error, QString(), this);
}

// The printer is built at the first call, which needs the Qt application object to exist, and the
// same object is returned from then on. It belongs to this function, so callers must not delete
// it.
QPrinter* MainForm::ProgramPrinter() {
    static QPrinter printer;
    return &printer;
}

// Print set-up over the program's printer; the program keeps nothing of the
// choice itself beyond what the printer object holds.
void MainForm::Menu_PrnSet() {
    Modal(*this, [this] { platform::ShowPrinterDialog(ProgramPrinter(), this); });
}

}  // namespace mainwindow
