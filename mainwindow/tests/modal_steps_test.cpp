// A modal dialog's answer as RunDialog gives it: the link's returned value.
#include <gtest/gtest.h>

#include "mainwindow/modal_steps.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "model/workspace.h"

namespace {

class RunDialogTest : public testing_mainwindow::WindowContextTest {};

TEST_F(RunDialogTest, ReturnsTheLinksAnswerAndLeavesTheWorkspaceAlone) {
    const model::SelStateBlock before = ws.SelState;
    const struct { model::DlgResult answer; } cases[] = {{model::DlgChanged}, {model::DlgCancelled}};
    for (const auto& c : cases) {
        EXPECT_EQ(mainwindow::RunDialog(ctx, [&] { return c.answer; }), c.answer);
        EXPECT_EQ(ws.SelState, before);
    }
    // The display conditions answer their change mask.
    EXPECT_EQ(mainwindow::RunDialog(ctx, [] { return std::int16_t{9}; }), 9);
    // A link that is not there answers Cancel.
    mainwindow::MainLinks none;
    EXPECT_EQ(mainwindow::RunDialog(ctx, [&] { return none.AnalysisDialogs->TitleDlg(); }), model::DlgCancelled);
    EXPECT_EQ(mainwindow::RunDialog(ctx, [&] { return none.AnalysisDialogs->DispDlg(); }), 0);
}

}  // namespace
