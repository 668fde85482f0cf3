// The eight trace tabs over the waveform. A tab's look is its state: 0
// selected, 1 loaded, 2 disabled (the trace stays loaded but is not drawn),
// 3 empty; SSTabWave_State is the only routine that changes it.
#include <QFont>

#include "model/workspace.h"
#include "mainwindow/main_form.h"
#include "platform/widgets/panel3d.h"

namespace mainwindow {

void MainForm::SSTabWave_State(int index, int value) {
    if (index < 0 || index > 7 || TabState[index] == value) return;
    platform::Panel3D* tab = SSTabWave[index];
    const std::uint32_t colour = Ws.Colors.WaveColor[static_cast<std::size_t>(index)];
    auto setDispOn = [&](std::int16_t on) {
        Ws.WaveRec(index).DispOn = on;
        if (index == Ws.SelState.CurWave[0]) Ws.CurWaveRec().DispOn = on;
    };
    auto setMarks = [&](bool on) {
        QFont f = tab->font();
        f.setStrikeOut(on);
        f.setUnderline(on);
        tab->setFont(f);
    };
    if (TabState[index] == 2 && value != 2) {
        setMarks(false);
        tab->SetForeColor(colour);
        setDispOn(1);
    }
    switch (value) {
    case 0:
        for (int j = 0; j < 8; ++j) {
            if (TabState[j] != 0) continue;
            SSTabWave[j]->SetBevelOuter(platform::Panel3D::BevelRaised);
            SSTabWave[j]->SetBackColor(platform::Panel3D::ButtonFaceColor());
            SSTabWave[j]->SetForeColor(Ws.Colors.WaveColor[static_cast<std::size_t>(j)]);
            TabState[j] = 1;
            break;
        }
        tab->SetBevelOuter(platform::Panel3D::BevelInset);
        tab->SetBackColor(tab->ForeColor());
        tab->SetForeColor(0xFFFFFF - colour);
        break;
    case 1:
        tab->SetBevelOuter(platform::Panel3D::BevelRaised);
        tab->SetBackColor(platform::Panel3D::ButtonFaceColor());
        tab->SetForeColor(colour);
        break;
    case 2:
        tab->SetBevelOuter(platform::Panel3D::BevelNone);
        setMarks(true);
        tab->SetForeColor(colour);
        setDispOn(0);
        break;
    case 3:
        tab->SetBevelOuter(platform::Panel3D::BevelNone);
        tab->SetForeColor(0x808080);
        tab->SetBackColor(platform::Panel3D::ButtonFaceColor());
        break;
    default: break;
    }
    TabState[index] = static_cast<std::int16_t>(value);
}

}  // namespace mainwindow
