// The main window's surroundings for a test, and a fixture that builds and
// loads the window before each test and can add searched synthetic traces.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "libs/analysis/analysis.h"
#include "libs/tracestore/tracestore.h"
#include "dispersion/dispersion_panels.h"
#include "filesets/file_set_panels.h"
#include "mainwindow/core/instance_lock.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/form_shell.h"
#include "mainwindow/main_form.h"
#include "testsupport/qt_app.h"
#include "testsupport/synthetic_trace.h"

namespace testing_mainwindow {

// Gives a main window the subsystems' panel links as the program does
// (app/main_entry.cpp), over a shell of that window.
inline void InstallPanelLinks(mainwindow::MainForm& form, mainwindow::Shell& shell) {
    form.Links.FileSets = std::make_shared<filesets::FileSetPanels>(form.Ws, form.Settings, shell);
    form.Links.Dispersion = std::make_shared<dispersion::DispersionPanels>(form.Ws, shell);
}

// A private temporary folder that holds the configuration folder and the
// instance lock, and the state a main window is built on; the test makes the
// window (Make). Afterwards the window is closed, the data library's slot
// table (which points into this workspace) is emptied and the configuration
// variable is given back.
class MainFormEnv : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
    }
    void TearDown() override {
        form.reset();
        tracestore::d_ini_commem();
        qputenv("XDG_CONFIG_HOME", saved);
    }

    // Where the configuration folder lies: the temporary folder itself.
    virtual QString ConfigHome() const { return dir.path(); }

    // A main window with its own instance lock and the subsystems' panel
    // links, not yet loaded.
    mainwindow::MainForm& Make() {
        form = std::make_unique<mainwindow::MainForm>(ws, st, look);
        form->Instance = std::make_unique<mainwindow::InstanceLock>(dir.filePath(QStringLiteral("lock")));
        shell = std::make_unique<mainwindow::FormShell>(*form);
        InstallPanelLinks(*form, *shell);
        return *form;
    }

    QTemporaryDir dir;
    QByteArray saved;
    model::Workspace ws;
    mainwindow::MainSettingsState st;
    ui::WindowLook look;
    std::unique_ptr<mainwindow::FormShell> shell;
    std::unique_ptr<mainwindow::MainForm> form;
};

// The main window made and loaded before each test.
class MainFormFixture : public MainFormEnv {
protected:
    void SetUp() override {
        MainFormEnv::SetUp();
        if (HasFatalFailure()) return;
        Make().Initialize();
        Started();
    }

    // What a fixture adds once the window is loaded.
    virtual void Started() {}

    // A synthetic trace in slot `slot`, shown, named traceN.sor and searched
    // as an opened file is, and counted as loaded.
    void AddSearchedTrace(int slot, const testsupport::SynthSpec& spec) {
        model::TraceSlot& t = ws.Wave(slot);
        testsupport::BuildSyntheticTrace(spec, t);
        t.Rec.DispOn = 1;
        t.Rec.FileKind = 2;
        model::StrToByte(QStringLiteral("trace%1.sor").arg(slot), t.Rec.FileName);
        analysis::a_SearchRecallIni({1, static_cast<std::int16_t>(slot)});
        analysis::a_ReSearchExec(slot, {1, static_cast<std::int16_t>(slot)});
        ws.MeasState[static_cast<std::size_t>(slot)].Loaded = -1;
        ++ws.SelState.WaveCount;
    }
};

}  // namespace testing_mainwindow
