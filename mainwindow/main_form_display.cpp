// The display state of the main window as far as the start-up and the
// clearing of all traces need it: the menus and panels with no trace
// loaded, the trace tabs' looks, the caption, and the empty parameter and
// scale labels. The states with traces loaded come with the display-state
// work; until then those branches leave the window as it is.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/model/rounding.h"
#include "core/model/workspace.h"
#include "core/slots/slot_ops.h"
#include "core/ui/window_look.h"
#include "core/view/wave_draw.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/picture_box.h"
#include "platform/flex_grid.h"
#include "platform/msg_box.h"
#include "platform/panel3d.h"
#include "platform/spin_button.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

template <std::size_t N>
void SetAll(const std::array<QAction*, N>& items, bool visible, bool enabled) {
    for (QAction* a : items) {
        if (!a) continue;
        if (visible) a->setVisible(true);
        if (enabled) a->setEnabled(true);
    }
}

void Hide(std::initializer_list<QWidget*> controls) {
    for (QWidget* w : controls) w->hide();
}

}  // namespace

void MainForm::AllWaveClear(std::int16_t flg) {
    if (flg == 0) {
        const int LangOffset = Ws.LangOffset;
        ui::ChildWinNoTopMost(FloatWins);
        const int answer = platform::MsgBox(platform::LoadResString(LangOffset + 8009), platform::MsgButtons::OKCancel,
                                            platform::MsgIcon::Question, QString(), this);
        ui::ChildWinTopMost(FloatWins);
        if (answer != platform::MsgOK) return;
    }
    Ws.FiberNum = 0;
    Ws.ResizeFiberSet(1);
    const std::int16_t mode = Ws.SelState.DispMode[0];
    Ws.SelState.DispMode[0] = 0;
    model::SetCDGraphKind(Ws, 0);
    Ws.SelState.WaveCount = 0;
    for (int i = 0; i < model::kDisplaySlots; ++i) Ws.MeasState[static_cast<std::size_t>(i)].Loaded = 0;

    DispParameter();
    view::ClearGraph(Ws, View, view::TargetScreen);
    RepaintWave();
    DispScale();
    SetCaption();
    NoWaveLabel->hide();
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

// The look of a trace tab is its state: 0 selected, 1 loaded, 2 disabled
// (the trace is not drawn), 3 empty.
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
    default:
        break;
    }
    TabState[index] = static_cast<std::int16_t>(value);
}

