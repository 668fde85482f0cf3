/*
 * Lets the user tick two of eight trace slots and hands the pair on according to the purpose read
 * at load. Form_Load must run after construction, as it fills the captions, the starting pair and
 * the enabled states. Ticks then pass through ChkWave_Click, which keeps Pair in step with the
 * boxes. For the both-ends purpose OK stores the pair in the workspace and closes; otherwise the
 * difference is requested and its window refreshed, by OK or directly by a tick while that window
 * is open. The open flags in the shared context link this window with the difference window.
 */
#include "dialogs/trace_pair_choice.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QPushButton>

#include "dialogs/analysis_window_context.h"
#include "dialogs/diff_wave.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/difference.h"
#include "mainwindow/core/trace_display.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"

namespace dialogs {

namespace {

// Design geometry in pixels: slots 0..3 in the left column, 4..7 in the
// right one, each box tall enough for two lines.
constexpr int kBoxWidth = 200;
constexpr int kBoxHeight = 34;

}  // namespace

SelWave::SelWave(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look, QWidget* parent)
    : ChoiceDialog(ws, ctx, look, parent, "SelWave") {
    resize(2 * kBoxWidth + 36, 4 * (kBoxHeight + 6) + 50);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QCheckBox(this);
        b->setObjectName(QStringLiteral("ChkWave(%1)").arg(i));
        // Box 5 is in column 1, row 1: x = 12 + 212 = 224, y = 10 + 40 = 50. The right column ends
        // at 424, leaving the same 12 pixel margin in the 436 pixel width.
        b->setGeometry(12 + (i / 4) * (kBoxWidth + 12), 10 + (i % 4) * (kBoxHeight + 6), kBoxWidth, kBoxHeight);
        ChkWave[static_cast<std::size_t>(i)] = b;
        connect(b, &QCheckBox::toggled, this, [this, i] { ChkWave_Click(i); });
    }
    const int y = 10 + 4 * (kBoxHeight + 6) + 6;
    AddOkCancel(
        width() / 2 - 100, width() / 2 + 10, y, 90, [this] { CmdOK_Click(); }, [this] { cmdCancel_Click(); });
}

void SelWave::Form_Load() {
    // setChecked below emits toggled; with the flag at 0 those signals are ignored, so filling the
    // boxes neither alters Pair nor requests a difference.
    ChkReady = 0;
    const int LangOffset = ws_.LangOffset;
    setWindowTitle(platform::LoadResString(LangOffset + 6101));
    CmdOk->setText(platform::LoadResString(LangOffset + 6102));
    CmdCancel->setText(platform::LoadResString(LangOffset + 6103));
    look_.SetFormSize(*this, false);
    setFont(look_.DlgFont);
    FontAndCentre();
    answer_ = model::DlgCancelled;
    ctx_.Flags.SelWaveOpen = 1;

    Purpose = ctx_.Flags.SelWavePurpose;
    // The both-ends choice starts empty, while the difference choice takes up the last pair, so OK
    // may be enabled straight away.
    if (Purpose == 1)
        Pair = PairChoice{};
    else
        Pair = PairChoice{ws_.SelState.DiffWaveNo1, ws_.SelState.DiffWaveNo2};
    CmdOk->setEnabled(Pair.Complete());

    const QFontMetrics metrics(font());
    const auto textWidth = [&metrics](const QString& s) { return metrics.horizontalAdvance(s); };
    for (int i = 0; i < 8; ++i) {
        QCheckBox* b = ChkWave[static_cast<std::size_t>(i)];
        const bool loaded = ws_.MeasState[static_cast<std::size_t>(i)].Loaded == -1;
        const QString name = loaded ? model::FileNameOf(ws_.WaveRec(i)) : QString();
        const QString caption = SelWaveCaption(i, loaded, name, b->width(), textWidth);
        QString shown = SelWaveCaptionLines(caption, b->width(), textWidth);
        // Qt takes a single & in a button text as a shortcut mark, so it is doubled. This comes
        // after the line breaking, which has to measure the text as displayed.
        b->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
        b->setToolTip(loaded ? name : QString());
        b->setEnabled(loaded);
        b->setChecked(i == Pair.SelNo1 || i == Pair.SelNo2);
    }
    ChkReady = -1;
}

