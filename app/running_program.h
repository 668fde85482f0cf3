// The assembled program started as a user starts it, in a settings folder of
// its own (the window tests run cases side by side and each writes its
// settings file; the picture tools must not touch the user's): the instance
// lock in that folder, no splash. Start after Stop reads what Stop wrote.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

#include "app/assembly.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "model/workspace.h"
#include "ui/window_look.h"

namespace app {

class RunningProgram {
public:
    // Points the settings folder and the runtime folder (where report work
    // folders are made and cleaned up) at its own.
    RunningProgram();
    ~RunningProgram();  // stops and points them back

    // Writes the settings file with these lines of its [Settings] section
    // (before Start); false when it cannot be written.
    bool WriteSettings(const QByteArray& lines);
    void Start();
    void Stop();

    QTemporaryDir config;
    ui::WindowLook look;
    std::unique_ptr<model::Workspace> ws;
    std::unique_ptr<mainwindow::MainSettingsState> settings;
    std::unique_ptr<Subsystems> parts;
    std::unique_ptr<mainwindow::MainForm> form;

private:
    QByteArray savedConfig_;
    QByteArray savedRuntime_;
    bool hadRuntime_ = false;
};

}  // namespace app
