// The assembled program: the main window gets every link, the links of the
// subsystems that exist are theirs, and every menu routine resolves.
#include <gtest/gtest.h>

#include "app/assembly.h"
#include "dialogs/analysis_dialogs.h"
#include "dispersion/dispersion_panels.h"
#include "filesets/file_set_panels.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "model/workspace.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

TEST(Assembly, EveryLinkIsSetAndTheSubsystemsAreTheirOwn) {
    testing_qt::EnsureApplication();
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    ui::WindowLook look;
    app::Subsystems parts;
    std::unique_ptr<mainwindow::MainForm> form = app::MakeMainWindow(ws, settings, look, parts);

    const mainwindow::MainLinks& links = form->Context().Links;
    EXPECT_TRUE(links.FileSets);
    EXPECT_TRUE(links.AnalysisDialogs);
    EXPECT_TRUE(links.Dispersion);
    EXPECT_TRUE(links.Output);
    EXPECT_TRUE(links.Batch);
    EXPECT_TRUE(links.Report);
    EXPECT_TRUE(links.Automation);
    EXPECT_TRUE(links.Complete());
    EXPECT_EQ(links.AnalysisDialogs.get(), parts.AnalysisDialogs.get());
    EXPECT_EQ(static_cast<void*>(links.FileSets.get()), static_cast<void*>(parts.FileSets.get()));
    EXPECT_EQ(static_cast<void*>(links.Dispersion.get()), static_cast<void*>(parts.Dispersion.get()));

    // Every routine the menu table names is registered.
    for (const mainwindow::MenuItemRow& row : mainwindow::kMenuTable) {
        if (row.Routine.empty()) continue;
        const QString name = QString::fromLatin1(row.Routine.data(), static_cast<qsizetype>(row.Routine.size()));
        EXPECT_TRUE(form->Menus().HasMenuRoutine(name)) << name.toStdString();
    }
}

}  // namespace
