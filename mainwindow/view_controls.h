// The view controls of the main window.
#pragma once

#include <Qt>

#include "mainwindow/controller_roles.h"

namespace mainwindow {

struct WindowContext;

// The zoom, full-view and "RST" buttons of the scale frame, and the popup
// menus at the mouse: the event popup (also the right button over the event
// grids) and the waveform's popup, opened through the menu items' switches.
class ViewControls : public ViewCommands {
public:
    ViewControls(WindowContext& context, MenuItemSwitches& items) : ctx_(context), items_(items) {}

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
    // Neither opens while the automation holds the menus.
    void ShowPopupMenu() override;
    void ShowWavePopupMenu() override;
    // Connects the buttons and the grids' mouse above; run once by the
    // window's construction.
    void ConnectControls();

private:
    WindowContext& ctx_;
    MenuItemSwitches& items_;
};

}  // namespace mainwindow
