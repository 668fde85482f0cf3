// The difference window, the pair choice and the measurement mode dialog in
// the assembled program, over the project's both-ends pair and a third
// public trace: the window follows the main window's cursor and closes with
// a trace of its pair; with three traces the pair is chosen first; the mode
// dialog switches to both ends through the pair choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/assembly.h"
#include "dialogs/analysis_dialogs.h"
#include "dialogs/diff_wave.h"
#include "dialogs/trace_pair_choice.h"
#include "dialogs/meas_mode_dialog.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/instance_lock.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "model/workspace.h"
#include "platform/widgets/msg_box.h"
#include "app/tests/program_fixture.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"
#include "ui/window_look.h"
#include "testsupport/trace_view_probe.h"

namespace {

class DifferenceWindowTest : public testing_app::ProgramTest {
protected:
    dialogs::DiffWave* Window() {
        return qobject_cast<dialogs::DiffWave*>(form->Context().FloatWins[ui::kDiffWave].Window.data());
    }
    // Pixels of the difference trace's colour in the window's picture.
    int TracePixels() const {
        const QImage& img = view::Probe(*form->Context().Trace).View().DiffWave.Image;
        const QRgb trace = 0xFF00FFFF;  // PicColor(1)
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == trace;
        return n;
    }
};

TEST_F(DifferenceWindowTest, TwoTracesOpenTheWindowWhichFollowsTheCursorAndClosesWithThePair) {
    Open("ql__pair_A_to_B_1550.sor", 0);
    Open("mooslerTxx__EXFO_FTB7400_1550_U.SOR", 1);
    ASSERT_EQ(ws->SelState.DiffWaveNo1, 0);
    form->FloatingCmds().Menu_DiffWave();
    dialogs::DiffWave* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(parts->AnalysisDialogs->Flags.DiffWaveOpen, 1);
    EXPECT_GT(TracePixels(), 20);
    const model::TraceRecord& cur = ws->CurWaveRec();
    ASSERT_GE(cur.CurEvent, 1);
    EXPECT_EQ(w->Cursor.Pos, cur.Events[cur.CurEvent - 1].Position[0]);
    const std::int32_t before = w->Cursor.Pos;

    // The next event of the main window moves the window's cursor along.
    form->EventTable().Menu_NextEventMarker();
    QCoreApplication::processEvents();  // the queued redraw
    EXPECT_EQ(w->Cursor.Pos, cur.Events[cur.CurEvent - 1].Position[0]);
    EXPECT_NE(w->Cursor.Pos, before);
    EXPECT_EQ(parts->AnalysisDialogs->Flags.DiffWaveRedraw, 1);

    platform::MsgBoxScript script;
    script.Answer(platform::MsgOK);
    form->Closing().CloseWave(1);
    EXPECT_EQ(parts->AnalysisDialogs->Flags.DiffWaveOpen, 0);
    EXPECT_EQ(form->Context().FloatWins[ui::kDiffWave].ShownFlag, 0);
}

TEST_F(DifferenceWindowTest, ThreeTracesAskForThePairAndTheModeDialogCombinesTheChosenOne) {
    Open("ql__pair_A_to_B_1550.sor", 0);
    Open("mooslerTxx__EXFO_FTB7400_1550_U.SOR", 1);
    Open("ql__pair_B_to_A_1550.sor", 2);
    form->FloatingCmds().Menu_DiffWave();
    auto* pick = qobject_cast<dialogs::SelWave*>(parts->AnalysisDialogs->SelWave.data());
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->isVisible());
    EXPECT_FALSE(pick->isModal());
    EXPECT_EQ(parts->AnalysisDialogs->Flags.SelWaveOpen, 1);
    pick->ChkWave[0]->click();
    pick->ChkWave[1]->click();
    pick->CmdOk->click();
    ASSERT_NE(Window(), nullptr);
    EXPECT_GT(TracePixels(), 20);
    pick->ChkWave[2]->click();  // the pair 1, 2 at once
    EXPECT_EQ(ws->SelState.DiffWaveNo1, 1);
    EXPECT_EQ(ws->SelState.DiffWaveNo2, 2);

    // Measurement Mode > Both Ends Trace: the pair choice and the difference
    // window close, the pair is chosen (A first) and combined.
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* mode = qobject_cast<dialogs::SelectDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(mode, nullptr);
        mode->OptWave[1]->click();
        QTimer::singleShot(0, [&] {
            auto* both = qobject_cast<dialogs::SelWave*>(QApplication::activeModalWidget());
            ASSERT_NE(both, nullptr);
            asked = true;
            EXPECT_EQ(parts->AnalysisDialogs->Flags.DiffWaveOpen, 0);
            both->ChkWave[2]->click();
            both->ChkWave[0]->click();
            both->CmdOk->click();
        });
        mode->CmdOk->click();
    });
    form->ModeSwitch().Menu_MeasMode();
    EXPECT_TRUE(asked);
    EXPECT_EQ(ws->SelState.DispMode[0], model::ModeBothEnds);
    EXPECT_EQ(ws->SelState.WaveNoA, 2);
    EXPECT_EQ(ws->SelState.WaveNoB, 0);
    EXPECT_EQ(parts->AnalysisDialogs->Flags.SelWaveOpen, 0);
    EXPECT_GT(ws->BothWaveRec().PointCount, 1000);
}

}  // namespace
