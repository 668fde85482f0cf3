// The main window's surroundings for a test, and a fixture that builds and
// loads the window before each test and can add searched synthetic traces.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include "mainwindow/link_menu_routines.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tests/scripted_links.h"
#include "mainwindow/tests/trace_file_scripts.h"
#include "dialogs/analysis_dialogs.h"
#include "platform/widgets/popup_menu.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"
#include "mainwindow/tests/measurement_samples.h"
#include "testsupport/synthetic_trace.h"
#include "testsupport/trace_view_probe.h"

namespace testing_mainwindow {

// Gives a main window the subsystems' panel links and the menus' link
// routines as the program does (app/assembly.cpp).
inline void InstallPanelLinks(mainwindow::MainForm& form) {
    form.Context().Links.FileSets =
        std::make_shared<filesets::FileSetPanels>(form.Context().Ws, form.Context().Settings, form.Context().Look,
                                                  form.Display(), form.Dialogs(), form.FiberView());
    form.Context().Links.Dispersion = std::make_shared<dispersion::DispersionPanels>(
        form.Context().Ws, form.Context().Settings.IniData, form.Display(), form.Dialogs(), form.DispersionLayout(),
        form.DispersionView(), form.Picture());
    mainwindow::RegisterLinkRoutines(form.Menus(), form.Context());
}

// The analysis dialogs' fibre store where no file set is there: nothing kept.
struct NoFiberStore : dialogs::FiberStore {
    void StoreFiberData(int) override {}
};

// The real analysis dialogs over a main window, as the program makes them.
inline std::shared_ptr<dialogs::AnalysisDialogs> MakeAnalysisDialogs(mainwindow::MainForm& form,
                                                                     dialogs::FiberStore& fibers) {
    return std::make_shared<dialogs::AnalysisDialogs>(form.Context().Ws, form.Context().Settings, form.Context().Look,
                                                      form.Context().Trace->Windows(), form.Context().FloatWins, fibers,
                                                      form.Dialogs(), form.Display(), form.Floating(), form.Analysis());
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

    // A main window with its own instance lock, not yet loaded. Its links
    // are the scripted stand-ins (links), which hand the event-type dialog
    // and the subsystems' panels to the real ones.
    mainwindow::MainForm& Make() {
        mainwindow::MainLinks ml;
        links->InstallInto(ml, links);
        form = std::make_unique<mainwindow::MainForm>(ws, st, look, ml);
        mainwindow::RegisterLinkRoutines(form->Menus(), form->Context());
        links->EventTypeDialog = MakeAnalysisDialogs(*form, noFibers);
        form->SetInstanceLock(std::make_unique<mainwindow::InstanceLock>(dir.filePath(QStringLiteral("lock"))));
        links->FileSetPanels = std::make_shared<filesets::FileSetPanels>(ws, st, look, form->Display(), form->Dialogs(),
                                                                         form->FiberView());
        links->DispersionPanels = std::make_shared<dispersion::DispersionPanels>(
            ws, st.IniData, form->Display(), form->Dialogs(), form->DispersionLayout(), form->DispersionView(),
            form->Picture());
        return *form;
    }

    // The settings file of a window yet to start: the window size (0 Small,
    // 1 Medium, 2 Large) and the language ("EN", "JA").
    void WriteSizeAndLanguage(int size, const char* lang) {
        const QString ini = dir.filePath(QStringLiteral("QL518300C/QL518300C.INI"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Settings]\nWindowSize=%1\nLanguage=%2\n").arg(size).arg(QLatin1String(lang)).toUtf8());
    }

    QTemporaryDir dir;
    QByteArray saved;
    model::Workspace ws;
    mainwindow::MainSettingsState st;
    ui::WindowLook look;
    NoFiberStore noFibers;
    std::shared_ptr<ScriptedLinks> links = std::make_shared<ScriptedLinks>();
    std::unique_ptr<mainwindow::MainForm> form;
    // Popup menus are not shown: the test's handler, when set, gets them.
    std::function<void(QMenu*)> OnPopupMenu;
    platform::PopupMenuScript popupScript{[this](QMenu* m) {
        if (OnPopupMenu) OnPopupMenu(m);
    }};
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

    void AddSearchedTrace(int slot, const testsupport::SynthSpec& spec) {
        testing_mainwindow::AddSearchedTrace(ws, slot, spec);
    }
};

}  // namespace testing_mainwindow
