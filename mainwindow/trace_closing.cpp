// Closing one trace slot, from Waveform Clear or the trace-tab popup menu.
#include <QMainWindow>
#include <QWidget>
#include <QVariant>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/trace_closing.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

void TraceClosing::CloseWave(int slot) {
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    const int LangOffset = ctx_.Ws.LangOffset;
    auto state = [this](int i) -> model::MeasStateEntry& { return ctx_.Ws.MeasState[static_cast<std::size_t>(i)]; };

    if (sel.DispMode[0] == model::ModeMultiFiber) {
        refreshes_.AllWaveClear(0);
        return;
    }
    if (sel.DispMode[0] == model::ModeBothEnds) return;
    // Only a slot that holds a trace can be closed; the count stays true.
    if (slot < 0 || slot >= model::kDisplaySlots || state(slot).Loaded != -1) return;

    const int answer = Modal(ctx_, [&] {
        return platform::MsgBox(platform::LoadResString(LangOffset + 8009), platform::MsgButtons::OKCancel,
                                platform::MsgIcon::Question, QString(), &ctx_.Window);
    });
    if (answer != platform::MsgOK) return;

    // The difference waveform goes when the closed trace is one of its pair.
    if (slot == sel.DiffWaveNo1 || slot == sel.DiffWaveNo2) {
        sel.DiffWaveNo1 = -1;
        sel.DiffWaveNo2 = -1;
        ctx_.FloatWins.Close(ui::kDiffWave);
    }

    const int previous = sel.CurWave[0];
    state(slot).Loaded = 0;
    --sel.WaveCount;

    if (sel.WaveCount <= 0) {
        sel.WaveCount = 0;
        floating_.ChildWinUnloadAll();
    } else {
        int current = -1;
        if (model::IsDisplaySlot(previous) && state(previous).Loaded == -1) current = previous;
        for (int i = 0; current < 0 && i < model::kDisplaySlots; ++i)
            if (state(i).Loaded == -1 && ctx_.Ws.WaveRec(i).DispOn == 1) current = i;
        for (int i = 0; current < 0 && i < model::kDisplaySlots; ++i)
            if (state(i).Loaded == -1) current = i;
        // The trace that stays current keeps what was done to it since it
        // became current: its working copy goes back to its slot first.
        if (current == previous) model::StoreCurrentTrace(ctx_.Ws, current);
        sel.CurWave[0] = static_cast<std::int16_t>(current);
        sel.MeasStateNo = static_cast<std::int16_t>(current);
        model::LoadCurrentTrace(ctx_.Ws, current);
        state(current).VOffset = 0;
        // A mix table needs another loaded trace of its group.
        for (int i = 0; i < model::kDisplaySlots; ++i) {
            if (state(i).Loaded != -1 || state(i).Mode != model::StepMixTable) continue;
            bool alone = true;
            for (int j = 0; j < model::kDisplaySlots && alone; ++j)
                if (j != i && state(j).Loaded == -1 && state(j).Group == state(i).Group) alone = false;
            if (alone) state(i).Mode = model::StepEventTable;
        }
    }
    refreshes_.WaveDisplay();
}

void TraceClosing::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine(QStringLiteral("CloseWave"), [this] { CloseWave(ctx_.Ws.SelState.CurWave[0]); });
}

}  // namespace mainwindow
