// The trace pair choice in both purposes and the measurement mode dialog,
// over synthetic traces with the real analysis library; message boxes are
// answered by script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <cstring>
#include <memory>

#include "dialogs/diff_wave.h"
#include "dialogs/trace_pair_choice.h"
#include "dialogs/meas_mode_dialog.h"
#include "model/sel_state.h"
#include "pair_fixture.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/input_events.h"
#include "ui/option_keys.h"

namespace {

using testing_dialogs::PairFixture;

// Checks how two of eight trace slots are picked and what is done with the pair. The purpose set
// in the link's flags decides: 0 makes a difference wave and opens its window, 1 takes the pair
// for the both ends mode. The first fixture opens the choice directly, the second goes through the
// measurement mode dialog, which asks for a pair itself when three traces are loaded. Results are
// read from the workspace's selection state, the difference slot and the link's flags. A refused
// pair has to bring its message and leave the selection as it was.
const QString k8015 =
    QStringLiteral("Both Ends Measurements Mode cannot be done because of sampling condition mismatching.");
const QString k8111 = QStringLiteral("Difference wave can not be displayed because of sampling range mismatching.");

class SelWaveTest : public PairFixture {
protected:
    // The pair choice as the main window opens it for the purpose.
    dialogs::SelWave* OpenChoice(std::int16_t purpose) {
        // The purpose is not passed to the dialog but lies in the shared flags, so it has to be
        // set before the dialog is made and loaded.
        link.Flags.SelWavePurpose = purpose;
        // The main widget is the parent and deletes the dialog with itself, so a test deletes it
        // only when it wants to open another.
        auto* w = new dialogs::SelWave(ws, link.Context(), look, &main);
        link.SelWave = w;
        w->Form_Load();
        w->show();
        return w;
    }
    static void Click(dialogs::SelWave* w, int i) { w->ChkWave[static_cast<std::size_t>(i)]->click(); }
    static std::vector<int> Checked(const dialogs::SelWave* w) {
        std::vector<int> on;
        for (int i = 0; i < 8; ++i)
            if (w->ChkWave[static_cast<std::size_t>(i)]->isChecked()) on.push_back(i);
        return on;
    }
    dialogs::DiffWave* Window() { return qobject_cast<dialogs::DiffWave*>(registry[ui::kDiffWave].Window.data()); }
    // Compares the samples as well as the record, since the failing library call further down
    // changes only a sample.
    bool SameDifference(const model::TraceSlot& before) {
        const model::TraceSlot& d = ws.Diff();
        return std::memcmp(&before.Rec, &d.Rec, sizeof(model::TraceRecord)) == 0 && before.Data32 == d.Data32;
    }
};

TEST_F(SelWaveTest, AThirdCheckDropsTheOldestAndEmptySlotsCannotBeChosen) {
    for (int slot : {1, 4, 6}) Load(slot, Fibre());
    dialogs::SelWave* w = OpenChoice(1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Select Wave"));
    EXPECT_EQ(link.Flags.SelWaveOpen, 1);
    EXPECT_EQ(w->Answer(), model::DlgCancelled);
    EXPECT_FALSE(w->CmdOk->isEnabled());
    // Captions count from 1 and slots from 0, so slot 1 reads "2." before its file name. An empty
    // slot keeps its number alone.
    EXPECT_EQ(w->ChkWave[0]->text(), QStringLiteral("1."));
    EXPECT_FALSE(w->ChkWave[0]->isEnabled());
    EXPECT_EQ(w->ChkWave[1]->text(), QStringLiteral("2.trace1.sor"));
    EXPECT_TRUE(w->ChkWave[1]->isEnabled());

    Click(w, 1);
    Click(w, 4);
    EXPECT_TRUE(w->CmdOk->isEnabled());
    // The pair was 1, 4. A third check drops the one made first, not the lowest slot, and leaves
    // 4, 6.
    Click(w, 6);
    EXPECT_EQ(Checked(w), (std::vector<int>{4, 6}));
    EXPECT_EQ(w->Pair.SelNo1, 4);
    EXPECT_EQ(w->Pair.SelNo2, 6);
    EXPECT_EQ(w->ChkReady, -1);
    // Unchecking the first moves the second up, so a single choice is found in SelNo1, with -1
    // marking the free place.
    Click(w, 4);
    EXPECT_EQ(w->Pair.SelNo1, 6);
    EXPECT_EQ(w->Pair.SelNo2, -1);
    EXPECT_FALSE(w->CmdOk->isEnabled());
    Click(w, 0);  // disabled: nothing
    EXPECT_EQ(Checked(w), (std::vector<int>{6}));
}

TEST_F(SelWaveTest, ALongNameIsCutFromItsEndToTwoLines) {
    const QString name = QString(40, QLatin1Char('W')) + QStringLiteral(".sor");
    Load(2, Fibre(), name);
    dialogs::SelWave* w = OpenChoice(0);
    const QCheckBox* box = w->ChkWave[2];
    const QString caption = QString(box->text()).remove(QLatin1Char('\n'));
    EXPECT_TRUE((QStringLiteral("3.") + name).startsWith(caption)) << caption.toStdString();
    // The full caption has the name's 44 characters and two more for "3.", so anything shorter
    // than 46 shows that it was cut.
    EXPECT_LT(caption.size(), name.size() + 2) << "cut";
    const QFontMetrics m(w->font());
    // Each of the two lines has the box's width less 26 pixels to fill.
    EXPECT_LT(m.horizontalAdvance(caption), 2 * (box->width() - 26));
    EXPECT_EQ(box->text().count(QLatin1Char('\n')), 1);
}

TEST_F(SelWaveTest, BothEndsOkStoresTheCheckedOrderOrRefusesAMismatch) {
    Load(0, Fibre(1550));
    Load(1, Fibre(1310));
    Load(3, Fibre(1550, 38.0));
    dialogs::SelWave* w = OpenChoice(1);
    Click(w, 0);
    Click(w, 1);
    platform::MsgBoxScript script;
    w->CmdOk->click();
    ASSERT_EQ(script.Shown().size(), 1u);
    // The wavelengths 1550 and 1310 do not go together. The refusal leaves the dialog open with
    // both boxes checked, so that the pair can be corrected.
    EXPECT_EQ(script.Shown()[0].Text, k8015);
    EXPECT_EQ(script.Shown()[0].Icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Answer(), model::DlgCancelled);

    // The pair 0, 1 becomes 0, then 0, 3, then 3, and at last 3, 0. The order of checking, not the
    // slot number, decides which trace becomes A and which B.
    Click(w, 1);  // unchecked
    Click(w, 3);
    Click(w, 0);  // unchecked: 3 becomes the first
    Click(w, 0);
    w->CmdOk->click();
    EXPECT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(ws.SelState.WaveNoA, 3);
    EXPECT_EQ(ws.SelState.WaveNoB, 0);
    EXPECT_EQ(w->Answer(), model::DlgChanged);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(link.Flags.SelWaveOpen, 0);
}

TEST_F(SelWaveTest, DifferenceOkMakesTheDifferenceAndOpensTheWindow) {
    Load(0, Fibre(1550, 40.0));
    Load(2, Fibre(1550, 37.5));
    Load(5, Fibre(1550, 41.0));
    dialogs::SelWave* w = OpenChoice(0);
    Click(w, 2);
    Click(w, 5);
    w->CmdOk->click();
    EXPECT_EQ(link.Calls, 1);
    EXPECT_EQ(ws.SelState.DiffWaveNo1, 2);
    EXPECT_EQ(ws.SelState.DiffWaveNo2, 5);
    EXPECT_TRUE(roles.calls.contains(QStringLiteral("SetMenuState")));
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(link.Flags.DiffWaveOpen, 1);
    EXPECT_EQ(link.Flags.DiffWaveRedraw, 1);
    // The pair has been applied, so there is nothing left to confirm until the choice changes.
    EXPECT_FALSE(w->CmdOk->isEnabled());
    EXPECT_TRUE(w->isVisible()) << "stays open beside the main window";
    const model::TraceSlot& d = ws.Diff();
    ASSERT_GT(d.Rec.PointCount, 100);
    // The difference is the first trace less the second, in thousandths of a dB: 37.5 - 41.0 =
    // -3.5 gives -3500. Swapping the pair would turn the sign.
    EXPECT_NEAR(d.Data32[50], -3500, 2) << "trace 2 is 3.5 dB below trace 5";

    // Loaded again while the pair is set: its boxes are checked, OK enabled.
    w->close();
    delete w;
    // The new dialog knows nothing of the old one; it finds the pair in DiffWaveNo1 and
    // DiffWaveNo2 of the selection state.
    w = OpenChoice(0);
    EXPECT_EQ(Checked(w), (std::vector<int>{2, 5}));
    EXPECT_TRUE(w->CmdOk->isEnabled());
}

TEST_F(SelWaveTest, WithTheWindowOpenEachCompletedPairIsAppliedAtOnce) {
    Load(0, Fibre(1550, 40.0));
    Load(2, Fibre(1550, 37.5));
    Load(5, Fibre(1550, 41.0));
    dialogs::SelWave* w = OpenChoice(0);
    Click(w, 0);
    Click(w, 2);
    w->CmdOk->click();
    ASSERT_NE(Window(), nullptr);
    // First less second again: 40.0 - 37.5 gives 2500. The change to -3500 after the next click
    // shows that the new pair was computed without OK.
    EXPECT_NEAR(ws.Diff().Data32[50], 2500, 2);

    Click(w, 5);  // drops 0: the pair 2, 5
    EXPECT_EQ(ws.SelState.DiffWaveNo1, 2);
    EXPECT_EQ(ws.SelState.DiffWaveNo2, 5);
    EXPECT_NEAR(ws.Diff().Data32[50], -3500, 2);
    EXPECT_FALSE(w->CmdOk->isEnabled());
    EXPECT_EQ(Window()->Scale.CenterLevel, 0) << "no cursor in an empty workspace";
    EXPECT_EQ(link.Flags.DiffWaveRedraw, 1);

    // Disjoint ranges, then a library that makes nothing: message 8111, and
    // the pair, slot 202 and the window stay as they were.
    model::TraceRecord& far = ws.WaveRec(0);
    // Moving both ends by the same amount keeps the trace's length and takes its range clear of
    // the other one's.
    far.StartPos += 10000000;
    far.EndPos += 10000000;
    const auto before = std::make_unique<model::TraceSlot>(ws.Diff());
    platform::MsgBoxScript script;
    Click(w, 0);  // the pair 5, 0
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].Text, k8111);
    EXPECT_EQ(ws.SelState.DiffWaveNo1, 2);
    EXPECT_EQ(ws.SelState.DiffWaveNo2, 5);
    EXPECT_TRUE(SameDifference(*before));

