// Analysis windows built over a plain context, without the hub that composes
// them: what they ask of the other windows goes through the recorded
// requests, and the flags they keep are the context's.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/core/tests/dialog_ws.h"
#include "dialogs/landmark_editor.h"
#include "dialogs/meas_mode_dialog.h"
#include "dialogs/tests/window_roles.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

class WindowContextTest : public ::testing::Test, private testing_qt::WithApplication {
protected:
    WindowContextTest() { roles.host.Parent = &main; }
    std::unique_ptr<model::Workspace> ws = testing_dialogs::MakeDialogWorkspace();
    ui::WindowLook look;
    QWidget main;
    testing_dialogs::WindowRoles roles;
    platform::MsgBoxScript boxes;
};

// Both ends chosen among three traces: the open difference window closes,
// the open pair choice is unloaded and asked anew for waveforms A and B; no
// pair chosen, the mode stays.
TEST_F(WindowContextTest, ModeDialogAsksThePairChoiceThroughTheRequests) {
    model::SelStateBlock& sel = ws->SelState;
    sel.WaveCount = 3;
    sel.CurWave[0] = -1;
    roles.flags.DiffWaveOpen = 1;
    roles.registry[ui::kDiffWave].ShownFlag = 1;
    roles.flags.SelWaveOpen = 1;
    dialogs::SelectDlg d(*ws, roles.Context(*ws), look, &main);
    d.Form_Load();
    d.OptMode[0]->click();
    d.OptWave[1]->click();
    d.CmdOk->click();
    EXPECT_EQ(roles.requested, QStringList({QStringLiteral("UnloadSelWave"), QStringLiteral("ShowSelWave")}));
    EXPECT_EQ(roles.flags.SelWavePurpose, 1);
    EXPECT_EQ(roles.flags.DiffWaveOpen, 0);
    EXPECT_EQ(roles.registry[ui::kDiffWave].ShownFlag, 0);
    EXPECT_EQ(sel.DispMode[0], model::ModeNormal);
    EXPECT_EQ(d.Answer(), model::DlgCancelled);

    // A pair taken: the mode changes.
    roles.requests.SelWaveAnswer = model::DlgChanged;
    d.CmdOk->click();
    EXPECT_EQ(sel.DispMode[0], model::ModeBothEnds);
    EXPECT_EQ(d.Answer(), model::DlgChanged);
}

// The landmark editor announces a stored table with the count before it,
// and nothing for a refused store or a Cancel.
TEST_F(WindowContextTest, LandmarkEditorAnnouncesOnlyAStoredTable) {
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.EventCount = 2;
    cur.Events[0].EventNo = 1;
    cur.Events[1].EventNo = 2;
    cur.CurEvent = 1;
    {
        dialogs::LMset l(*ws, roles.requests, look, &main);
        l.Param[0]->setText(QStringLiteral("359"));
        l.Param[1]->setText(QStringLiteral("59"));
        l.Param[2]->setText(QStringLiteral("59.995"));
        l.CmdOK->click();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        l.CmdCancel->click();
    }
    EXPECT_TRUE(roles.requested.isEmpty());
    dialogs::LMset l(*ws, roles.requests, look, &main);
    l.Param[10]->setText(QStringLiteral("stored"));
    l.CmdOK->click();
    EXPECT_EQ(cur.LandmarkCount, 1);
    EXPECT_EQ(roles.requested, QStringList({QStringLiteral("LandmarksStored(0)")}));
}

}  // namespace
