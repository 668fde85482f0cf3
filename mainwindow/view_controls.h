// The view controls of the main window.
#pragma once

#include <Qt>

#include "mainwindow/topic_roles.h"

namespace mainwindow {

struct WindowContext;

// The zoom, full-view and "RST" buttons of the scale frame, and the popup
// menus at the mouse: the event popup (also the right button over the event
// grids) and the waveform's popup, opened through the menu items' switches.
class ViewControls : public ViewCommands {
public:
    ViewControls(WindowContext& context, MenuSwitches& menus) : ctx_(context), menus_(menus) {}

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
    // The waveform's popup: "Position" answers DlgPopupPosition, "Fiber
    // End" DlgPopupFiberEnd, any other item or none DlgChanged; held by the
    // automation, DlgPopupNone.
    model::DlgResult ShowWavePopupMenu() override;
    // Connects the buttons and the grids' mouse above; run once by the
    // window's construction.
    void ConnectControls();
    // Enters Full View's routine in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

private:
    WindowContext& ctx_;
    MenuSwitches& menus_;
};

// What the waveform's popup answers for the item chosen (-1: none).
model::DlgResult WavePopupAnswer(int index);

}  // namespace mainwindow
