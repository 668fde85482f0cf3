// The program's start: the shared state, the main window, and Main, which
// shows the main window; the main window's load step brings the program up.
#pragma once

#include <memory>

class QApplication;

#include "model/workspace.h"
#include "app/assembly.h"
#include "ui/window_look.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"

namespace mainwindow {

struct Application {
    model::Workspace Ws;
    MainSettingsState Settings;
    ui::WindowLook Look;
    // The subsystems; they outlive the window they are attached to.
    app::Subsystems Parts;
    std::unique_ptr<MainForm> Form;
};

// What the program sets on its application object before anything else: its
// name, the beep, the help key, the option buttons' arrows and fixed window
// sizes that follow a screen change.
void PrepareApplication(QApplication& app);

// Creates the main window, gives it the subsystems' links, runs its
// initialisation and shows it; the automation interface is served once the
// window has been painted.
void Main(Application& program);

}  // namespace mainwindow