    // The range is put back, so that the second refusal can come only from the failing library
    // call.
    far.StartPos -= 10000000;
    far.EndPos -= 10000000;
    link.OnWaveCompExe = [this](int, int, int) {
        // Writes into the difference slot before reporting failure. The comparison below therefore
        // holds only if the slot's earlier contents are back in place after a failed call.
        ws.Diff().Data32[50] = 12345;  // a failing library that wrote anyway
        return -1;
    };
    // Unchecking leaves one box and so no pair to apply, which brings no message. Only the next
    // click completes a pair, hence two messages in all and not three.
    Click(w, 5);  // unchecked
    Click(w, 5);  // the pair 0, 5
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].Text, k8111);
    EXPECT_EQ(ws.SelState.DiffWaveNo1, 2);
    EXPECT_EQ(ws.SelState.DiffWaveNo2, 5);
    EXPECT_TRUE(SameDifference(*before));
    EXPECT_EQ(link.Flags.DiffWaveOpen, 1);
}

TEST_F(SelWaveTest, CancelClosesTheDifferenceWindowTheCloseBoxDoesNot) {
    Load(0, Fibre());
    Load(1, Fibre(1550, 39.0));
    Load(2, Fibre(1550, 38.0));
    dialogs::SelWave* w = OpenChoice(0);
    Click(w, 0);
    Click(w, 1);
    w->CmdOk->click();
    ASSERT_EQ(link.Flags.DiffWaveOpen, 1);
    // Closing in this way ends only the choice, and the difference window goes on without it. The
    // Cancel button below takes both away.
    w->close();  // the close box
    EXPECT_EQ(link.Flags.SelWaveOpen, 0);
    EXPECT_EQ(link.Flags.DiffWaveOpen, 1);
    EXPECT_TRUE(Window()->isVisible());
    delete w;

    w = OpenChoice(0);
    w->CmdCancel->click();
    EXPECT_EQ(link.Flags.SelWaveOpen, 0);
    EXPECT_EQ(link.Flags.DiffWaveOpen, 0);
    EXPECT_EQ(registry[ui::kDiffWave].ShownFlag, 0);
    EXPECT_FALSE(w->isVisible());
}

