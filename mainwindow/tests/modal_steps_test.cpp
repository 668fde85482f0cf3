// A modal dialog's answer as RunDialog gives it: the link's returned value,
// or, for a command that still reads it there, the selection block.
#include <gtest/gtest.h>

#include <QMainWindow>

#include "mainwindow/core/settings.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "model/workspace.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

class RunDialogTest : public ::testing::Test, private testing_qt::WithApplication {
protected:
    QMainWindow window;
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    ui::WindowLook look;
    mainwindow::WindowContext ctx{window, ws, settings, look, mainwindow::MainLinks()};
};

TEST_F(RunDialogTest, ReturnsTheLinksAnswerAndLeavesTheWorkspaceAlone) {
    ws.SelState.DlgReturnVal = 7;
    const struct { model::DlgResult answer; } cases[] = {{model::DlgChanged}, {model::DlgCancelled}};
    for (const auto& c : cases) {
        EXPECT_EQ(mainwindow::RunDialog(ctx, [&] { return c.answer; }), c.answer);
        EXPECT_EQ(ws.SelState.DlgReturnVal, 7);
    }
    // The display conditions answer their change mask.
    EXPECT_EQ(mainwindow::RunDialog(ctx, [] { return std::int16_t{9}; }), 9);
    // A link that is not there answers Cancel.
    mainwindow::MainLinks none;
    EXPECT_EQ(mainwindow::RunDialog(ctx, [&] { return none.AnalysisDialogs->TitleDlg(); }), model::DlgCancelled);
    EXPECT_EQ(mainwindow::RunDialog(ctx, [&] { return none.AnalysisDialogs->DispDlg(); }), 0);
}

}  // namespace
