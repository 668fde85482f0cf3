/*
 * Lets the user choose the display mode and, with it, the wave option, and puts the choice into
 * the selection state. The rules for which buttons are checked and enabled lie in free functions
 * that take and return a ModeOptions; Options and SetOptions carry it from and to the buttons. OK
 * does the preparation a change to the both-ends mode needs, and writes the mode only when that
 * has succeeded. The answer stays DlgCancelled on every other way out.
 */
#include "dialogs/meas_mode_dialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "dialogs/analysis_window_context.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/trace_display.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "slots/slot_ops.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"

namespace dialogs {

namespace {

QRadioButton* Option(QWidget* parent, const QString& name, int y) {
    auto* b = new QRadioButton(parent);
    b->setObjectName(name);
    b->setGeometry(14, y, 240, 22);
    return b;
}

}  // namespace

SelectDlg::SelectDlg(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look,
                     QWidget* parent)
    : ChoiceDialog(ws, ctx, look, parent, "SelectDlg") {
    setModal(true);
    resize(300, 220);
    ModeFrame = new QGroupBox(this);
    ModeFrame->setObjectName(QStringLiteral("ModeFrame"));
    ModeFrame->setGeometry(10, 8, 280, 80);
    OptMode[0] = Option(ModeFrame, QStringLiteral("OptMode(0)"), 22);
    OptMode[1] = Option(ModeFrame, QStringLiteral("OptMode(1)"), 48);
    WaveFrame = new QGroupBox(this);
    WaveFrame->setObjectName(QStringLiteral("WaveFrame"));
    WaveFrame->setGeometry(10, 96, 280, 80);
    OptWave[0] = Option(WaveFrame, QStringLiteral("OptWave(0)"), 22);
    OptWave[1] = Option(WaveFrame, QStringLiteral("OptWave(1)"), 48);
    AddOkCancel(
        60, 156, 184, 84, [this] { CmdOk_Click(); }, [this] { cmdCancel_Click(); });
    // The clicked signal comes from the user, not from setChecked, so SetOptions can check buttons
    // without running OptMode_Click again.
    for (int i = 0; i < 2; ++i)
        connect(OptMode[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { OptMode_Click(i); });
}

void SelectDlg::Form_Load() {
    const int LangOffset = ws_.LangOffset;
    setWindowTitle(platform::LoadResString(LangOffset + 5601));
    ModeFrame->setTitle(platform::LoadResString(LangOffset + 5615));
    OptMode[0]->setText(platform::LoadResString(LangOffset + 5613));
    OptMode[1]->setText(platform::LoadResString(LangOffset + 5614));
    WaveFrame->setTitle(platform::LoadResString(LangOffset + 5616));
    OptWave[0]->setText(platform::LoadResString(LangOffset + 5603));
    OptWave[1]->setText(platform::LoadResString(LangOffset + 5610));
    CmdOk->setText(platform::LoadResString(LangOffset + 5611));
    CmdCancel->setText(platform::LoadResString(LangOffset + 5612));
    look_.SetFormSize(*this, false);
    FontAndCentre();
    // Reset at each load, so that closing the window by any way but a completed OK counts as
    // cancelled.
    answer_ = model::DlgCancelled;
    ShowDispMode(ws_.SelState.DispMode[0]);
}

void SelectDlg::showEvent(QShowEvent* e) {
    ChoiceDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimizing, and
    // must not move the focus the user left.
    if (e->spontaneous()) return;
    // The mode in effect has the focus, its focus frame showing as after a
    // Tab into the group, so that the arrow keys move from it at once.
    // Showing a window clears the frame's flag: it is set after.
    (OptMode[0]->isChecked() ? OptMode[0] : OptMode[1])->setFocus(Qt::TabFocusReason);
    setAttribute(Qt::WA_KeyboardFocusChange);
}

ModeOptions SelectDlg::Options() const {
    return {OptMode[0]->isChecked(), OptWave[0]->isChecked(), OptWave[0]->isEnabled(), OptWave[1]->isEnabled()};
}

void SelectDlg::SetOptions(const ModeOptions& o) {
    (o.OptMode0 ? OptMode[0] : OptMode[1])->setChecked(true);
    (o.OptWave0 ? OptWave[0] : OptWave[1])->setChecked(true);
    // Checking one button of a pair is enough, since radio buttons with the same parent exclude
    // each other. Unchecking the other directly would have no effect.
    OptWave[0]->setEnabled(o.OptWave0Enabled);
    OptWave[1]->setEnabled(o.OptWave1Enabled);
}

void SelectDlg::ShowDispMode(std::int16_t mode) {
    const model::SelStateBlock& sel = ws_.SelState;
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    SetOptions(dialogs::ShowDispMode(mode, sel.DispMode[1], sel.WaveCount));
}

void SelectDlg::OptMode_Click(int index) {
    const model::SelStateBlock& sel = ws_.SelState;
    // The clicked button is already checked when Options reads the state, so the mode in effect is
    // passed separately.
    SetOptions(OptModeClicked(Options(), index, sel.DispMode[0], sel.DispMode[1], sel.WaveCount));
}

void SelectDlg::CmdOk_Click() {
    model::SelStateBlock& sel = ws_.SelState;
    const std::int16_t inEffect = sel.DispMode[0];
    const std::int16_t chosen = ChosenMode(Options());
    // Choosing the mode already in effect closes with the answer still DlgCancelled, so the caller
    // sees no change.
    if (chosen == inEffect) {
        close();
        return;
    }
    if (chosen == model::ModeBothEnds) {
        // Leaving the normal mode, the current trace is stored in its slot first, provided that
        // slot is a display slot, because the pair test below reads the slots.
        if (inEffect == model::ModeNormal && model::IsDisplaySlot(sel.CurWave[0]))
            model::StoreCurrentTrace(ws_, sel.CurWave[0]);
        if (ctx_.Flags.DiffWaveOpen == 1) {
            ctx_.FloatWins.Close(ui::kDiffWave);
            ctx_.Flags.DiffWaveOpen = 0;
        }
        if (ctx_.Flags.SelWaveOpen == 1) ctx_.Requests.UnloadSelWave();
        // With exactly two traces there is nothing to select, so they are tested as a pair at
        // once. A negative b means a second loaded trace was not found, and -1 from the test means
        // they do form a pair. On failure the buttons return to the mode in effect and the dialog
        // stays open.
        if (sel.WaveCount == 2) {
            const auto [a, b] = FirstTwoLoaded(ws_.MeasState);
            if (b < 0 || model::IsBothEndsPair(ws_.WaveRec(a), ws_.WaveRec(b)) != -1) {
                platform::MsgBox(platform::LoadResString(ws_.LangOffset + 8015), platform::MsgButtons::OK,
                                 platform::MsgIcon::Warning, QString(), this);
                ShowDispMode(inEffect);
                return;
            }
            sel.WaveNoA = static_cast<std::int16_t>(a);
            sel.WaveNoB = static_cast<std::int16_t>(b);
        } else {
            // The purpose is set before the selection window is shown. Unless that window answers
            // DlgChanged, this dialog stays open and the mode is left as it was.
            ctx_.Flags.SelWavePurpose = 1;
            if (ctx_.Requests.ShowSelWave() != model::DlgChanged) return;
        }
    }
    sel.DispMode[0] = chosen;
    answer_ = model::DlgChanged;
    close();
}

void SelectDlg::cmdCancel_Click() { close(); }

}  // namespace dialogs