class SelectDlgTest : public PairFixture {
protected:
    // The arrow keys are handled on the application and not in the dialog, so installing them once
    // serves the whole suite. The application must exist first.
    static void SetUpTestSuite() {
        testing_qt::EnsureApplication();
        ui::InstallOptionArrowKeys(*qApp);
    }
    SelectDlgTest() {
        ws.SelState.CurWave[0] = 0;
        ws.SelState.MeasStateNo = 0;
    }
    // Form_Load sets the buttons from the workspace as it is now, so a test has to set the mode
    // and load its traces before calling this.
    std::unique_ptr<dialogs::SelectDlg> Load_() {
        auto d = std::make_unique<dialogs::SelectDlg>(ws, link.Context(), look, &main);
        d->Form_Load();
        d->show();
        return d;
    }
    static void ChooseBothEnds(dialogs::SelectDlg& d) {
        // The mode has to be clicked first: while the other mode is chosen the waveform options
        // are disabled, and a click on a disabled button does nothing.
        d.OptMode[0]->click();
        d.OptWave[1]->click();
    }
};

TEST_F(SelectDlgTest, OptionsOfferedByModeAndTraceCount) {
    Load(0, Fibre());
    auto d = Load_();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Measurement Mode"));
    EXPECT_EQ(d->OptWave[1]->text(), QStringLiteral("Both Ends &Trace"));
    EXPECT_TRUE(d->OptMode[0]->isChecked());
    EXPECT_TRUE(d->OptWave[0]->isChecked());
    EXPECT_FALSE(d->OptWave[1]->isEnabled()) << "one trace";
    d->OptMode[1]->click();
    EXPECT_FALSE(d->OptWave[0]->isEnabled());
    d->OptMode[0]->click();
    EXPECT_TRUE(d->OptWave[0]->isEnabled());
    EXPECT_FALSE(d->OptWave[1]->isEnabled());

    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    Load(1, Fibre());
    d = Load_();
    EXPECT_TRUE(d->OptMode[1]->isChecked());
    EXPECT_FALSE(d->OptWave[0]->isEnabled());
    EXPECT_FALSE(d->OptWave[1]->isEnabled());
    d->OptMode[0]->click();
    EXPECT_TRUE(d->OptWave[0]->isChecked());
    // Two traces are loaded by now, so the count no longer stands in the way. The mode in effect
    // does, and changing the mode button alone does not lift that.
    EXPECT_FALSE(d->OptWave[1]->isEnabled()) << "from multi-fibre only emulation";
}

