// The waveform's popup and its position questions.
#include "mainwindow/wave_popup.h"

#include <QCoreApplication>
#include <QMainWindow>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

// Index 1 and index 7 have answers of their own. Index 0 and -1 both give DlgChanged, so a caller
// cannot tell another item from a closed menu.
model::DlgResult WavePopupAnswer(int index) {
    return index == 1 ? model::DlgPopupPosition : index == 7 ? model::DlgPopupFiberEnd : model::DlgChanged;
}

model::DlgResult WavePopup::ShowWavePopupMenu() {
    if (ctx_.Links.AutomationMenus->MenusHeld()) return model::DlgPopupNone;
    const int chosen = popup_ ? popup_->PopUp() : -1;
    // Handles pending events before the answer is used, so the window's state may have changed by
    // the time the caller goes on.
    QCoreApplication::processEvents();
    return WavePopupAnswer(chosen);
}

void WavePopup::Show() { ShowWavePopupMenu(); }

bool WavePopup::ChoosePosition(double raw) {
    const model::SelStateBlock& sel = ctx_.Ws.SelState;
    const model::DlgResult chosen = ShowWavePopupMenu();
    if (chosen == model::DlgChanged || chosen == model::DlgCancelled) return false;
    // DlgPopupNone passes here as well: while the automation holds the menus, no popup shows but
    // the position question still follows.
    if (chosen != model::DlgPopupFiberEnd) return true;
    if (sel.DispMode[0] == model::ModeBothEnds) {
        const std::int32_t p = model::RoundToInt32(raw);
        // Tabs 2 and 3 set the end in the both-ends record only, tab 4 in the current trace too.
        // On another tab no end is set, yet the dialog still runs.
        if (sel.CurWave[1] == 2 || sel.CurWave[1] == 3) {
            ctx_.Ws.BothWaveRec().EndPos = p;
        } else if (sel.CurWave[1] == 4) {
            ctx_.Ws.BothWaveRec().EndPos = p;
            ctx_.Ws.CurWaveRec().EndPos = p;
        }
    }
    dialogs_.ApplyFiberEnd();
    return false;
}

bool WavePopup::Confirm(PositionAsked what, std::int32_t p) {
    // The marker's distance from the zero offset, the zero cursor's from 0.
    const bool zero = what == PositionAsked::Zero;
    const model::Workspace& ws = ctx_.Ws;
    const int LangOffset = ws.LangOffset;
    const QString head = platform::LoadResString(zero ? LangOffset + 8012 : LangOffset + 8010);
    const QString tail = platform::LoadResString(zero ? LangOffset + 8013 : LangOffset + 8011);
    const QString distance = model::FormatValue(model::PosToDist(ws, zero ? 0 : 2, p), ws.Units.DistFormat);
    return AskPosition(head + distance + ws.Units.UnitText + tail);
}

bool WavePopup::AskPosition(const QString& text) {
    const int answer = Modal(ctx_, [&] {
        return platform::MsgBox(text, platform::MsgButtons::OKCancel, platform::MsgIcon::Information, QString(),
                                &ctx_.Window);
    });
    // Only OK confirms; any other answer leaves the position as it was.
    return answer == platform::MsgOK;
}

}  // namespace mainwindow
