// Shut-down of the main window: the quit question on every way out, the
// shut-down sequence, the floating windows hidden while the window is
// minimised, and the position readout over the bare window.
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QWindowStateChangeEvent>

#include "model/workspace.h"
#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/modal_steps.h"
#include "platform/conversions.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

bool MainForm::QueryUnload() {
    const int LangOffset = Ws.LangOffset;
    const int answer = Modal(*this, [&] {
        return platform::MsgBox(platform::LoadResString(LangOffset + 8006), platform::MsgButtons::YesNo,
                                platform::MsgIcon::Warning, QString(), this);
    });
    return answer == platform::MsgYes;
}

void MainForm::closeEvent(QCloseEvent* e) {
    if (unloading_) {
        e->accept();
        return;
    }
    if (!QueryUnload()) {
        e->ignore();
        return;
    }
    e->accept();
    Unload();
}

// The floating windows in registry order (full waveform, difference,
// event information, landmark information), then the pair choice window.
// Each window stores its own placement as it closes.
void MainForm::ChildWinUnloadAll() {
    for (int i = 0; i < static_cast<int>(FloatWins.Entries.size()); ++i) FloatWins.Close(i);
    if (Links.AnalysisDialogs->IsSelWaveOpen()) Links.AnalysisDialogs->UnloadSelWave();
}

void MainForm::Unload() {
    if (unloading_) return;
    unloading_ = true;
    ChildWinUnloadAll();
    if (windowState() == Qt::WindowNoState) {
        const QPoint pos = frameGeometry().topLeft();
        Settings.IniData.MainFormLeft = static_cast<std::int32_t>(platform::PixelsToTwips(pos.x()));
        Settings.IniData.MainFormTop = static_cast<std::int32_t>(platform::PixelsToTwips(pos.y()));
    }
    if (!WriteIniData(Settings, Ws)) {
        platform::MsgBox(platform::LoadResString(Ws.LangOffset + 9500) + QLatin1Char('\n') + SettingsFilePath(),
                         platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(), this);
    }
    CloseHelp();
    // Every other window of the program closes before this one.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || qobject_cast<QMenu*>(w) || !w->isVisible()) continue;
        w->close();
    }
    close();
    Links.Automation->RaiseEvents(kEventExit, 0);
    QCoreApplication::quit();
}

void MainForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) Resize();
}

// While the window is minimised its open floating windows are hidden; the
// first resize after that, the restore, shows exactly those again on top.
void MainForm::Resize() {
    if (isMinimized() && ChildWinHidden == 0) {
        for (int i = 0; i < 4; ++i) {
            ui::FloatingWindowEntry& entry = FloatWins[i];
            if (entry.ShownFlag == 1) {
                ChildWinWasShown[i] = -1;
                if (entry.Window) entry.Window->hide();
            } else {
                ChildWinWasShown[i] = 0;
            }
        }
        ChildWinHidden = -1;
        MinimizedFlag = -1;
    } else if (ChildWinHidden == -1) {
        for (int i = 0; i < 4; ++i) {
            if (ChildWinWasShown[i] == -1) ui::WindowTopMost(FloatWins[i].Window);
        }
        ChildWinHidden = 0;
        MinimizedFlag = 0;
    }
}

void MainForm::FormMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    if (buttons != Qt::NoButton || modifiers != Qt::NoModifier || !Trace->NowPos->isVisible()) return;
    const int LangOffset = Ws.LangOffset;
    Trace->NowPos->setText(platform::LoadResString(LangOffset + 4326));
}

}  // namespace mainwindow
