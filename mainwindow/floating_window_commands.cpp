/*
 * Opens the floating windows from menu commands and copies them to the clipboard. Both paths share
 * the window registry in the context: an entry's ShownFlag and Window decide whether the analysis
 * dialogs have to load the window first. The menu routines leave a window open, while the copy
 * restores the closed state it found.
 */
#include "mainwindow/floating_window_commands.h"

#include <QPointer>
#include <QWidget>

#include "mainwindow/topic_roles.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "model/workspace.h"

namespace mainwindow {

FloatingWindowCommands::FloatingWindowCommands(WindowContext& ctx, FloatingRefreshes& floating)
    : ctx_(ctx), floating_(floating) {}

void FloatingWindowCommands::RegisterMenuRoutines(MenuRoutineTable& menus) {
    // The window ids form one unbroken range, and each lambda captures its own w by value. The
    // number is part of the routine's name, so id 2 answers to "ClipWindow(Float2,0)".
    for (int w = ui::kFullWave; w <= ui::kLMinfo; ++w)
        menus.RegisterMenuRoutine(QStringLiteral("ClipWindow(Float%1,0)").arg(w), [this, w] { CopyFloatingWindow(w); });
    menus.RegisterMenuRoutine("Menu_FullWave", [this] { Menu_FullWave(); });
    menus.RegisterMenuRoutine("Menu_DiffWave", [this] { Menu_DiffWave(); });
    menus.RegisterMenuRoutine("Menu_EventInfo", [this] { Menu_EventInfo(); });
    menus.RegisterMenuRoutine("Menu_LandmarkInfo", [this] { Menu_LandmarkInfo(); });
}

void FloatingWindowCommands::CopyFloatingWindow(int w) {
    ui::FloatingWindowEntry& e = ctx_.FloatWins[w];
    // Read before anything is loaded, so the end of the routine can tell a window that was already
    // open from one loaded just for the copy.
    const bool wasOpen = e.ShownFlag != 0;
    if (!e.Window) ctx_.Links.AnalysisDialogs->LoadFloatWindow(w);
    if (e.Window) {
        // The full waveform is copied without the displayed region's box.
        QPointer<QWidget> reg = w == ui::kFullWave ? e.Window->findChild<QWidget*>(QStringLiteral("DispReg")) : nullptr;
        // isHidden tells whether the box itself was hidden, not whether its window is on screen; a
        // box that was hidden before the copy stays hidden after it.
        const bool regShown = reg && !reg->isHidden();
        if (reg) reg->hide();
        ctx_.Links.Output->ClipWindow(e.Window, 0);
        if (reg && regShown) reg->show();
    }
    if (!wasOpen) {
        if (e.Window) {
            // Closing comes before the delete, so the window's close handling runs while the
            // object still exists.
            e.Window->close();
            delete e.Window.data();
        }
        // A flag left set would make Menu_FullWave and Menu_LandmarkInfo return early for a window
        // that is gone.
        e.ShownFlag = 0;
    }
}

void FloatingWindowCommands::Menu_FullWave() {
    ui::FloatingWindowEntry& e = ctx_.FloatWins[ui::kFullWave];
    if (e.ShownFlag != 0) return;
    ctx_.Links.AnalysisDialogs->LoadFloatWindow(ui::kFullWave);
    e.ShownFlag = 1;
}

void FloatingWindowCommands::Menu_EventInfo() {
    ui::FloatingWindowEntry& e = ctx_.FloatWins[ui::kEventWin];
    if (e.ShownFlag == 0) {
        ctx_.Links.AnalysisDialogs->LoadFloatWindow(ui::kEventWin);
        e.ShownFlag = 1;
        // Done only on a fresh load; choosing the command again for a shown window leaves its
        // click state alone and just shows it.
        ctx_.Links.AnalysisDialogs->ClearEventWinClick();
    }
    if (e.Window) e.Window->show();
}

void FloatingWindowCommands::Menu_LandmarkInfo() {
    ui::FloatingWindowEntry& e = ctx_.FloatWins[ui::kLMinfo];
    if (e.ShownFlag != 0) return;
    // Lives until the routine returns, so it covers both the load and the show.
    const ui::TopMostPause pause(ctx_.FloatWins);
    ctx_.Links.AnalysisDialogs->LoadFloatWindow(ui::kLMinfo);
    if (e.Window) e.Window->show();
}

void FloatingWindowCommands::Menu_DiffWave() {
    const model::SelStateBlock& sel = ctx_.Ws.SelState;
    // In normal mode two traces go straight to the window and three go to the pair choice; in
    // other modes the count doesn't matter.
    if (sel.DispMode[0] != model::ModeNormal || sel.WaveCount < 3) {
        ui::FloatingWindowEntry& e = ctx_.FloatWins[ui::kDiffWave];
        if (!ctx_.Links.AnalysisDialogs->IsDiffWaveOpen() && e.ShownFlag == 0) {
            ctx_.Links.AnalysisDialogs->LoadFloatWindow(ui::kDiffWave);
            if (e.Window) e.Window->show();
        }
        // Runs for a window that was already open too, so repeating the command redraws it.
        floating_.RefreshDiffWindows();
        return;
    }
    ctx_.Links.AnalysisDialogs->SetSelWavePurpose(0);
    ctx_.Links.AnalysisDialogs->ShowSelWave();
}

}  // namespace mainwindow
