/*
 * Gathers what the menus depend on from the workspace, the trace view and the settings into one
 * MenuInputs, lets ComputeMenuState decide from it, and carries the resulting MenuModel out to the
 * menu actions, the trace view, the dispersion link and, by signal, the window. The pass also
 * writes back: it may make a difference trace and change the Mode of the current measurement
 * state. The small named routines read or switch items by array and index between passes; a later
 * SetMenuState overrides them wherever its model holds a value for the item.
 */
#include "mainwindow/menu_bar_state.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/window_context.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"
#include "ui/window_look.h"
#include "view/scale_shift.h"
#include "view/trace_view.h"

namespace mainwindow {

namespace {

// An empty optional leaves that property of the item as it stands, so a model can change one
// property alone. Both arguments share N, so a state row of another length than its item array
// does not compile.
template <std::size_t N>
void Apply(const std::array<QAction*, N>& items, const ItemStates<N>& st) {
    for (std::size_t i = 0; i < N; ++i) {
        QAction* a = items[i];
        if (!a) continue;
        if (st.Visible[i]) a->setVisible(*st.Visible[i]);
        if (st.Enabled[i]) a->setEnabled(*st.Enabled[i]);
        // Only a checkable action shows a mark, hence the order. setChecked emits toggled, not
        // triggered, so the click handler from ConnectMenus does not run here.
        if (st.Checked[i]) {
            a->setCheckable(true);
            a->setChecked(*st.Checked[i]);
        }
    }
}

}  // namespace

// Both are held by reference. MenuBar declares its items ahead of this object, so they are built
// before it and destroyed after it.
MenuBarState::MenuBarState(WindowContext& ctx, MainMenus& items) : ctx_(ctx), items_(items) {}

bool MenuBarState::ItemChecked(MenuArray array, int index) const {
    const QAction* a = items_.Item(array, index);
    return a && a->isChecked();
}

// The click handler puts the mark back before it runs the routine, so a command that asks here
// gets the state from before the click.
bool MenuBarState::AutoSearchChecked() const { return ItemChecked(MenuArray::Meas, 3); }
bool MenuBarState::MixTableChecked() const { return ItemChecked(MenuArray::Meas, 4); }
bool MenuBarState::AutoZoomChecked() const { return ItemChecked(MenuArray::Meas, 5); }
bool MenuBarState::EditEventsChecked() const { return ItemChecked(MenuArray::Meas, 6); }
bool MenuBarState::HorizontalOffsetChecked() const { return ItemChecked(MenuArray::Meas, 10); }
bool MenuBarState::SpliceEnabled() const { return items_.ItemEnabled(MenuArray::Meas, 7); }
bool MenuBarState::LossEnabled() const { return items_.ItemEnabled(MenuArray::Meas, 8); }
bool MenuBarState::TitleEnabled() const { return items_.ItemEnabled(MenuArray::Para, 2); }

void MenuBarState::EnablePriorNext(bool next, bool prior) {
    items_.SetItemEnabled(MenuArray::Meas, 14, next);
    items_.SetItemEnabled(MenuArray::Meas, 15, prior);
}

void MenuBarState::EnableAutoZoom(bool on) { items_.SetItemEnabled(MenuArray::Meas, 5, on); }

// Only switches off; the items come back through SetMenuState, or EnableAutoZoom for Meas item 5.
void MenuBarState::DisableEventItems() {
    for (const auto& [array, index] :
         {std::pair{MenuArray::Meas, 5}, std::pair{MenuArray::Meas, 25}, std::pair{MenuArray::Meas, 26},
          std::pair{MenuArray::Win, 2}, std::pair{MenuArray::Win, 3}, std::pair{MenuArray::Copy, 5}})
        items_.SetItemEnabled(array, index, false);
}

// Keeps the marks exclusive by hand: size 1 checks item 1 and clears 0 and 2, and a size outside 0
// to 2 clears all three.
void MenuBarState::CheckSize(int size) {
    for (int i = 0; i < 3; ++i) items_.SetItemChecked(MenuArray::Size, i, i == size);
}

void MenuBarState::SetMenuState() {
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    model::MeasStateEntry& state = ctx_.Ws.CurMeasState();
    const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const std::int16_t mode = sel.DispMode[0];

    // The SCALE & SHIFT frame: long with the V-Offset row in the normal mode,
    // short without it otherwise.
    ctx_.Trace->SetScaleFrameLength(mode == model::ModeNormal, ctx_.Look.SizeFactorY);

    MenuInputs in;
    in.WaveCount = sel.WaveCount;
    in.DispMode0 = mode;
    in.DispMode1 = sel.DispMode[1];
    in.BothTab = sel.CurWave[1];
    in.State = state.Mode;
    in.StateGroup = state.Group;
    // For a number that is not a display slot, CurSlotGroup keeps its default.
    if (model::IsDisplaySlot(sel.CurWave[0]))
        in.CurSlotGroup = ctx_.Ws.MeasState[static_cast<std::size_t>(sel.CurWave[0])].Group;
    for (int i = 0; i < model::kDisplaySlots; ++i) {
        const model::MeasStateEntry& e = ctx_.Ws.MeasState[static_cast<std::size_t>(i)];
        // Loaded is set as -1. With slots 0, 1 and 3 loaded in groups 1, 1 and 2 and the current
        // state in group 1, the loop adds 2.
        if (e.Loaded == -1 && e.Group == state.Group) ++in.GroupLoadedCount;
    }
    in.HasWaveData = cur.HasWaveData;
    in.FileKind = cur.FileKind;
    in.MarkerMode = cur.MarkerMode;
    in.LandmarkCount = cur.LandmarkCount;
    in.PointCount = cur.PointCount;
    in.EventDispRange1 = ctx_.Trace->EventRange();
    in.MixDispCount = ctx_.Trace->MixRange();
    in.GazoFlag = ctx_.Settings.GazoFlag;
    in.FiberNum = ctx_.Ws.FiberNum;
    // The difference is made while the inputs are still being gathered: the values copied above
    // date from before it, the two DiffWaveNo fields below are read after it.
    if (DifferenceStepRuns(sel.WaveCount, mode, sel.DispMode[1])) in.Diff = MakeAutoDifference();
    in.DiffWaveNo1 = sel.DiffWaveNo1;
    in.DiffWaveNo2 = sel.DiffWaveNo2;

    const MenuModel m = ComputeMenuState(in);
    const MenuItems& it = m.Items;
    Apply(items_.MenuTopItem, it.Top);
    Apply(items_.MenuFileItem, it.File);
    Apply(items_.MenuFileGraphItem, it.FileGraph);
    Apply(items_.MenuFileBachItem, it.FileBatch);
    Apply(items_.MenuCopyItem, it.Copy);
    Apply(items_.MenuExecItem, it.Exec);
    Apply(items_.MenuMeasItem, it.Meas);
    Apply(items_.MenuParaItem, it.Para);
    Apply(items_.MenuScaleItem, it.Scale);
    Apply(items_.MenuWinItem, it.Win);
    Apply(items_.MenuSizeItem, it.Size);
    Apply(items_.MenuHelpItem, it.Help);
    Apply(items_.MenuPopupItem, it.Popup);
    Apply(items_.MenuWavePopupItem, it.WavePopup);
    SetHelpContextID(&ctx_.Window, m.HelpContext);

    // The trace view's controls by panel; the window's own panels show and
    // hide themselves.
    using view::ViewPanel;
    using ViewOne = std::optional<ViewPanel>;
    // An entry's position is the panel's number in the model, so the order must follow MenuPanel:
    // moving one entry sends later states to the wrong control. Entries left off the end would be
    // empty and go out as signals without a compile error.
    const std::array<ViewOne, kMenuPanelCount> viewPanels{{
        ViewPanel::VZoomIn,
        ViewPanel::VZoomOut,
        ViewPanel::HZoomIn,
        ViewPanel::HZoomOut,
        ViewPanel::FullViewButton,
        ViewPanel::HShiftSpin,
        ViewPanel::LevelSpin,
        ViewPanel::OffsetSpin,
        ViewPanel::ResetOffsets,
        ViewPanel::LooseContact,
        ViewPanel::LevelBar,
        ViewPanel::FiberEndScale,
        std::nullopt,  // FrmMarker
        std::nullopt,  // FrmScale: the dispersion panels apply their own
        std::nullopt,  // FrmCDUnit
        std::nullopt,  // the title line
        std::nullopt,  // FrmParameter
        ViewPanel::ScaleFrame,
        std::nullopt,  // FrmTab
        std::nullopt,  // the fibre chooser
        std::nullopt,  // the controls of the dispersion views
    }};
    for (int p = 0; p < kMenuPanelCount; ++p) {
        const Tri& shown = m.Panels[static_cast<std::size_t>(p)];
        // This skips a panel the model says nothing about; a value of false passes on and hides
        // the panel.
        if (!shown) continue;
        if (const ViewOne& panel = viewPanels[static_cast<std::size_t>(p)])
            ctx_.Trace->SetPanelVisible(*panel, *shown);
        else
            emit PanelShown(p, *shown);
    }
    ctx_.Links.Dispersion->SetMenuState(m);
    if (m.CustomCondPointer) emit ConditionPointerSet(*m.CustomCondPointer);

    switch (m.Layout) {
    case DispersionLayout::FiberEnd: ctx_.Links.Dispersion->SetFiberEndViewLayout(); break;
    case DispersionLayout::CDGraph: ctx_.Links.Dispersion->SetCDGraphViewLayout(); break;
    case DispersionLayout::None: break;
    }
    // Applied after the layout calls, so these values win over those given to the same items in
    // the first round.
    Apply(items_.MenuParaItem, m.AfterLayout.Para);
    Apply(items_.MenuFileItem, m.AfterLayout.File);

    // state refers into the workspace, so commands that test Mode afterwards, such as
    // PopupAutoZoom, see the new step. The panel and layout calls above run before this write.
    if (m.State != state.Mode) state.Mode = static_cast<std::int16_t>(m.State);
    if (m.ScaleButtons) ctx_.Trace->SetScaleButtonState();
    if (m.PlaceMarkerFrame) emit MarkerFramePlaced();

    // An automation client that has disabled the menus keeps them disabled;
    // the states computed here are what its release brings back.
    if (ctx_.Links.AutomationMenus->MenusHeld()) {
        // Each state is read before its item is disabled, and after the model has been applied.
        // The array holds ten, so a longer MenuTopItem needs a longer array here.
        std::array<bool, 10> states{};
        for (std::size_t i = 0; i < items_.MenuTopItem.size(); ++i) {
            states[i] = items_.MenuTopItem[i]->isEnabled();
            items_.MenuTopItem[i]->setEnabled(false);
        }
        ctx_.Links.AutomationMenus->KeepTopMenuStates(states);
    }
}

// Takes the first two loaded display slots in ascending order: with 1, 3 and 4 loaded, a is 1, b
// is 3, and the loop stops before 4.
DiffOutcome MenuBarState::MakeAutoDifference() {
    int a = -1;
    int b = -1;
    for (int i = 0; i < model::kDisplaySlots && b < 0; ++i) {
        if (ctx_.Ws.MeasState[static_cast<std::size_t>(i)].Loaded != -1) continue;
        if (a < 0)
            a = i;
        else
            b = i;
    }
    // With fewer than two loaded traces b stays -1, and no difference is attempted.
    if (b < 0) return DiffOutcome::Failed;
    const DiffOutcome made = MakeDifference(ctx_.Ws, a, b, *ctx_.Links.AnalysisDialogs);
    if (made == DiffOutcome::Made) ctx_.Links.AnalysisDialogs->SetDiffWaveRedraw(true);
    return made;
}

}  // namespace mainwindow
