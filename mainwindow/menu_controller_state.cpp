// The menu state of the main window: every menu item, the two context
// menus and the fixed set of panels brought in line with the mode, the
// dispersion view, the measurement state and the current trace; and the
// automatic difference of the two traces loaded in the normal mode.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <vector>

#include "model/rounding.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "libs/analysis/combine.h"
#include "mainwindow/core/difference.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "mainwindow/menu_controller.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"

namespace mainwindow {

namespace {

template <std::size_t N>
void Apply(const std::array<QAction*, N>& items, const ItemStates<N>& st) {
    for (std::size_t i = 0; i < N; ++i) {
        QAction* a = items[i];
        if (!a) continue;
        if (st.Visible[i]) a->setVisible(*st.Visible[i]);
        if (st.Enabled[i]) a->setEnabled(*st.Enabled[i]);
        if (st.Checked[i]) {
            a->setCheckable(true);
            a->setChecked(*st.Checked[i]);
        }
    }
}

}  // namespace

void MenuController::SetMenuState() {
    model::SelStateBlock& sel = form_.Ws.SelState;
    model::MeasStateEntry& state = form_.Ws.CurMeasState();
    const model::TraceRecord& cur = form_.Ws.CurWaveRec();
    const std::int16_t mode = sel.DispMode[0];

    // The SCALE & SHIFT frame: long with the V-Offset row in the normal mode,
    // short without it otherwise.
    form_.Trace->ScaleShift->SetFrameLength(mode == model::ModeNormal, form_.Look.SizeFactorY);

    MenuInputs in;
    in.WaveCount = sel.WaveCount;
    in.DispMode0 = mode;
    in.DispMode1 = sel.DispMode[1];
    in.BothTab = sel.CurWave[1];
    in.State = state.Mode;
    in.StateGroup = state.Group;
    if (model::IsDisplaySlot(sel.CurWave[0]))
        in.CurSlotGroup = form_.Ws.MeasState[static_cast<std::size_t>(sel.CurWave[0])].Group;
    for (int i = 0; i < model::kDisplaySlots; ++i) {
        const model::MeasStateEntry& e = form_.Ws.MeasState[static_cast<std::size_t>(i)];
        if (e.Loaded == -1 && e.Group == state.Group) ++in.GroupLoadedCount;
    }
    in.HasWaveData = cur.HasWaveData;
    in.FileKind = cur.FileKind;
    in.MarkerMode = cur.MarkerMode;
    in.LandmarkCount = cur.LandmarkCount;
    in.PointCount = cur.PointCount;
    in.EventDispRange1 = form_.Trace->View.Events.EventDispRange[1];
    in.MixDispCount = form_.Trace->View.Events.MixDispCount;
    in.GazoFlag = form_.Settings.GazoFlag;
    in.FiberNum = form_.Ws.FiberNum;
    if (DifferenceStepRuns(sel.WaveCount, mode, sel.DispMode[1])) in.Diff = MakeAutoDifference();
    in.DiffWaveNo1 = sel.DiffWaveNo1;
    in.DiffWaveNo2 = sel.DiffWaveNo2;

    const MenuModel m = ComputeMenuState(in);
    const MenuItems& it = m.Items;
    Apply(form_.MenuTopItem, it.Top);
    Apply(form_.MenuFileItem, it.File);
    Apply(form_.MenuFileGraphItem, it.FileGraph);
    Apply(form_.MenuFileBachItem, it.FileBatch);
    Apply(form_.MenuCopyItem, it.Copy);
    Apply(form_.MenuExecItem, it.Exec);
    Apply(form_.MenuMeasItem, it.Meas);
    Apply(form_.MenuParaItem, it.Para);
    Apply(form_.MenuScaleItem, it.Scale);
    Apply(form_.MenuWinItem, it.Win);
    Apply(form_.MenuSizeItem, it.Size);
    Apply(form_.MenuHelpItem, it.Help);
    Apply(form_.MenuPopupItem, it.Popup);
    Apply(form_.MenuWavePopupItem, it.WavePopup);
    form_.SetHelpContextID(m.HelpContext);

    const view::ScaleShiftPanel& scale = *form_.Trace->ScaleShift;
    const std::array<std::vector<QWidget*>, kMenuPanelCount> panels{{
        {scale.CmdVin},
        {scale.CmdVout},
        {scale.CmdHin},
        {scale.CmdHout},
        {scale.CmdFullView},
        {scale.HSpin},
        {scale.VSpinA},
        {scale.VSpinOff},
        {scale.Cmdrst},
        {form_.Trace->LooseContactPic},
        {form_.Trace->VBarA},
        {scale.ScaleTitleLabel[5], scale.ScaleLabel[5]},
        {form_.MarkerMoves->FrmMarker},
        {},  // FrmScale: the dispersion panels apply their own
        {},  // FrmCDUnit
        {form_.Parameters->TitleTitleLabel, form_.Parameters->TitleColon, form_.Parameters->TitleLabel},
        {form_.Parameters->FrmParameter},
        {scale.FrmScaleShift},
        {form_.FrmTab},
        {form_.Parameters->SmpTitleLabel[18], form_.Parameters->Files100},
        {},  // the controls of the dispersion views
    }};
    for (int p = 0; p < kMenuPanelCount; ++p) {
        const Tri& shown = m.Panels[static_cast<std::size_t>(p)];
        if (!shown) continue;
        for (QWidget* w : panels[static_cast<std::size_t>(p)]) w->setVisible(*shown);
    }
    form_.Links.Dispersion->SetMenuState(m);
    if (m.CustomCondPointer) {
        for (QWidget* w : form_.Parameters->IorLabels()) {
            if (*m.CustomCondPointer)
                w->setCursor(form_.CondMouseIcon);
            else
                w->setCursor(Qt::ArrowCursor);
        }
    }

    switch (m.Layout) {
    case DispersionLayout::FiberEnd: form_.Links.Dispersion->SetFiberEndViewLayout(); break;
    case DispersionLayout::CDGraph: form_.Links.Dispersion->SetCDGraphViewLayout(); break;
    case DispersionLayout::None: break;
    }
    Apply(form_.MenuParaItem, m.AfterLayout.Para);
    Apply(form_.MenuFileItem, m.AfterLayout.File);

    if (m.State != state.Mode) state.Mode = static_cast<std::int16_t>(m.State);
    if (m.ScaleButtons) form_.Trace->SetScaleButtonState();
    if (m.PlaceMarkerFrame) form_.MarkerMoves->FrmMarker->move(form_.MultiFiberHost.Results->pos());

    // An automation client that has disabled the menus keeps them disabled;
    // the states computed here are what its release brings back.
    if (form_.Links.AutomationMenus->MenusHeld()) {
        std::array<bool, 10> states{};
        for (std::size_t i = 0; i < form_.MenuTopItem.size(); ++i) {
            states[i] = form_.MenuTopItem[i]->isEnabled();
            form_.MenuTopItem[i]->setEnabled(false);
        }
        form_.Links.AutomationMenus->KeepTopMenuStates(states);
    }
}

DiffOutcome MenuController::MakeAutoDifference() {
    int a = -1;
    int b = -1;
    for (int i = 0; i < model::kDisplaySlots && b < 0; ++i) {
        if (form_.Ws.MeasState[static_cast<std::size_t>(i)].Loaded != -1) continue;
        if (a < 0)
            a = i;
        else
            b = i;
    }
    if (b < 0) return DiffOutcome::Failed;
    const DiffOutcome made = MakeDifference(form_.Ws, a, b, *form_.Links.AnalysisDialogs);
    if (made == DiffOutcome::Made) form_.Links.AnalysisDialogs->SetDiffWaveRedraw(true);
    return made;
}

}  // namespace mainwindow