// The dialog opens with the focus on the mode in effect, its focus frame
// showing; every arrow key moves between the two modes, the mode reached
// checked, focused and acted on as by a click.
TEST_F(SelectDlgTest, ArrowKeysMoveBetweenTheModes) {
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    Load(0, Fibre());
    Load(1, Fibre());
    auto d = Load_();
    d->activateWindow();
    // A widget has the keyboard focus only in the active window, so the focus checks need this.
    QApplication::setActiveWindow(d.get());
    const std::array<QRadioButton*, 2>& mode = d->OptMode;
    EXPECT_TRUE(mode[1]->isChecked());
    EXPECT_TRUE(mode[1]->hasFocus());
    QStyleOptionButton look;
    // initFrom copies the button's present state, including whether the window shows focus for
    // keyboard use. The style draws the focus frame from these two flags.
    look.initFrom(mode[1]);
    EXPECT_TRUE(look.state.testFlag(QStyle::State_HasFocus) && look.state.testFlag(QStyle::State_KeyboardFocusChange))
        << "focus frame";

    struct Step {
        int Key;
        int Then;
    };
    int at = 1;
    // The choice does not wrap round: Right on mode 1 stays at 1 and Left on mode 0 stays at 0, as
    // the fifth and the last step show. Each key goes to the button reached by the step before.
    for (const Step s : {Step{Qt::Key_Left, 0}, Step{Qt::Key_Right, 1}, Step{Qt::Key_Up, 0}, Step{Qt::Key_Down, 1},
                         Step{Qt::Key_Right, 1}, Step{Qt::Key_Up, 0}, Step{Qt::Key_Left, 0}}) {
        testing_qt::Key(mode[static_cast<std::size_t>(at)], s.Key);
        at = s.Then;
        EXPECT_TRUE(mode[static_cast<std::size_t>(at)]->isChecked()) << s.Key;
        EXPECT_TRUE(mode[static_cast<std::size_t>(at)]->hasFocus()) << s.Key;
    }
    EXPECT_TRUE(d->OptWave[0]->isEnabled()) << "emulation offers its waveform option";
    EXPECT_TRUE(d->OptWave[0]->isChecked());
}

