// The measurement commands of the main window's menus.
#pragma once

#include "mainwindow/topic_roles.h"

namespace mainwindow {

struct WindowContext;
class TraceDisplay;
class PanelRefreshes;
class FloatingRefreshes;

// The measurement commands the menus, the result tabs and the labels run:
// LSA/2PA, entering the splice and return loss or the loss and total return
// loss measurement, a typed marker position, the vertical adjustment and the
// measurement parameters. Each measures again through the window's display.
class MeasurementMenuCommands : public MeasurementDialogCommands {
public:
    MeasurementMenuCommands(WindowContext& context, TraceDisplay& display, PanelRefreshes& panels,
                            FloatingRefreshes& floating)
        : ctx_(context), display_(display), panels_(panels), floating_(floating) {}

    void ToggleLsa2Pa() override;
    void Menu_SpliceReturnLoss() override;
    void Menu_LossTORL() override;
    void Menu_MarkerPosition();
    void Menu_VerticalAdjust();
    void Menu_MeasParameter() override;
    // Enters the routines above in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

private:
    // The marker measurement entered: the state, its analysis and caption.
    void FinishMarkerEntry();

    WindowContext& ctx_;
    TraceDisplay& display_;
    PanelRefreshes& panels_;
    FloatingRefreshes& floating_;
};

}  // namespace mainwindow
