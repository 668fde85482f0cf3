// Closing one trace slot, the trace-tab popup menu and the length test of a
// folder and file name chosen for writing.
#include <QMainWindow>
#include <QFrame>
#include <QVariant>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/wave_draw.h"
#include "mainwindow/core/trace_file_rules.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/trace_file_controller.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

void TraceFileController::CloseWave(int slot) {
    model::SelStateBlock& sel = parts_.Ws.SelState;
    const int LangOffset = parts_.Ws.LangOffset;
    auto state = [this](int i) -> model::MeasStateEntry& { return parts_.Ws.MeasState[static_cast<std::size_t>(i)]; };

    if (sel.DispMode[0] == model::ModeMultiFiber) {
        window_.AllWaveClear(0);
        return;
    }
    if (sel.DispMode[0] == model::ModeBothEnds) return;
    // Only a slot that holds a trace can be closed; the count stays true.
    if (slot < 0 || slot >= model::kDisplaySlots || state(slot).Loaded != -1) return;

    const int answer = Modal(parts_, [&] {
        return platform::MsgBox(platform::LoadResString(LangOffset + 8009), platform::MsgButtons::OKCancel,
                                platform::MsgIcon::Question, QString(), &parts_.Window);
    });
    if (answer != platform::MsgOK) return;

    // The difference waveform goes when the closed trace is one of its pair.
    if (slot == sel.DiffWaveNo1 || slot == sel.DiffWaveNo2) {
        sel.DiffWaveNo1 = -1;
        sel.DiffWaveNo2 = -1;
        parts_.FloatWins.Close(ui::kDiffWave);
    }

    const int previous = sel.CurWave[0];
    state(slot).Loaded = 0;
    --sel.WaveCount;

    if (sel.WaveCount <= 0) {
        sel.WaveCount = 0;
        window_.ChildWinUnloadAll();
    } else {
        int current = -1;
        if (model::IsDisplaySlot(previous) && state(previous).Loaded == -1) current = previous;
        for (int i = 0; current < 0 && i < model::kDisplaySlots; ++i)
            if (state(i).Loaded == -1 && parts_.Ws.WaveRec(i).DispOn == 1) current = i;
        for (int i = 0; current < 0 && i < model::kDisplaySlots; ++i)
            if (state(i).Loaded == -1) current = i;
        // The trace that stays current keeps what was done to it since it
        // became current: its working copy goes back to its slot first.
        if (current == previous) model::StoreCurrentTrace(parts_.Ws, current);
        sel.CurWave[0] = static_cast<std::int16_t>(current);
        sel.MeasStateNo = static_cast<std::int16_t>(current);
        model::LoadCurrentTrace(parts_.Ws, current);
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
    window_.WaveDisplay();
}

int TraceFileController::CheckPathLength(const QString& folder, const QString& name, int kind) {
    if (kind == kSaveKindText) return 0;
    const int LangOffset = parts_.Ws.LangOffset;
    const QString dir = model::CutNull(folder);
    // The record's folder field holds 255 bytes and its name field 47,
    // each with a final 0.
    if (dir.toUtf8().size() > 255) {
        platform::MsgBox(platform::LoadResString(LangOffset + 8109) + QLatin1Char('\r') + dir, platform::MsgButtons::OK,
                         platform::MsgIcon::None, QString(), &parts_.Window);
        return 1;
    }
    if (name.toUtf8().size() > 47) {
        platform::MsgBox(platform::LoadResString(LangOffset + 8110) + QLatin1Char('\r') + name,
                         platform::MsgButtons::OK, platform::MsgIcon::None, QString(), &parts_.Window);
        return 1;
    }
    return 0;
}

void TraceFileController::RegisterMenuRoutines(MenuRoutineTable& menus) {
    auto add = [&menus](const QString& name, std::function<void()> fn) {
        menus.RegisterMenuRoutine(name, std::move(fn));
    };
    add(QStringLiteral("Menu_Open"), [this] { Menu_Open(); });
    add(QStringLiteral("Menu_Save"), [this] { Menu_Save(); });
    add(QStringLiteral("Menu_Saveas"), [this] { Menu_Saveas(); });
    add(QStringLiteral("CloseWave"), [this] { CloseWave(parts_.Ws.SelState.CurWave[0]); });
}

}  // namespace mainwindow