void SelWave::ChkWave_Click(int index) {
    if (ChkReady == 0) return;
    // The rule updates Pair and returns the box that must be cleared, or a negative number for
    // none.
    const int uncheck = ChkWaveClicked(Pair, index, ChkWave[static_cast<std::size_t>(index)]->isChecked());
    if (uncheck >= 0) {
        // Clearing that box emits toggled again; the flag keeps this from re-entering and changing
        // the pair just settled.
        ChkReady = 0;
        ChkWave[static_cast<std::size_t>(uncheck)]->setChecked(false);
        ChkReady = -1;
    }
    if (!Pair.Complete()) {
        CmdOk->setEnabled(false);
        return;
    }
    // The pair waits for OK unless an open difference window can follow it at once; in that case
    // OK has nothing left to confirm and is disabled.
    if (Purpose == 1 || ctx_.Flags.DiffWaveOpen != 1) {
        CmdOk->setEnabled(true);
        return;
    }
    CmdOk->setEnabled(false);
    ApplyDifferencePair(false);
}

bool SelWave::ApplyDifferencePair(bool opening) {
    const mainwindow::DiffOutcome made = ctx_.Requests.MakeDifference(Pair.SelNo1, Pair.SelNo2);
    // A failure returns before any window or redraw flag is touched.
    if (made != mainwindow::DiffOutcome::Made) {
        platform::MsgBox(platform::LoadResString(ws_.LangOffset + 8111), platform::MsgButtons::OK,
                         platform::MsgIcon::Warning, QString(), this);
        return false;
    }
    if (opening && ctx_.Flags.DiffWaveOpen != 1) {
        ctx_.Display.SetMenuState();
        ctx_.Requests.LoadFloatWindow(ui::kDiffWave);
    }
    // The flag is raised before the refresh, also when the window has just been opened above.
    ctx_.Flags.DiffWaveRedraw = 1;
    DiffWaveRefresh(ctx_);
    return true;
}

void SelWave::CmdOK_Click() {
    if (!Pair.Complete()) return;
    if (Purpose == 1) {
        // -1 is the yes answer here. On a refusal the dialog stays open with its answer still
        // DlgCancelled, and another pair can be ticked.
        if (model::IsBothEndsPair(ws_.WaveRec(Pair.SelNo1), ws_.WaveRec(Pair.SelNo2)) != -1) {
            platform::MsgBox(platform::LoadResString(ws_.LangOffset + 8015), platform::MsgButtons::OK,
                             platform::MsgIcon::Warning, QString(), this);
            return;
        }
        model::SelStateBlock& sel = ws_.SelState;
        sel.WaveNoA = Pair.SelNo1;
        sel.WaveNoB = Pair.SelNo2;
        // The answer carries the outcome: closeEvent ends the dialog as Rejected even after a
        // successful OK.
        answer_ = model::DlgChanged;
        close();
        return;
    }
    // The window stays open. OK is disabled once the pair is applied, but stays enabled after a
    // failure so that it can be tried again.
    if (ApplyDifferencePair(true)) CmdOk->setEnabled(false);
}

void SelWave::cmdCancel_Click() {
    // A cancelled both-ends choice leaves the difference window alone.
    if (Purpose == 0 && ctx_.Flags.DiffWaveOpen == 1) {
        ctx_.FloatWins.Close(ui::kDiffWave);
        ctx_.Flags.DiffWaveOpen = 0;
    }
    close();
}

// Escape cancels as the Cancel button does.
void SelWave::reject() { cmdCancel_Click(); }

// The unload step of every way out, the close box among them (which, unlike
// Cancel, leaves the difference window open).
void SelWave::closeEvent(QCloseEvent* e) {
    // QDialog's own closeEvent is not called, because it would go through reject(), which here is
    // the Cancel step and would shut the difference window too.
    ctx_.Flags.SelWaveOpen = 0;
    e->accept();
    QDialog::done(QDialog::Rejected);
}

}  // namespace dialogs
