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
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"

namespace mainwindow {

namespace {

// An entry that is not set leaves that property of the action as it was, which differs from an
// entry set to false: unset Enabled changes nothing, false greys the item out. Null actions are
// skipped.
template <std::size_t N>
void Apply(const std::array<QAction*, N>& items, const ItemStates<N>& st) {
    for (std::size_t i = 0; i < N; ++i) {
        QAction* a = items[i];
        if (!a) continue;
        if (st.Visible[i]) a->setVisible(*st.Visible[i]);
        if (st.Enabled[i]) a->setEnabled(*st.Enabled[i]);
        if (st.Checked[i]) {
            // Needed first, because a QAction that is not checkable ignores setChecked().
            a->setCheckable(true);
            a->setChecked(*st.Checked[i]);
        }
    }
}

}  // namespace

// Works in three steps: collect the inputs, let ComputeMenuState decide, then carry the result
// over to actions, panels and layout. The decisions belong in ComputeMenuState; this method reads
// and applies. It can also create the automatic difference and write the measurement step back, so
// it is more than a refresh of the menus.
void MainForm::SetMenuState() {
    model::SelStateBlock& sel = Ws.SelState;
    model::MeasStateEntry& state = Ws.CurMeasState();
    const model::TraceRecord& cur = Ws.CurWaveRec();
    const std::int16_t mode = sel.DispMode[0];

    // The SCALE & SHIFT frame: long with the V-Offset row in the normal mode,
    // short without it otherwise.
    Trace->ScaleShift->SetFrameLength(mode == model::ModeNormal, Look.SizeFactorY);

    MenuInputs in;
    in.WaveCount = sel.WaveCount;
    in.DispMode0 = mode;
    in.DispMode1 = sel.DispMode[1];
    in.BothTab = sel.CurWave[1];
    in.State = state.Mode;
    in.StateGroup = state.Group;
    // CurWave[0] may hold a number that is no display slot; using it as an index would then be
    // wrong, so CurSlotGroup keeps its initial value.
    if (model::IsDisplaySlot(sel.CurWave[0]))
        in.CurSlotGroup = Ws.MeasState[static_cast<std::size_t>(sel.CurWave[0])].Group;
    // Counts the loaded slots (Loaded is -1) in the group of the current state: loaded slots with
    // groups 1, 1 and 2 give 2 when the current group is 1.
    for (int i = 0; i < model::kDisplaySlots; ++i) {
        const model::MeasStateEntry& e = Ws.MeasState[static_cast<std::size_t>(i)];
        if (e.Loaded == -1 && e.Group == state.Group) ++in.GroupLoadedCount;
    }
    in.HasWaveData = cur.HasWaveData;
    in.FileKind = cur.FileKind;
    in.MarkerMode = cur.MarkerMode;
    in.LandmarkCount = cur.LandmarkCount;
    in.PointCount = cur.PointCount;
    in.EventDispRange1 = Trace->View.Events.EventDispRange[1];
    in.MixDispCount = Trace->View.Events.MixDispCount;
    in.GazoFlag = Settings.GazoFlag;
    in.FiberNum = Ws.FiberNum;
    // When the step does not run, Diff keeps its initial value. The two trace numbers below are
    // read afterwards, so they include any change the step made.
    if (DifferenceStepRuns(sel.WaveCount, mode, sel.DispMode[1])) in.Diff = MakeAutoDifference();
    in.DiffWaveNo1 = sel.DiffWaveNo1;
    in.DiffWaveNo2 = sel.DiffWaveNo2;

    const MenuModel m = ComputeMenuState(in);
    const MenuItems& it = m.Items;
    Apply(MenuTopItem, it.Top);
    Apply(MenuFileItem, it.File);
    Apply(MenuFileGraphItem, it.FileGraph);
    Apply(MenuFileBachItem, it.FileBatch);
    Apply(MenuCopyItem, it.Copy);
    Apply(MenuExecItem, it.Exec);
    Apply(MenuMeasItem, it.Meas);
    Apply(MenuParaItem, it.Para);
    Apply(MenuScaleItem, it.Scale);
    Apply(MenuWinItem, it.Win);
    Apply(MenuSizeItem, it.Size);
    Apply(MenuHelpItem, it.Help);
    Apply(MenuPopupItem, it.Popup);
    Apply(MenuWavePopupItem, it.WavePopup);
    SetHelpContextID(m.HelpContext);

    const view::ScaleShiftPanel& scale = *Trace->ScaleShift;
    // The position in this list is the panel number used by m.Panels, so the order must match it.
    // Empty entries keep their place for panels that are not handled here.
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
        {Trace->LooseContactPic},
        {Trace->VBarA},
        {scale.ScaleTitleLabel[5], scale.ScaleLabel[5]},
        {MarkerMoves->FrmMarker},
        {},  // FrmScale: the dispersion panels apply their own
        {},  // FrmCDUnit
        {Parameters->TitleTitleLabel, Parameters->TitleColon, Parameters->TitleLabel},
        {Parameters->FrmParameter},
        {scale.FrmScaleShift},
        {FrmTab},
        {Parameters->SmpTitleLabel[18], Parameters->Files100},
        {},  // the controls of the dispersion views
    }};
    for (int p = 0; p < kMenuPanelCount; ++p) {
        const Tri& shown = m.Panels[static_cast<std::size_t>(p)];
        // Tests whether a value is present, not whether it is true: an unset panel keeps its
        // present visibility.
        if (!shown) continue;
        for (QWidget* w : panels[static_cast<std::size_t>(p)]) w->setVisible(*shown);
    }
    Links.Dispersion->SetMenuState(m);
    if (m.CustomCondPointer) {
        for (QWidget* w : Parameters->IorLabels()) {
            if (*m.CustomCondPointer)
                w->setCursor(CondMouseIcon);
            else
                w->setCursor(Qt::ArrowCursor);
        }
    }

    switch (m.Layout) {
    case DispersionLayout::FiberEnd: Links.Dispersion->SetFiberEndViewLayout(); break;
    case DispersionLayout::CDGraph: Links.Dispersion->SetCDGraphViewLayout(); break;
    case DispersionLayout::None: break;
    }
    // Applied after the layout step, so that these states have the last word over the first pass
    // and over what the layout changed.
    Apply(MenuParaItem, m.AfterLayout.Para);
    Apply(MenuFileItem, m.AfterLayout.File);

    // `state` refers to the workspace entry, so this stores the corrected step there.
    if (m.State != state.Mode) state.Mode = static_cast<std::int16_t>(m.State);
    if (m.ScaleButtons) Trace->SetScaleButtonState();
    if (m.PlaceMarkerFrame) MarkerMoves->FrmMarker->move(MultiFiberHost.Results->pos());

    // An automation client that has disabled the menus keeps them disabled;
    // the states computed here are what its release brings back.
    if (Links.AutomationMenus->MenusHeld()) {
        std::array<bool, 10> states{};
        for (std::size_t i = 0; i < MenuTopItem.size(); ++i) {
            // The state must be read before the next line disables the item, or the release would
            // bring back a disabled menu. MenuTopItem may have at most ten entries, and none may
            // be null.
            states[i] = MenuTopItem[i]->isEnabled();
            MenuTopItem[i]->setEnabled(false);
        }
        Links.AutomationMenus->KeepTopMenuStates(states);
    }
}

// Takes the first two loaded slots in ascending order; with slots 0, 2 and 3 loaded, a is 0 and b
// is 2, and the loop ends before slot 3.
DiffOutcome MainForm::MakeAutoDifference() {
    int a = -1;
    int b = -1;
    for (int i = 0; i < model::kDisplaySlots && b < 0; ++i) {
        if (Ws.MeasState[static_cast<std::size_t>(i)].Loaded != -1) continue;
        if (a < 0)
            a = i;
        else
            b = i;
    }
    // Fewer than two loaded traces: reported as Failed without calling MakeDifference.
    if (b < 0) return DiffOutcome::Failed;
    const DiffOutcome made = MakeDifference(Ws, a, b, *Links.AnalysisDialogs);
    // The redraw is requested only for a difference that was really made.
    if (made == DiffOutcome::Made) Links.AnalysisDialogs->SetDiffWaveRedraw(true);
    return made;
}

}  // namespace mainwindow