TEST_F(SelectDlgTest, TheModeInEffectChangesNothing) {
    Load(0, Fibre());
    Load(1, Fibre());
    auto d = Load_();
    d->CmdOk->click();
    // OK answers Cancelled when the mode chosen is the one in effect, so a caller can take Changed
    // to mean a real change.
    EXPECT_EQ(d->Answer(), model::DlgCancelled);
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeNormal);
    EXPECT_FALSE(d->isVisible());

    // Run without being shown: the same.
    EXPECT_EQ(link.SelectDlgOk(), model::DlgCancelled);
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeNormal);
}

TEST_F(SelectDlgTest, TwoTracesAreTakenAsTheyLieAfterTheWorkingTraceWentBack) {
    Load(2, Fibre());
    Load(5, Fibre(1550, 38.0));
    ws.SelState.CurWave[0] = 2;
    ws.SelState.MeasStateNo = 2;
    model::LoadCurrentTrace(ws, 2);
    // The edit is made in the working record only, not in slot 2. Going over to both ends has to
    // write it back first, or the slot would still have its old title when it is taken as trace A.
    model::StrToByte(QStringLiteral("edited title"), ws.CurWaveRec().Title);
    auto d = Load_();
    ChooseBothEnds(*d);
    d->CmdOk->click();
    // With exactly two traces loaded there is nothing to choose, and the lower slot becomes A.
    EXPECT_EQ(ws.SelState.WaveNoA, 2);
    EXPECT_EQ(ws.SelState.WaveNoB, 5);
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeBothEnds);
    EXPECT_EQ(d->Answer(), model::DlgChanged);
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(2).Title), QStringLiteral("edited title"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(link.Flags.SelWaveOpen, 0) << "no pair choice asked";
}

