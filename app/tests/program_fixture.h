// The assembled program for window tests: a settings folder of the case's
// own (cases run side by side and each writes its settings file), the
// instance lock in it, and the main window started and stopped as a user
// would: Start after Stop reads what Stop wrote.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "app/assembly.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/instance_lock.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "model/workspace.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"
#include "ui/window_look.h"

namespace testing_app {

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        testing_qt::EnsureApplication();
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        Start();
    }
    ~ProgramTest() override {
        Stop();
        qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    void Start() {
        tracestore::d_ini_commem();
        ws = std::make_unique<model::Workspace>();
        settings = std::make_unique<mainwindow::MainSettingsState>();
        parts = std::make_unique<app::Subsystems>();
        form = app::MakeMainWindow(*ws, *settings, look, *parts);
        form->Instance = std::make_unique<mainwindow::InstanceLock>(config.filePath(QStringLiteral("lock")));
        form->Initialize();
        form->TitleFlag = 1;  // no splash
        form->show();
    }
    void Stop() {
        form.reset();
        parts.reset();
        settings.reset();
        ws.reset();
        tracestore::d_ini_commem();
    }
    // A trace of samples/ opened into a slot.
    void Open(const char* name, int slot) {
        const QString path = QString::fromStdString((testsupport::SamplesDir() / name).string());
        ASSERT_EQ(form->FileOpen(path, slot), 0) << name;
    }
    void OpenSample() { Open("sid5432__M200_Sample_005_S13.sor", 0); }

    QTemporaryDir config;
    ui::WindowLook look;
    std::unique_ptr<model::Workspace> ws;
    std::unique_ptr<mainwindow::MainSettingsState> settings;
    std::unique_ptr<app::Subsystems> parts;
    std::unique_ptr<mainwindow::MainForm> form;

private:
    QByteArray savedConfig_;
};

}  // namespace testing_app
