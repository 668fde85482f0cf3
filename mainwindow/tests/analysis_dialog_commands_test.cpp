// The main window's commands over the real analysis dialogs, on a public
// trace: the dialog is answered by script as a user would, then the command
// redraws what changed.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/modal_dialogs.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"

namespace {

class DialogCommandsTest : public testing_mainwindow::MainFormFixture {
protected:
    void Started() override {
        real = testing_mainwindow::MakeAnalysisDialogs(*form, noFibers);
        links->OnDispDlg = [this] { real->DispDlg(); };
        links->OnShowMeasDlg = [this] { real->ShowMeasDlg(); };
        links->OnShowMarkerDlg = [this] { real->ShowMarkerDlg(); };
        links->OnShiftDlg = [this] { real->ShiftDlg(); };
        const QString sample = testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor");
        ASSERT_EQ(form->FileOpen(QDir(sample).canonicalPath(), 0), 0);
        form->WaveDisplay();
    }
    platform::FlexGrid& Table() { return *form->Parts().Trace->Grids->EventTbl; }
    // Answers the next dialog: `user` gets it, then its OK button is pressed.
    void Answer(const std::function<void(QDialog&)>& user) {
        script.reset();  // the scripts stack: the old one goes first
        script = std::make_unique<dialogs::ModalDialogScript>([user](QDialog& d) {
            user(d);
            QPushButton* ok = d.findChild<QPushButton*>(QStringLiteral("CmdOk"));
            if (!ok) ok = d.findChild<QPushButton*>(QStringLiteral("CmdOK"));
            ASSERT_NE(ok, nullptr);
            ok->click();
        });
    }
    static void SetText(QDialog& d, const char* box, const char* text) {
        QLineEdit* e = d.findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(e, nullptr) << box;
        e->setText(QString::fromLatin1(text));
    }

    std::shared_ptr<dialogs::AnalysisDialogs> real;
    std::unique_ptr<dialogs::ModalDialogScript> script;
    platform::MsgBoxScript boxes;
};

TEST_F(DialogCommandsTest, UnitChangeReformatsTheEventTableAndTheEventWindow) {
    ASSERT_GE(Table().Rows(), 5);
    EXPECT_EQ(Table().TextMatrix(0, 1), QStringLiteral("Position(km)"));
    EXPECT_NEAR(Table().TextMatrix(2, 1).toDouble(), 0.3953, 0.0001);
    int refreshed = -1;
    QObject::connect(form.get(), &mainwindow::MainForm::EventWinRefresh, [&](int k) { refreshed = k; });

    Answer([](QDialog& d) { d.findChild<QRadioButton*>(QStringLiteral("OptUnit(1)"))->click(); });
    form->Menus().Menu_DispCondition();
    EXPECT_EQ(ws.Units.UnitText, QStringLiteral("m"));
    EXPECT_EQ(Table().TextMatrix(0, 1), QStringLiteral("Position(m)"));
    EXPECT_NEAR(Table().TextMatrix(2, 1).toDouble(), 395.3, 0.06);
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(form->Parts().State.DispChangeMask(), 0) << "the command clears what the dialog set";
    EXPECT_EQ(form->Parts().Trace->NowPos->text(), QStringLiteral("Out of Range"));
}

TEST_F(DialogCommandsTest, NewIndexMovesTheEventDistances) {
    const std::int32_t oldIor = ws.CurWaveRec().IOR;
    const double before = Table().TextMatrix(4, 1).toDouble();
    // The trace's stored return-loss threshold lies outside 20 to 60 dB: it
    // is shown at 60 dB, so a new index alone is accepted.
    Answer([](QDialog& d) { SetText(d, "IORText", "1.6"); });
    form->Meas().Menu_MeasParameter();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ws.CurWaveRec().IOR, 1600000);
    EXPECT_EQ(ws.WaveRec(0).IOR, 1600000);
    EXPECT_NEAR(Table().TextMatrix(4, 1).toDouble(), before * oldIor / 1600000.0, 0.0002);
}

TEST_F(DialogCommandsTest, MarkerPositionAndShiftMoveTheMarkerAndTheView) {
    form->Meas().Menu_SpliceReturnLoss();
    ws.CurWaveRec().CurMarker = 0;
    Answer([](QDialog& d) { SetText(d, "MarkText", "2.5"); });
    form->Meas().Menu_MarkerPosition();
    EXPECT_NEAR(model::PosToDist(ws, 2, ws.CurWaveRec().Markers[0]), 2.5, 0.01);

    const view::ScaleStateBlock& s = form->Parts().Trace->View.Scales.ScaleState;
    form->Meas().CmdHin_Click();  // zoomed in, the view can be shifted
    ASSERT_NE(s.MinDistStart, s.MaxDistStart);
    Answer([](QDialog& d) { SetText(d, "HoriShift", "1"); });
    form->Menus().Menu_Shift();
    EXPECT_EQ(ws.SelState.DlgReturnVal, model::DlgChanged);
    EXPECT_NEAR(model::PosToDist(ws, 2, ws.CurWaveRec().ViewStart), 1.0, 0.01);
    EXPECT_EQ(s.DispLeft, ws.CurWaveRec().ViewStart);
}

}  // namespace
