// The view controls of the main window.
#pragma once

#include <Qt>
#include <memory>

#include "mainwindow/topic_roles.h"

namespace mainwindow {

struct WindowContext;

// The zoom, full-view and "RST" buttons of the scale frame, and the event
// popup it holds, at the mouse (the right button over the event grids; the
// result labels and the subsystems ask for it).
class ViewControls : public ViewCommands {
public:
    explicit ViewControls(WindowContext& context) : ctx_(context) {}
    // The event popup, once the menus are built; none shows before.
    void AttachPopup(std::unique_ptr<PopupMenu> popup) { popup_ = std::move(popup); }

    // The scale buttons act only while the window takes input.
    void CmdHin_Click();
    void CmdHout_Click();
    void CmdVin_Click();
    void CmdVout_Click();
    void CmdFullView_Click();
    void FullViewCommand() override;
    // Every trace's vertical shift back to 0.
    void Cmdrst_Click();
    void EventTbl_MouseUp(Qt::MouseButton button);
    void EventZoom_MouseUp(Qt::MouseButton button);
    // Not while the automation holds the menus.
    void ShowPopupMenu() override;
    // Connects the buttons and the grids' mouse above; run once by the
    // window's construction.
    void ConnectControls();
    // Enters Full View's routine in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

private:
    WindowContext& ctx_;
    std::unique_ptr<PopupMenu> popup_;
};

}  // namespace mainwindow
