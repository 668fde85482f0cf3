// The dispersion views' and the multi-fibre panels, which the program builds
// at their first use, stand as panels built with the window would: in each
// language and window size the load step chose, every control has the
// place, font, text and shown state it would have had.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <memory>

#include "app/running_program.h"
#include "dispersion/dispersion_panels.h"
#include "filesets/file_set_panels.h"
#include "mainwindow/core/instance_lock.h"
#include "print/print_output.h"
#include "reportrun/report_run_wizard.h"
#include "testsupport/qt_app.h"

namespace {

// One line a control of the hosts: name, rectangle, font, text, hidden.
QStringList Controls(const mainwindow::MainForm& form) {
    const mainwindow::DispersionHosts& cd = form.DispersionPanelHosts();
    const mainwindow::MultiFiberHosts& mf = form.MultiFiberPanelHosts();
    QStringList lines;
    for (QWidget* host : {cd.FiberEnd, cd.GraphCommands, cd.FileName, cd.Selectors, cd.Graph, cd.Result, cd.ScaleUnit,
                          cd.Back, mf.LossResult, mf.Results, mf.EventItem}) {
        for (const QWidget* w : host->findChildren<QWidget*>()) {
            QString text;
            if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
            if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
            if (const auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
            const QRect r = w->geometry();
            lines << QStringLiteral("%1 %2,%3 %4x%5 [%6] '%7' hidden=%8 fill=%9")
                         .arg(w->objectName())
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height())
                         .arg(w->font().toString(), text)
                         .arg(w->isHidden())
                         .arg(w->autoFillBackground());
        }
    }
    return lines;
}

TEST(LatePanelsTest, PanelsBuiltAtFirstUseMatchPanelsBuiltWithTheWindow) {
    testing_qt::EnsureApplication();
    for (const char* settings :
         {"Language=EN\nWindowSize=0\n", "Language=JA\nWindowSize=1\n", "Language=EN\nWindowSize=2\n"}) {
        SCOPED_TRACE(settings);
        app::RunningProgram program;
        ASSERT_TRUE(program.WriteSettings(settings));

        QStringList withTheWindow;
        {
            model::Workspace ws;
            mainwindow::MainSettingsState state;
            ui::WindowLook look;
            mainwindow::MainForm form(ws, state, look);
            form.SetInstanceLock(
                std::make_unique<mainwindow::InstanceLock>(program.config.filePath(QStringLiteral("lock2"))));
            form.Context().Links.FileSets = std::make_shared<filesets::FileSetPanels>(ws, state, look, form.Display(),
                                                                                      form.Dialogs(), form.FiberView());
            form.Context().Links.Dispersion = std::make_shared<dispersion::DispersionPanels>(
                ws, state.IniData, form.Display(), form.Dialogs(), form.DispersionLayout(), form.DispersionView(),
                form.Picture());
            form.Initialize();
            withTheWindow = Controls(form);
        }
        ASSERT_GT(withTheWindow.size(), 130);

        program.Start();
        mainwindow::MainForm& form = *program.form;
        EXPECT_TRUE(form.DispersionPanelHosts().Graph->findChildren<QWidget*>().isEmpty()) << "not built at start-up";
        EXPECT_TRUE(form.MultiFiberPanelHosts().LossResult->findChildren<QWidget*>().isEmpty())
            << "not built at start-up";
        form.Late().BuildLatePanels();
        EXPECT_EQ(Controls(form), withTheWindow);
        program.Stop();
    }
}

}  // namespace

// The program's start makes no table of print rows: its print and report
// engines make theirs when they first print.
TEST(LatePanelsTest, StartUpMakesNoPrintRows) {
    testing_qt::EnsureApplication();
    app::RunningProgram program;
    program.Start();
    EXPECT_FALSE(program.parts->Output->Engine.PrintRow.Made());
    auto* wizard = dynamic_cast<reportrun::ReportRunWizard*>(program.parts->Report.get());
    ASSERT_NE(wizard, nullptr);
    EXPECT_FALSE(wizard->Engine.PrintRow.Made());
    program.Stop();
}
