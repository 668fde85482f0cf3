// The main window's view controls: the zoom, full-view and "RST" buttons and
// the event popup.
#include <QMainWindow>
#include <QPushButton>

#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "mainwindow/view_controls.h"
#include "mainwindow/window_context.h"
#include "view/trace_view.h"
#include "platform/widgets/flex_grid.h"

namespace mainwindow {

void ViewControls::RegisterMenuRoutines(MenuRoutineTable& menus) {
    // The menu enters below the enabled test: CmdFullView_Click checks the window first, this
    // routine does not.
    menus.RegisterMenuRoutine("Menu_FullView", [this] { FullViewCommand(); });
}

void ViewControls::ConnectControls() {
    // The window is the context object, so Qt drops both connections when it is destroyed. The
    // lambdas hold this object's address, so it must live as long as signals can arrive.
    QObject::connect(ctx_.Trace, &view::TraceView::ScaleButtonClicked, &ctx_.Window, [this](view::ScaleButton b) {
        switch (b) {
        case view::ScaleButton::HZoomIn: CmdHin_Click(); break;
        case view::ScaleButton::HZoomOut: CmdHout_Click(); break;
        case view::ScaleButton::VZoomIn: CmdVin_Click(); break;
        case view::ScaleButton::VZoomOut: CmdVout_Click(); break;
        case view::ScaleButton::FullView: CmdFullView_Click(); break;
        case view::ScaleButton::ResetOffsets: Cmdrst_Click(); break;
        }
    });
    QObject::connect(ctx_.Trace, &view::TraceView::EventGridMouseUp, &ctx_.Window,
                     [this](view::EventGrid grid, Qt::MouseButton b) {
                         if (grid == view::EventGrid::Table) EventTbl_MouseUp(b);
                         if (grid == view::EventGrid::Zoom) EventZoom_MouseUp(b);
                     });
}

void ViewControls::CmdHin_Click() {
    if (ctx_.Window.isEnabled()) ctx_.Trace->HZoom(1);
}

void ViewControls::CmdHout_Click() {
    if (ctx_.Window.isEnabled()) ctx_.Trace->HZoom(-1);
}

void ViewControls::CmdVin_Click() {
    if (ctx_.Window.isEnabled()) ctx_.Trace->VZoom(1);
}

void ViewControls::CmdVout_Click() {
    if (ctx_.Window.isEnabled()) ctx_.Trace->VZoom(-1);
}

void ViewControls::CmdFullView_Click() {
    if (ctx_.Window.isEnabled()) FullViewCommand();
}

void ViewControls::FullViewCommand() {
    ctx_.Trace->FullView();
    ctx_.Trace->MarkStale(view::Stale::Traces | view::Stale::Overlay);
}

void ViewControls::Cmdrst_Click() {
    // With no trace loaded the button has no effect at all, not even on the focus.
    if (ctx_.Ws.SelState.WaveCount == 0) return;
    // Clears the shift in every display slot, not just the first WaveCount, so a slot filled later
    // starts without an old shift.
    for (int i = 0; i < model::kDisplaySlots; ++i) ctx_.Ws.MeasState[static_cast<std::size_t>(i)].VOffset = 0;
    ctx_.Trace->MarkStale(view::Stale::Traces | view::Stale::Overlay);
    ctx_.Window.setFocus();
}

void ViewControls::EventTbl_MouseUp(Qt::MouseButton button) {
    // Every button except the left opens the popup over the table, the middle one included; the
    // zoom grid answers to the right button alone.
    if (button != Qt::LeftButton) ShowPopupMenu();
}

void ViewControls::EventZoom_MouseUp(Qt::MouseButton button) {
    if (button == Qt::RightButton) ShowPopupMenu();
}

void ViewControls::ShowPopupMenu() {
    // The null test covers the time before AttachPopup has run. A request refused here is dropped,
    // not kept for later.
    if (ctx_.Links.AutomationMenus->MenusHeld() || !popup_) return;
    popup_->PopUp();
}

}  // namespace mainwindow