void MainForm::SetMenuState() {
    const model::SelStateBlock& sel = Ws.SelState;
    const std::int16_t mode = sel.DispMode[0];
    const std::int16_t waveCount = sel.WaveCount;

    SetAll(MenuFileItem, true, false);
    SetAll(MenuCopyItem, true, false);
    SetAll(MenuExecItem, true, false);
    SetAll(MenuMeasItem, true, false);
    SetAll(MenuParaItem, true, false);
    SetAll(MenuScaleItem, true, false);
    SetAll(MenuWinItem, true, false);
    SetAll(MenuSizeItem, true, false);
    SetAll(MenuHelpItem, true, false);
    SetAll(MenuTopItem, true, false);

    MenuFileGraphItem[1]->setVisible(true);
    MenuFileGraphItem[2]->setVisible(false);
    MenuFileGraphItem[3]->setVisible(false);
    MenuFileItem[3]->setVisible(Settings.GazoFlag == 1);
    MenuFileItem[4]->setVisible(false);
    MenuCopyItem[7]->setVisible(false);
    MenuCopyItem[8]->setVisible(false);
    for (int i = 17; i <= 21; ++i) MenuMeasItem[i]->setVisible(false);

    SetAll(MenuFileItem, false, true);
    SetAll(MenuCopyItem, false, true);
    SetAll(MenuExecItem, false, true);
    SetAll(MenuMeasItem, false, true);
    SetAll(MenuParaItem, false, true);
    SetAll(MenuScaleItem, false, true);
    for (int m = 0; m < 4; ++m) {
        const bool on = waveCount != 0 && (m == 0 || (m == 1 && waveCount >= 2) ||
                                           (m == 2 && View.Events.EventDispRange[1] != 0) ||
                                           (m == 3 && Ws.CurWaveRec().LandmarkCount != 0));
        MenuWinItem[m]->setEnabled(on);
    }
    SetAll(MenuSizeItem, false, true);
    SetAll(MenuHelpItem, false, true);
    SetAll(MenuTopItem, false, true);

    // The SCALE & SHIFT frame: long with the V-Offset row in the normal mode,
    // short without it otherwise. Its Tag remembers the layout.
    const QString tag = FrmScaleShift->property("Tag").toString();
    if (mode == model::ModeNormal) {
        if (tag != QLatin1String("L")) {
            FrmScaleShift->resize(FrmScaleShift->width(),
                                  static_cast<int>(model::RoundHalfEven(VSpinOff->y() + VSpinOff->height() +
                                                                        10 * Look.SizeFactorY)));
            FrmScaleShift->setProperty("Tag", QStringLiteral("L"));
            ScaleTitleLabel[4]->show();
            VSpinOff->show();
            Cmdrst->show();
        }
    } else if (tag != QLatin1String("S")) {
        FrmScaleShift->resize(FrmScaleShift->width(),
                              static_cast<int>(model::RoundHalfEven(ScaleTitleLabel[4]->y() + 2 * Look.SizeFactorY)));
        FrmScaleShift->setProperty("Tag", QStringLiteral("S"));
        Hide({ScaleTitleLabel[4], VSpinOff, Cmdrst});
    }

    SetHelpContextID(1);

    if (waveCount == 0) {
        MenuTopItem[2]->setEnabled(false);
        MenuTopItem[5]->setEnabled(false);
        MenuTopItem[7]->setEnabled(false);
        for (int i : {1, 2, 6, 10}) MenuFileItem[i]->setEnabled(false);
        for (int i = 1; i <= 8; ++i) MenuCopyItem[i]->setEnabled(false);
        for (int i = 1; i <= 26; ++i) {
            const bool separator = i == 2 || i == 9 || i == 11 || i == 13 || i == 16 || i == 24;
            MenuMeasItem[i]->setEnabled(separator);
        }
        for (int i : {0, 1, 2, 4, 5, 6}) MenuParaItem[i]->setEnabled(false);
        MenuScaleItem[8]->setEnabled(false);

        Hide({CmdVin, CmdVout, CmdHin, CmdHout, CmdFullView, HSpin, VSpinA, VSpinOff, Cmdrst, LooseContactPic, VBarA,
              ScaleTitleLabel[5], ScaleLabel[5], FrmMarker, FrmScale, FrmCDUnit, TitleTitleLabel, TitleColon,
              TitleLabel});
        FrmParameter->show();
        FrmScaleShift->show();
        if (mode == model::ModeMultiFiber) {
            FrmTab->hide();
            MenuTopItem[7]->setEnabled(false);
        } else {
            FrmTab->show();
        }
        Hide({SmpTitleLabel[18], Files100});
        for (QWidget* w : std::initializer_list<QWidget*>{SmpTitleLabel[12], SmpTitleLabel[13], Iorlabel})
            w->setCursor(Qt::ArrowCursor);
        Hide({FrmFiberEnd, CboRefWavelength, CboAproxFormula, LblAproxFomula, LblRefWavelength, CmdCD[0], CmdCD[1],
              CmdCD[2], LblCDfilename, LblWdmFileName, FrmGraph, FrmCDResult, CmdBackToOTDR});
        MenuWavePopupItem[0]->setVisible(false);
        MenuWavePopupItem[1]->setVisible(true);
        MenuWavePopupItem[1]->setEnabled(false);
        for (int i = 2; i <= 7; ++i) MenuWavePopupItem[i]->setVisible(false);
    }
    // With traces loaded the dispersion views, the file kinds, the modes,
    // the difference waveform, the mix table, the scale buttons and the
    // measurement states narrow the menus further; that comes with the
    // display-state work.

    MenuCopyItem[0]->setEnabled(true);
    if (Ws.MeasState[static_cast<std::size_t>(sel.CurWave[0])].Group != 0 && mode == model::ModeNormal) {
        MenuFileItem[1]->setEnabled(false);
        MenuFileItem[2]->setEnabled(false);
    }
    MenuMeasItem[1]->setVisible(false);
    switch (mode) {
    case model::ModeNormal:
        for (QAction* a : MenuFileBachItem) a->setEnabled(true);
        break;
    case model::ModeBothEnds:
        for (QAction* a : MenuFileBachItem) a->setEnabled(false);
        break;
    case model::ModeMultiFiber:
        MenuFileBachItem[0]->setEnabled(true);
        MenuFileBachItem[1]->setEnabled(false);
        MenuFileBachItem[2]->setEnabled(false);
        if (Ws.FiberNum == 0) MenuFileItem[11]->setEnabled(false);
        break;
    default:
        break;
    }
}

void MainForm::SetScreenLayout() {
    SetMenuState();
    if (Ws.SelState.WaveCount == 0) {
        Hide({EventTbl, AutoResult, MakPos6, MakPos2, EventZoom, ZoomResult, ZoomCmtLabel[0], ZoomCmtLabel[1], CmdPrior,
              CmdNext, TabManualResult, ZeroPosFrame, CmdExecute, CmdReturn, PosMarker, LossResult100});
        for (QFrame* line : MarkerLine) line->hide();
        ZeroLine->hide();
        Wave->setCursor(Qt::ArrowCursor);
        Hide({NowPosLabel, NowPos, HoriOffLabel, FrmResult, EventItem});
        return;
    }
    // The panels of each measurement state come with the display-state work.
}

void MainForm::SetCaption() {
    if (Ws.SelState.WaveCount == 0) setWindowTitle(QString::fromLatin1(kAppTitle));
}

void MainForm::DispParameter() {
    if (Ws.SelState.WaveCount != 0) return;
    for (QLabel* l : {TitleLabel, Iorlabel, Wavelength, DistRange, PulseWidth, AveLabel, SmpStart, SmpEnd, SmpRes,
                      DateLabel})
        l->clear();
}

void MainForm::DispScale() {
    UnitLabel[0]->setText(Ws.Units.UnitText + QStringLiteral("/div"));
    UnitLabel[2]->setText(Ws.Units.UnitText);
    if (Ws.SelState.WaveCount != 0) return;
    for (int i = 0; i < 5; ++i) ScaleLabel[i]->clear();
    HBar->hide();
    VBarA->hide();
}

}  // namespace mainwindow
