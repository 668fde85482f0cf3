// The menu router: every item of the main window's menus and popups runs its
// command routine, found by name in Routines. Also the commands that live
// only here: the remote transfer start and printer set-up.
#include <QMainWindow>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QSignalBlocker>
#include <utility>

#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/menu_controller.h"
#include "mainwindow/modal_steps.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "platform/widgets/popup_menu.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

MenuController::MenuController(WindowParts& parts, WindowDisplay& window, MeasurementCommands& meas,
                               ReportWizardWatch& wizard)
    : parts_(parts), window_(window), meas_(meas), wizard_(wizard) {}

// The action slot of item `index` of a menu array; a slot outside the arrays
// is a spare that stays nullptr.
QAction* MenuController::MenuItem(MenuArray array, int index) const { return parts_.MenuItems.Item(array, index); }

// Every item but a separator runs through MenuItem_Click.
void MenuController::ConnectMenus() {
    RegisterMenuRoutines();
    for (const MenuItemRow& row : kMenuTable) {
        if (row.Design == "-") continue;
        const MenuArray array = row.Array;
        const int index = row.Index;
        QAction* a = MenuItem(array, index);
        QObject::connect(a, &QAction::triggered, &parts_.Window, [this, a, array, index](bool checked) {
            // A click leaves the check mark as the menu state set it: the
            // commands test it to tell the state they are in.
            if (a->isCheckable()) {
                const QSignalBlocker block(a);
                a->setChecked(!checked);
            }
            MenuItem_Click(array, index);
        });
    }
}

void MenuController::RegisterMenuRoutine(const QString& name, std::function<void()> routine) {
    Routines[name] = std::move(routine);
}

void MenuController::RegisterMenuRoutines() {
    auto& r = Routines;
    auto add = [&](const char* name, std::function<void()> fn) { r[QString::fromLatin1(name)] = std::move(fn); };
    add("Menu_TextOutput", [this] { Menu_TextOutput(); });
    add("Menu_Unzip", [this] { Menu_Unzip(); });
    add("Menu_RemoteTransfer", [this] { Menu_RemoteTransfer(); });
    add("Menu_Print", [this] { Menu_Print(); });
    add("Menu_PrnSet", [this] { Menu_PrnSet(); });
    add("Menu_Exit", [this] { Menu_Exit(); });
    add("Menu_BatchPrint", [this] { Menu_BatchPrint(); });
    add("Menu_ReportOutput", [this] { Menu_ReportOutput(); });
    add("Menu_BatchTextOutput", [this] { Menu_BatchTextOutput(); });
    // Copy > Waveform only copies the dispersion graph while one is shown.
    add("ClipWave", [this] {
        const model::SelStateBlock& sel = parts_.Ws.SelState;
        if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] >= 2 && sel.DispMode[1] <= 4)
            parts_.Links.Output->ClipCDGraph(0);
        else
            parts_.Links.Output->ClipWave();
    });
    // Copies of the floating windows: a closed window is loaded for the copy
    // and closed again afterwards.
    for (int w = ui::kFullWave; w <= ui::kLMinfo; ++w)
        r[QStringLiteral("ClipWindow(Float%1,0)").arg(w)] = [this, w] {
            ui::FloatingWindowEntry& e = parts_.FloatWins[w];
            const bool wasOpen = e.ShownFlag != 0;
            if (!e.Window) parts_.Links.AnalysisDialogs->LoadFloatWindow(w);
            if (e.Window) {
                // The full waveform is copied without the displayed region's box.
                QPointer<QWidget> reg =
                    w == ui::kFullWave ? e.Window->findChild<QWidget*>(QStringLiteral("DispReg")) : nullptr;
                const bool regShown = reg && !reg->isHidden();
                if (reg) reg->hide();
                parts_.Links.Output->ClipWindow(e.Window, 0);
                if (reg && regShown) reg->show();
            }
            if (!wasOpen) {
                if (e.Window) {
                    e.Window->close();
                    delete e.Window.data();
                }
                e.ShownFlag = 0;
            }
        };
    add("Menu_Clear", [this] { Menu_Clear(); });
    add("Menu_Execute", [this] { Menu_Execute(); });
    add("Menu_ResultTable", [this] { Menu_ResultTable(); });
    add("Menu_EventTable", [this] { Menu_EventTable(); });
    add("Menu_MixEventTable", [this] { Menu_MixEventTable(); });
    add("Menu_AutoZoom", [this] { Menu_AutoZoom(); });
    add("Menu_EditEvents", [this] { Menu_EditEvents(); });
    add("Menu_HorizontalOffset", [this] { Menu_HorizontalOffset(); });
    add("Menu_EventComment", [this] { Menu_EventComment(); });
    add("Menu_Landmark", [this] { Menu_Landmark(); });
    add("Menu_FiberEnd", [this] { Menu_FiberEnd(); });
    add("Menu_Title", [this] { Menu_Title(); });
    add("Menu_DispCondition", [this] { Menu_DispCondition(); });
    add("Menu_SamplingInfo", [this] { Menu_SamplingInfo(); });
    add("Menu_Header", [this] { Menu_Header(); });
    add("Menu_BlockInfo", [this] { Menu_BlockInfo(); });
    add("HZoom(+1)", [this] { view::HZoom(parts_.Ws, parts_.Trace->View, 1); });
    add("HZoom(-1)", [this] { view::HZoom(parts_.Ws, parts_.Trace->View, -1); });
    add("VZoom(+1)", [this] { view::VZoom(parts_.Ws, parts_.Trace->View, 1); });
    add("VZoom(-1)", [this] { view::VZoom(parts_.Ws, parts_.Trace->View, -1); });
    add("Menu_FullView", [this] { Menu_FullView(); });
    add("Menu_Shift", [this] { Menu_Shift(); });
    add("Menu_FullWave", [this] { Menu_FullWave(); });
    add("Menu_DiffWave", [this] { Menu_DiffWave(); });
    add("Menu_EventInfo", [this] { Menu_EventInfo(); });
    add("Menu_LandmarkInfo", [this] { Menu_LandmarkInfo(); });
    add("Menu_Help", [this] { Menu_Help(); });
    for (int i = 0; i < 3; ++i) r[QStringLiteral("Menu_Size(%1)").arg(i)] = [this, i] { Menu_Size(i); };
    // The result panel's Auto Zoom: the event table, then the zoom while
    // events are shown.
    add("PopupAutoZoom", [this] {
        RunMenuRoutine(QStringLiteral("Menu_EventTable"));
        const std::int16_t mode = parts_.Ws.CurMeasState().Mode;
        if ((mode == model::StepEventTable && parts_.Trace->View.Events.EventDispRange[1] > 0) ||
            (mode == model::StepMixTable && parts_.Trace->View.Events.MixDispCount > 0))
            RunMenuRoutine(QStringLiteral("Menu_AutoZoom"));
    });
    add("Menu_About", [this] { Menu_About(); });
    add("WaveAdjust", [this] {
        const model::SelStateBlock& sel = parts_.Ws.SelState;
        if (sel.DispMode[1] == 1)
            view::AdjustPeak(parts_.Ws);
        else if (sel.DispMode[0] != model::ModeNormal) {
            parts_.Links.FileSets->VerticalAdjust();
        } else {
            view::AdjustLevel(parts_.Ws, parts_.Trace->View.Scales, parts_.Trace->View.Events,
                              parts_.Settings.IniData.AdjustWidth);
        }
        window_.WaveDisplay();
    });
}

