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
#include "libs/analysis/analysis.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "model/units.h"
#include "slots/slot_ops.h"
#include "model/workspace.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"

namespace {

class DialogCommandsTest : public testing_mainwindow::MainFormFixture {
protected:
    void Started() override {
        real = testing_mainwindow::MakeAnalysisDialogs(*form, noFibers);
        links->OnDispDlg = [this] { return real->DispDlg(); };
        links->OnShowMeasDlg = [this] { return real->ShowMeasDlg(); };
        links->OnShowMarkerDlg = [this] { return real->ShowMarkerDlg(); };
        links->OnShiftDlg = [this] { return real->ShiftDlg(); };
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
    form->DialogCmds().Menu_DispCondition();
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
    form->MeasCommands().Menu_MeasParameter();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ws.CurWaveRec().IOR, 1600000);
    EXPECT_EQ(ws.WaveRec(0).IOR, 1600000);
    EXPECT_NEAR(Table().TextMatrix(4, 1).toDouble(), before * oldIor / 1600000.0, 0.0002);
}

// Thresholds a trace leaves unset (0) show as the search's defaults; OK with
// only a new index keeps them unset, and the search finds the events it
// found before: on two public traces and on a fibre with a 1.5 dB splice at
// 4 km and a reflection at 6 km (a fibre-end threshold stored at 1 dB would
// end the fibre at the splice).
TEST_F(DialogCommandsTest, UnsetThresholdsStayAsTheyWereAfterANewIndex) {
    testsupport::SynthSpec fibre;
    fibre.events = {{4.0, 1.5, 0.0}, {6.0, 0.3, -45.0}};
    struct Case {
        const char* sample;  // nullptr: the synthetic fibre
        int slot;
    } cases[] = {{"sid5432__demo_ab.sor", 1}, {"fabry44__F1_TT07_FO_004_1310_OE.sor", 2}, {nullptr, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample ? c.sample : "synthetic");
        if (c.sample) {
            ASSERT_EQ(form->FileOpen(QDir(testing_mainwindow::SamplePath(c.sample)).canonicalPath(), c.slot), 0);
        } else {
            AddSearchedTrace(c.slot, fibre);
            model::TraceRecord& r = ws.WaveRec(c.slot);
            r.SpliceThreshold = r.ReflThreshold = r.EndThreshold = 0;
            const std::int16_t n = static_cast<std::int16_t>(c.slot);
            analysis::a_SearchRecallIni({1, n});
            analysis::a_ReSearchExec(c.slot, {1, n});
        }
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(c.slot);
        ws.SelState.MeasStateNo = static_cast<std::int16_t>(c.slot);
        model::LoadCurrentTrace(ws, c.slot);
        form->WaveDisplay();
        const model::TraceRecord before = ws.CurWaveRec();
        ASSERT_TRUE(before.SpliceThreshold == 0 || before.ReflThreshold == 0 || before.EndThreshold == 0);
        ASSERT_GE(before.EventCount, 2);
        Answer([&](QDialog& d) {
            const std::pair<const char*, std::pair<std::int32_t, const char*>> unsetBoxes[] = {
                {"SlossText", {before.SpliceThreshold, "0.20"}},
                {"RlossText", {before.ReflThreshold, "55"}},
                {"FiberText", {before.EndThreshold, "3"}},
            };
            for (const auto& [box, unset] : unsetBoxes)
                if (unset.first == 0)
                    EXPECT_EQ(d.findChild<QLineEdit*>(QString::fromLatin1(box))->text(), QLatin1String(unset.second))
                        << box;
            SetText(d, "IORText", "1.6");
        });
        form->MeasCommands().Menu_MeasParameter();
        EXPECT_TRUE(boxes.Shown().empty());
        const model::TraceRecord& after = ws.CurWaveRec();
        EXPECT_EQ(after.IOR, 1600000);
        EXPECT_EQ(after.SpliceThreshold, before.SpliceThreshold);
        EXPECT_EQ(after.ReflThreshold, before.ReflThreshold);
        EXPECT_EQ(after.EndThreshold, before.EndThreshold);
        ASSERT_EQ(after.EventCount, before.EventCount);
        for (int i = 0; i < before.EventCount; ++i) {
            EXPECT_EQ(after.Events[i].Position[0], before.Events[i].Position[0]) << i;
            EXPECT_EQ(after.Events[i].EventType, before.Events[i].EventType) << i;
        }
    }
}

TEST_F(DialogCommandsTest, MarkerPositionAndShiftMoveTheMarkerAndTheView) {
    form->MeasCommands().Menu_SpliceReturnLoss();
    ws.CurWaveRec().CurMarker = 0;
    Answer([](QDialog& d) { SetText(d, "MarkText", "2.5"); });
    form->MeasCommands().Menu_MarkerPosition();
    EXPECT_NEAR(model::PosToDist(ws, 2, ws.CurWaveRec().Markers[0]), 2.5, 0.01);

    const view::ScaleStateBlock& s = form->Parts().Trace->View.Scales.ScaleState;
    form->ViewButtons().CmdHin_Click();  // zoomed in, the view can be shifted
    ASSERT_NE(s.MinDistStart, s.MaxDistStart);
    model::DlgResult shiftAnswer = model::DlgCancelled;
    links->OnShiftDlg = [&] { return shiftAnswer = real->ShiftDlg(); };
    Answer([](QDialog& d) { SetText(d, "HoriShift", "1"); });
    form->DialogCmds().Menu_Shift();
    EXPECT_EQ(shiftAnswer, model::DlgChanged);
    EXPECT_NEAR(model::PosToDist(ws, 2, ws.CurWaveRec().ViewStart), 1.0, 0.01);
    EXPECT_EQ(s.DispLeft, ws.CurWaveRec().ViewStart);
}

}  // namespace
