// The pointer on the main window: the mouse on the waveform picture, the
// position bars' thumbs and the spin buttons, the trace tabs, the manual
// result tabs and the clickable labels.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

#include "mainwindow/controller_roles.h"

namespace mainwindow {

struct WindowParts;
class WindowDisplay;

// Drives the window's pointer controls: it connects them once (the window
// builds them first) and runs their handlers on the window's parts (trace, markers,
// view); the measurement and the menus' dialogs through their roles. It keeps the state only these handlers share: a
// drag's pending measurement, the grab point of a position bar's thumb and the result tab's correction guard.
class PointerController : public PointerCommands {
public:
    PointerController(WindowParts& parts, WindowDisplay& window, MeasurementCommands& meas, MenuCommands& menus);

    // The waveform picture's mouse, and the marker selection it shares with
    // the marker-position labels. Buttons and modifiers as Qt reports them.
    void Wave_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Wave_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void Wave_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Wave_LostFocus();
    void FrmGraph_MouseMove() override;
    void SelectMarker(int index, int count);
    // The marker-move question (OK and Cancel) between the topmost steps;
    // true for OK.
    bool AskPosition(const QString& text) override;
    // The position bars' thumbs (pixels relative to the thumb) and the spins.
    void HBarMove_MouseDown(int x);
    void HBarMove_MouseMove(int x);
    void HBarMove_MouseUp();
    void VBarMove_MouseDown(int y);
    void VBarMove_MouseMove(int y);
    void VBarMove_MouseUp();
    void HSpin_Step(int direction);  // -1 decrement, +1 increment
    void VSpinA_Step(int direction);
    void VSpinOff_Step(int direction);
    void MarkerMove_Step(int index, int direction);
    void FiberEndMarkerDown(int index);
    void FiberEndMarkerUp(int index);
    // Trace tabs and the manual result tabs.
    void SSTabWave_MouseDown(int index, Qt::MouseButton button);
    void TabManualResult_Click();
    // A click (double: false) or double click (true) on a label that opens a
    // dialog, obeying the settings' ShortCutAction.
    bool ShortCutMatches(bool doubleClick) const override;
    // Connects the waveform, bars, spins, tabs and labels; run once by the
    // window's construction, after it built them.
    void ConnectPointerControls();
    // Enters the trace tab popup's Disable in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    // -1 while a marker drag has moved a marker and the measurement has not
    // run since; it runs when the pointer rests or the button is released.
    std::int16_t MustMeas = 0;

private:
    WindowParts& parts_;
    WindowDisplay& window_;
    MeasurementCommands& meas_;
    MenuCommands& menus_;
    // Where the left button grabbed a position bar's thumb (pixels).
    double BarGrabPos = 0.0;
    // Guards the result-tab correction against switching back and forth.
    bool TabCorrecting = false;
};

}  // namespace mainwindow
