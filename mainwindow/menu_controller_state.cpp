// The menu state of the main window: every menu item, the two context
// menus and the fixed set of panels brought in line with the mode, the
// dispersion view, the measurement state and the current trace; and the
// automatic difference of the two traces loaded in the normal mode.
#include <QMainWindow>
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
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/menu_controller.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"

namespace mainwindow {

namespace {

// Brings the menus and panels in line with the program's state in one pass. SetMenuState gathers
// the inputs, ComputeMenuState turns them into a model, and Apply puts each part of the model on
// the matching actions, leaving alone empty slots and properties the model does not set.
// MakeAutoDifference runs while the inputs are gathered, because its outcome is one of them. The
// panels, the dispersion view's layout and the measurement mode follow from the same model, and a
// hold by the automation client comes last so that it overrides the top menus.
template <std::size_t N>
void Apply(const std::array<QAction*, N>& items, const ItemStates<N>& st) {
    for (std::size_t i = 0; i < N; ++i) {
        QAction* a = items[i];
        if (!a) continue;
        if (st.Visible[i]) a->setVisible(*st.Visible[i]);
        if (st.Enabled[i]) a->setEnabled(*st.Enabled[i]);
        if (st.Checked[i]) {
            // A check mark needs a checkable action. Setting it from here does not emit triggered,
            // so no command runs.
            a->setCheckable(true);
            a->setChecked(*st.Checked[i]);
        }
    }
}

}  // namespace

void MenuController::SetMenuState() {
    model::SelStateBlock& sel = parts_.Ws.SelState;
    // Not const: the model may call for another mode, which is written back near the end.
    model::MeasStateEntry& state = parts_.Ws.CurMeasState();
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const std::int16_t mode = sel.DispMode[0];

    // The SCALE & SHIFT frame: long with the V-Offset row in the normal mode,
    // short without it otherwise.
    parts_.Trace->ScaleShift->SetFrameLength(mode == model::ModeNormal, parts_.Look.SizeFactorY);

    MenuInputs in;
    in.WaveCount = sel.WaveCount;
    in.DispMode0 = mode;
    in.DispMode1 = sel.DispMode[1];
    in.BothTab = sel.CurWave[1];
    in.State = state.Mode;
    in.StateGroup = state.Group;
    // The current trace may lie outside the display slots; the group then keeps its default and
    // MeasState is not indexed.
    if (model::IsDisplaySlot(sel.CurWave[0]))
        in.CurSlotGroup = parts_.Ws.MeasState[static_cast<std::size_t>(sel.CurWave[0])].Group;
    for (int i = 0; i < model::kDisplaySlots; ++i) {
        const model::MeasStateEntry& e = parts_.Ws.MeasState[static_cast<std::size_t>(i)];
        // A Loaded value of -1 marks a slot in use. With loaded slots of groups 1, 1 and 2 and a
        // current group of 1, the count goes up by two.
        if (e.Loaded == -1 && e.Group == state.Group) ++in.GroupLoadedCount;
    }
    in.HasWaveData = cur.HasWaveData;
    in.FileKind = cur.FileKind;
    in.MarkerMode = cur.MarkerMode;
    in.LandmarkCount = cur.LandmarkCount;
    in.PointCount = cur.PointCount;
    in.EventDispRange1 = parts_.Trace->View.Events.EventDispRange[1];
    in.MixDispCount = parts_.Trace->View.Events.MixDispCount;
    in.GazoFlag = parts_.Settings.GazoFlag;
    in.FiberNum = parts_.Ws.FiberNum;
    // This has to come before the two trace numbers are read below, so that they reflect any
    // change it makes to the selection. When the step does not run, Diff keeps its default.
    if (DifferenceStepRuns(sel.WaveCount, mode, sel.DispMode[1])) in.Diff = MakeAutoDifference();
    in.DiffWaveNo1 = sel.DiffWaveNo1;
    in.DiffWaveNo2 = sel.DiffWaveNo2;

    const MenuModel m = ComputeMenuState(in);
    const MenuItems& it = m.Items;
    // The Special menu and the file popup have no Apply call here, so their items stay as they
    // were built.
    Apply(parts_.MenuItems.MenuTopItem, it.Top);
    Apply(parts_.MenuItems.MenuFileItem, it.File);
    Apply(parts_.MenuItems.MenuFileGraphItem, it.FileGraph);
    Apply(parts_.MenuItems.MenuFileBachItem, it.FileBatch);
    Apply(parts_.MenuItems.MenuCopyItem, it.Copy);
    Apply(parts_.MenuItems.MenuExecItem, it.Exec);
    Apply(parts_.MenuItems.MenuMeasItem, it.Meas);
    Apply(parts_.MenuItems.MenuParaItem, it.Para);
    Apply(parts_.MenuItems.MenuScaleItem, it.Scale);
    Apply(parts_.MenuItems.MenuWinItem, it.Win);
    Apply(parts_.MenuItems.MenuSizeItem, it.Size);
    Apply(parts_.MenuItems.MenuHelpItem, it.Help);
    Apply(parts_.MenuItems.MenuPopupItem, it.Popup);
    Apply(parts_.MenuItems.MenuWavePopupItem, it.WavePopup);
    window_.SetHelpContextID(m.HelpContext);

    const view::ScaleShiftPanel& scale = *parts_.Trace->ScaleShift;
    // The position in this list is the link to m.Panels, so the order must match the model's. The
    // empty entries hold their places; dropping one would shift every panel after it.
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
        {parts_.Trace->LooseContactPic},
        {parts_.Trace->VBarA},
        {scale.ScaleTitleLabel[5], scale.ScaleLabel[5]},
        {parts_.MarkerMoves->FrmMarker},
        {},  // FrmScale: the dispersion panels apply their own
        {},  // FrmCDUnit
        {parts_.Parameters->TitleTitleLabel, parts_.Parameters->TitleColon, parts_.Parameters->TitleLabel},
        {parts_.Parameters->FrmParameter},
        {scale.FrmScaleShift},
        {parts_.FrmTab},
        {parts_.Parameters->SmpTitleLabel[18], parts_.Parameters->Files100},
        {},  // the controls of the dispersion views
    }};
    for (int p = 0; p < kMenuPanelCount; ++p) {
        const Tri& shown = m.Panels[static_cast<std::size_t>(p)];
        // A panel with no value set keeps its present visibility.
        if (!shown) continue;
        for (QWidget* w : panels[static_cast<std::size_t>(p)]) w->setVisible(*shown);
    }
    parts_.Links.Dispersion->SetMenuState(m);
    // Two levels: an unset value leaves the cursors alone, while a set one chooses between the
    // custom cursor and the arrow.
    if (m.CustomCondPointer) {
        for (QWidget* w : parts_.Parameters->IorLabels()) {
            if (*m.CustomCondPointer)
                w->setCursor(parts_.Flags.CondMouseIcon);
            else
                w->setCursor(Qt::ArrowCursor);
        }
    }

    switch (m.Layout) {
    case DispersionLayout::FiberEnd: parts_.Links.Dispersion->SetFiberEndViewLayout(); break;
    case DispersionLayout::CDGraph: parts_.Links.Dispersion->SetCDGraphViewLayout(); break;
    case DispersionLayout::None: break;
    }
    // A second pass over two menus after the layout step. Values set here replace those applied
    // above, and unset ones leave the first result standing.
    Apply(parts_.MenuItems.MenuParaItem, m.AfterLayout.Para);
    Apply(parts_.MenuItems.MenuFileItem, m.AfterLayout.File);

    // Stored before the scale buttons are updated, so they are set with the corrected mode in
    // place.
    if (m.State != state.Mode) state.Mode = static_cast<std::int16_t>(m.State);
    if (m.ScaleButtons) parts_.Trace->SetScaleButtonState();
    if (m.PlaceMarkerFrame) parts_.MarkerMoves->FrmMarker->move(parts_.MultiFiberHost.Results->pos());

    // An automation client that has disabled the menus keeps them disabled;
    // the states computed here are what its release brings back.
    if (parts_.Links.AutomationMenus->MenusHeld()) {
        std::array<bool, 10> states{};
        for (std::size_t i = 0; i < parts_.MenuItems.MenuTopItem.size(); ++i) {
            // Each state is read before its item is disabled; the other way round, every kept
            // state would be false and the release would bring back nothing.
            states[i] = parts_.MenuItems.MenuTopItem[i]->isEnabled();
            parts_.MenuItems.MenuTopItem[i]->setEnabled(false);
        }
        parts_.Links.AutomationMenus->KeepTopMenuStates(states);
    }
}

// Takes the first two loaded slots in slot order and makes their difference. With slots 1, 3 and 4
// loaded, a becomes 1 and b becomes 3, and the loop ends without looking at 4.
DiffOutcome MenuController::MakeAutoDifference() {
    int a = -1;
    int b = -1;
    for (int i = 0; i < model::kDisplaySlots && b < 0; ++i) {
        if (parts_.Ws.MeasState[static_cast<std::size_t>(i)].Loaded != -1) continue;
        if (a < 0)
            a = i;
        else
            b = i;
    }
    // Fewer than two loaded traces count as a failure, and MakeDifference is not called.
    if (b < 0) return DiffOutcome::Failed;
    const DiffOutcome made = MakeDifference(parts_.Ws, a, b, *parts_.Links.AnalysisDialogs);
    // Only a difference made in this call asks for a redraw; other outcomes are just passed on to
    // the menu model.
    if (made == DiffOutcome::Made) parts_.Links.AnalysisDialogs->SetDiffWaveRedraw(true);
    return made;
}

}  // namespace mainwindow