TEST_F(SelectDlgTest, TwoWavelengthsAreRefusedAndTheDifferenceWindowIsClosed) {
    Load(0, Fibre(1550));
    Load(1, Fibre(1310));
    ws.SelState.DiffWaveNo1 = 0;
    ws.SelState.DiffWaveNo2 = 1;
    link.LoadFloatWindow(ui::kDiffWave);
    ASSERT_EQ(link.Flags.DiffWaveOpen, 1);
    auto d = Load_();
    ChooseBothEnds(*d);
    platform::MsgBoxScript script;
    d->CmdOk->click();
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].Text, k8015);
    EXPECT_TRUE(d->isVisible());
    // A refused pair resets the buttons, while a cancelled pair choice, tested next, leaves them
    // as clicked. The difference window is closed although the mode did not change.
    EXPECT_TRUE(d->OptWave[0]->isChecked()) << "the buttons show the mode in effect again";
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeNormal);
    EXPECT_EQ(d->Answer(), model::DlgCancelled);
    EXPECT_EQ(link.Flags.DiffWaveOpen, 0);
    EXPECT_EQ(registry[ui::kDiffWave].ShownFlag, 0);
}

TEST_F(SelectDlgTest, ThreeTracesAskForThePairAndItsCancelKeepsTheDialog) {
    Load(0, Fibre());
    Load(1, Fibre());
    Load(4, Fibre());
    auto d = Load_();
    ChooseBothEnds(*d);
    bool asked = false;
    // Queued before the click because OK does not return while the pair choice is open. The timer
    // fires inside that dialog's own event loop and finds it as the active modal widget; without
    // it the test would hang.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<dialogs::SelWave*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        asked = true;
        EXPECT_EQ(w->Purpose, 1);
        EXPECT_EQ(link.Flags.SelWaveOpen, 1);
        w->CmdCancel->click();
    });
    d->CmdOk->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(link.Flags.SelWavePurpose, 1);
    EXPECT_EQ(link.Flags.SelWaveOpen, 0);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeNormal);
    EXPECT_FALSE(d->OptWave[0]->isChecked()) << "as the user left them";

    // Chosen this time: trace 4 first, then trace 1.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<dialogs::SelWave*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->ChkWave[4]->click();
        w->ChkWave[1]->click();
        w->CmdOk->click();
    });
    d->CmdOk->click();
    // The order of the clicks is kept here too: 4 was checked before 1 and becomes A.
    EXPECT_EQ(ws.SelState.WaveNoA, 4);
    EXPECT_EQ(ws.SelState.WaveNoB, 1);
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeBothEnds);
    EXPECT_EQ(d->Answer(), model::DlgChanged);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(SelectDlgTest, BothEndsToEmulationLeavesTheSlotsAlone) {
    Load(0, Fibre());
    Load(1, Fibre());
    ws.SelState.DispMode[0] = model::ModeBothEnds;
    // Makes the working record differ from slot 0, so that writing it back would show. Leaving the
    // normal mode stores the working trace, as tested above; leaving both ends must not, and slot
    // 0 has to stay the same byte for byte.
    model::StrToByte(QStringLiteral("working copy"), ws.CurWaveRec().Title);
    const auto before = std::make_unique<model::TraceRecord>(ws.WaveRec(0));
    auto d = Load_();
    EXPECT_FALSE(d->OptWave[0]->isChecked());
    d->OptWave[0]->click();
    d->CmdOk->click();
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeNormal);
    EXPECT_EQ(d->Answer(), model::DlgChanged);
    EXPECT_EQ(std::memcmp(before.get(), &ws.WaveRec(0), sizeof(model::TraceRecord)), 0);
}

}  // namespace
