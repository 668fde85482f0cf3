// The full refresh of the main window after traces were loaded or another
// trace selected, and the screen refresh that lays out the window and gives
// the trace tabs their captions and looks.
#include <QLabel>

#include "core/model/text_fields.h"
#include "core/model/units.h"
#include "core/model/workspace.h"
#include "core/ui/window_look.h"
#include "core/view/wave_draw.h"
#include "mainwindow/main_form.h"
#include "platform/panel3d.h"

namespace mainwindow {

namespace {

// The tab name of a trace: its file name cut to n bytes as the system's
// double-byte code page counts them (two for every character beyond ASCII),
// in small letters.
QString TabName(const model::TraceRecord& rec, int n) {
    const QString name = model::ByteToStr(rec.FileName);
    QString out;
    int bytes = 0;
    for (const QChar c : name) {
        bytes += c.unicode() < 0x80 ? 1 : 2;
        if (bytes > n) break;
        out += c;
    }
    return out.toLower();
}

void CloseFloating(ui::FloatingWindows& wins, int index) {
    ui::FloatingWindowEntry& e = wins[index];
    if (e.ShownFlag != 1) return;
    if (e.Window) e.Window->close();
    e.ShownFlag = 0;
}

}  // namespace

void MainForm::WaveDisplay() {
    model::SelStateBlock& sel = Ws.SelState;
    model::SetUnitFormat(Ws);
    DispParameter();
    view::InitScale(Ws, View.Scales);
    SetCaption();
    view::DrawWave(Ws, View);
    RepaintWave();
    NoWaveLabel->setVisible(sel.WaveCount != 0 && View.NoWaveLabelVisible);
    const std::int16_t mode = Ws.MeasState[static_cast<std::size_t>(sel.MeasStateNo)].Mode;
    if (sel.WaveCount > 0 && mode != model::StepMarker) {
        // Auto zoom: the general view goes back to its default first.
        if (mode == model::StepAutoZoom) view::InitModeScale(Ws, View.Scales, model::MeasStateEntry{});
        MakeEventList();
    }
    DispScreen();
    if (mode != model::StepEventTable) CloseFloating(FloatWins, ui::kEventWin);
    if (Ws.CurWaveRec().LandmarkCount == 0) CloseFloating(FloatWins, ui::kLMinfo);
}

void MainForm::DispScreen() {
    const model::SelStateBlock& sel = Ws.SelState;
    SetScreenLayout();
    const int n = Look.SizeMode == 0 ? 8 : (Look.SizeMode == 1 || Look.SizeMode == 2) ? 9 : 0;
    if (sel.DispMode[0] == model::ModeNormal) {
        for (int i = 0; i < model::kDisplaySlots; ++i) {
            if (Ws.MeasState[static_cast<std::size_t>(i)].Loaded == -1) {
                SSTabWave[i]->SetCaption(TabName(Ws.WaveRec(i), n));
                SSTabWave[i]->setEnabled(true);
            } else {
                SSTabWave[i]->SetCaption(QString::number(i + 1));
                SSTabWave_State(i, 3);
            }
        }
        if (sel.WaveCount == 0) return;
        SSTabWave_State(sel.CurWave[0], 0);
    } else if (sel.DispMode[0] == model::ModeBothEnds) {
        auto slotName = [&](int slot) {
            return slot >= 0 && slot < model::kDisplaySlots ? TabName(Ws.WaveRec(slot), n) : QString();
        };
        const QString captions[8] = {slotName(sel.WaveNoA), slotName(sel.WaveNoB), QStringLiteral("A + B"),
                                     QStringLiteral("B + A"), QStringLiteral("Both")};
        for (int i = 0; i < 8; ++i) {
            SSTabWave[i]->SetCaption(captions[i]);
            SSTabWave[i]->setEnabled(i < 5);
        }
        for (int i = 0; i < 5; ++i) SSTabWave_State(i, 1);
        for (int i = 5; i < 8; ++i) SSTabWave_State(i, 3);
        SSTabWave_State(sel.CurWave[1], 0);
    }
}

}  // namespace mainwindow