void MenuController::RunMenuRoutine(const QString& name) {
    const auto it = Routines.find(name);
    if (it != Routines.end() && it->second) it->second();
}

// The items of File > Batch run with the floating windows left where they are
// (ActiveFrontFlag 0); the Execute menu's items reset the help context; the
// waveform popup answers in SelState.DlgReturnVal (Position 5, Fiber End 7,
// any other item "changed") and ends an automatic step; the Special menu's
// items raise the automation client's event.
void MenuController::MenuItem_Click(MenuArray array, int index) {
    const MenuItemRow* row = FindMenuItem(array, index);
    if (!row) return;
    const QString routine = QString::fromLatin1(row->Routine.data(), static_cast<qsizetype>(row->Routine.size()));
    switch (array) {
    case MenuArray::Special: parts_.Links.Automation->RaiseEvents(kEventSpecialMenu, index); return;
    case MenuArray::FileBach:
        ActiveFrontFlag = 0;
        RunMenuRoutine(routine);
        ActiveFrontFlag = -1;
        return;
    case MenuArray::Exec: window_.SetHelpContextID(0); break;
    case MenuArray::WavePopup:
        parts_.Ws.SelState.DlgReturnVal = index == 1 ? model::DlgPopupPosition : index == 7 ? 7 : model::DlgChanged;
        RunMenuRoutine(routine);
        parts_.State.SetAutoFlag(0);
        return;
    default: break;
    }
    RunMenuRoutine(routine);
}

// The dispersion views write the set's text file; elsewhere the output link
// has the command.
void MenuController::Menu_TextOutput() {
    if (parts_.Ws.SelState.DispMode[1] != model::ViewOtdr)
        parts_.Links.Dispersion->CDTextOutput();
    else
        parts_.Links.Output->TextOutput();
}

// The remote transfer program is named by an absolute path in the settings
// ("Mode" / "TransferProgram"); a relative entry counts from the program's
// folder. It is started directly, without a shell.
void MenuController::Menu_RemoteTransfer() {
    const QString appDir = QCoreApplication::applicationDirPath();
    const platform::IniFile ini(SettingsFilePath());
    QString program = ini.ReadString(QStringLiteral("Mode"), QStringLiteral("TransferProgram"), QString(), 1024);
    if (program.isEmpty()) program = QStringLiteral("FileTransferUtility");
    if (QDir::isRelativePath(program)) program = QDir(appDir).absoluteFilePath(program);

    bool started = false;
    const QFileInfo info(program);
    if (info.isFile() && info.isExecutable()) {
        started = platform::StartProgram(program, {}, info.absolutePath());
    }
    if (started) {
        parts_.Window.showMinimized();
        return;
    }
    const int LangOffset = parts_.Ws.LangOffset;
    platform::MsgBox(platform::LoadResString(LangOffset + 8135), platform::MsgButtons::OK, platform::MsgIcon::Error,
                     QString(), &parts_.Window);
}

namespace {
void (*g_printerSetUp)(QPrinter&) = nullptr;
}  // namespace

QPrinter* MenuController::ProgramPrinter() {
    static QPrinter printer;
    if (auto* setUp = std::exchange(g_printerSetUp, nullptr)) setUp(printer);
    return &printer;
}

void MenuController::SetUpProgramPrinterAtFirstUse(void (*setUp)(QPrinter&)) { g_printerSetUp = setUp; }

// Print set-up over the program's printer; the program keeps nothing of the
// choice itself beyond what the printer object holds.
void MenuController::Menu_PrnSet() {
    Modal(parts_, [this] { platform::ShowPrinterDialog(ProgramPrinter(), &parts_.Window); });
}

}  // namespace mainwindow
