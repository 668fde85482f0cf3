// The clear of all traces: every slot emptied, the view, the tabs and the
// panels brought back to the state with no trace loaded.
#include <QLabel>

#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/wave_draw.h"
#include "mainwindow/main_form.h"
#include "mainwindow/modal_steps.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/panel3d.h"
#include "platform/strings.h"

namespace mainwindow {

void MainForm::AllWaveClear(std::int16_t flg) {
    if (flg == 0) {
        const int LangOffset = Ws.LangOffset;
        const int answer = Modal(*this, [&] {
            return platform::MsgBox(platform::LoadResString(LangOffset + 8009), platform::MsgButtons::OKCancel,
                                    platform::MsgIcon::Question, QString(), this);
        });
        if (answer != platform::MsgOK) return;
    }
    Ws.FiberNum = 0;
    model::SizeFiberSet(Ws, 1);
    const std::int16_t mode = Ws.SelState.DispMode[0];
    Ws.SelState.DispMode[0] = 0;
    model::SetCDGraphKind(Ws, 0);
    Ws.SelState.WaveCount = 0;
    for (int i = 0; i < model::kDisplaySlots; ++i) Ws.MeasState[static_cast<std::size_t>(i)].Loaded = 0;

    DispParameter();
    view::ClearGraph(Ws, Trace->View, view::TargetScreen);
    Trace->RepaintWave();
    Trace->DispScale();
    SetCaption();
    Trace->NoWaveLabel->hide();
    for (int i = 0; i < 8; ++i) {
        SSTabWave[i]->SetCaption(QString::number(i + 1));
        SSTabWave_State(i, 3);
    }
    model::RegisterDisplaySlots(Ws);
    Ws.SelState.DispMode[0] = mode;
    InitGridLayout();
    SetScreenLayout();
    ChildWinUnloadAll();
}

}  // namespace mainwindow
