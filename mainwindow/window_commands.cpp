/*
 * Carries out the window's general menu commands: text output, copying, zoom, adjustment, help,
 * window size, remote transfer and exit. Each is entered by name in the menu table, and most pass
 * straight to the trace view or to one of the context's links. Where a command depends on the view
 * shown, the display modes in the workspace are read at the time of the call, so nothing has to be
 * registered again when the view changes.
 */
#include "mainwindow/window_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QSize>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/startup_rules.h"
#include "mainwindow/help_window.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "model/workspace.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "ui/window_look.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"

namespace mainwindow {

// Only references are kept, so all four objects must outlive this one, and so must the routines
// registered below, which call back through it.
WindowCommands::WindowCommands(WindowContext& ctx, WindowRoutines& window, MenuSwitches& menus, TraceRefreshes& traces)
    : ctx_(ctx), window_(window), menus_(menus), traces_(traces) {}

void WindowCommands::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine("Menu_TextOutput", [this] { Menu_TextOutput(); });
    menus.RegisterMenuRoutine("Menu_RemoteTransfer", [this] { Menu_RemoteTransfer(); });
    // Goes through the window's close event, so the window can still refuse to close.
    menus.RegisterMenuRoutine("Menu_Exit", [this] { ctx_.Window.close(); });
    // Copy > Waveform only copies the dispersion graph while one is shown.
    menus.RegisterMenuRoutine("ClipWave", [this] {
        const model::SelStateBlock& sel = ctx_.Ws.SelState;
        // Only second modes 2 to 4 copy the graph; mode 1, the fibre-end view, still copies the
        // waveform.
        if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] >= 2 && sel.DispMode[1] <= 4)
            ctx_.Links.Output->ClipCDGraph(0);
        else
            ctx_.Links.Output->ClipWave();
    });
    menus.RegisterMenuRoutine("HZoom(+1)", [this] { ctx_.Trace->HZoom(1); });
    menus.RegisterMenuRoutine("HZoom(-1)", [this] { ctx_.Trace->HZoom(-1); });
    menus.RegisterMenuRoutine("VZoom(+1)", [this] { ctx_.Trace->VZoom(1); });
    menus.RegisterMenuRoutine("VZoom(-1)", [this] { ctx_.Trace->VZoom(-1); });
    menus.RegisterMenuRoutine("Menu_Help", [this] { Menu_Help(); });
    // The index is captured by value, so Menu_Size(0), (1) and (2) each keep their own number
    // after the loop ends.
    for (int i = 0; i < 3; ++i)
        menus.RegisterMenuRoutine(QStringLiteral("Menu_Size(%1)").arg(i), [this, i] { Menu_Size(i); });
    menus.RegisterMenuRoutine("Menu_About", [this] { window_.ShowAboutBox(); });
    menus.RegisterMenuRoutine("WaveAdjust", [this] {
        const model::SelStateBlock& sel = ctx_.Ws.SelState;
        // Tested first, so the fibre-end view adjusts its peak whatever the first mode is. After
        // that, any first mode but the normal one adjusts the file set, and the normal one adjusts
        // the level by the width in the settings. All three paths end in the full refresh.
        if (sel.DispMode[1] == 1)
            view::AdjustPeak(ctx_.Ws);
        else if (sel.DispMode[0] != model::ModeNormal) {
            ctx_.Links.FileSets->VerticalAdjust();
        } else {
            ctx_.Trace->AdjustLevel(ctx_.Settings.IniData.AdjustWidth);
        }
        traces_.WaveDisplay();
    });
}

void WindowCommands::Menu_Help() { ShowHelpForActiveWindow(); }

void WindowCommands::Menu_Size(int index) {
    if (index < 0 || index > 2) return;
    const int LangOffset = ctx_.Ws.LangOffset;
    const QSize area = ctx_.Look.AvailableArea();
    const int size = WindowSizeOfItem(index);
    // The check comes before the setting is written, so a refused size leaves the stored one
    // untouched.
    if (!WindowSizeFits(size, area)) {
        // Refused: its windows would run off the screen. The item of the
        // size the next start takes stays checked.
        const int checked = CheckedSizeItem(FittingWindowSize(ctx_.Settings.IniData.WindowSize, area));
        menus_.CheckSize(checked);
        platform::MsgBox(WindowSizeTooLargeText(size, area, LangOffset), platform::MsgButtons::OK,
                         platform::MsgIcon::Warning, QString(), &ctx_.Window);
        return;
    }
    // Only the stored setting and the check mark change; this routine does not resize the open
    // window.
    ctx_.Settings.IniData.WindowSize = static_cast<std::int16_t>(size);
    menus_.CheckSize(index);
    platform::MsgBox(platform::LoadResString(LangOffset + 8108), platform::MsgButtons::OK, platform::MsgIcon::None,
                     QString(), &ctx_.Window);
}

// The remote transfer program is named by an absolute path in the settings
// ("Mode" / "TransferProgram"); a relative entry counts from the program's
// folder. It is started directly, without a shell.
void WindowCommands::Menu_RemoteTransfer() {
    const QString appDir = QCoreApplication::applicationDirPath();
    const platform::IniFile ini(SettingsFilePath());
    QString program = ini.ReadString(QStringLiteral("Mode"), QStringLiteral("TransferProgram"), QString(), 1024);
    // An empty entry counts as none. With the program in /opt/app, the default name becomes
    // /opt/app/FileTransferUtility in the next step, while an absolute entry is used as it stands.
    if (program.isEmpty()) program = QStringLiteral("FileTransferUtility");
    if (QDir::isRelativePath(program)) program = QDir(appDir).absoluteFilePath(program);

    bool started = false;
    const QFileInfo info(program);
    // A missing file, a folder or a file without execute permission is never started; started
    // stays false and the error message below appears.
    if (info.isFile() && info.isExecutable()) {
        started = platform::StartProgram(program, {}, info.absolutePath());
    }
    if (started) {
        // The window is minimised only after a successful start, so a failure leaves it in view
        // behind its message.
        ctx_.Window.showMinimized();
        return;
    }
    const int LangOffset = ctx_.Ws.LangOffset;
    platform::MsgBox(platform::LoadResString(LangOffset + 8135), platform::MsgButtons::OK, platform::MsgIcon::Error,
                     QString(), &ctx_.Window);
}

// The dispersion views write the set's text file; elsewhere the output link
// has the command.
void WindowCommands::Menu_TextOutput() {
    // Only the second display mode decides here; the copy command above also requires the first to
    // be normal.
    if (ctx_.Ws.SelState.DispMode[1] != model::ViewOtdr)
        ctx_.Links.Dispersion->CDTextOutput();
    else
        ctx_.Links.Output->TextOutput();
}

}  // namespace mainwindow
