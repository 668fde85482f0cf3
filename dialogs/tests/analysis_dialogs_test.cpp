// The five dialogs as a user drives them: shown through the analysis
// dialogs' link over recording roles, answered by a script in place of
// the modal loop, their message boxes answered by script too.
#include "dialogs/analysis_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "dialogs/core/tests/dialog_ws.h"
#include "dialogs/display_conditions_dialog.h"
#include "dialogs/fiber_end_dialog.h"
#include "dialogs/marker_dlg.h"
#include "dialogs/meas_dlg.h"
#include "dialogs/modal_dialogs.h"
#include "dialogs/shift_dlg.h"
#include "dialogs/tests/window_roles.h"
#include "libs/tracestore/tracestore.h"
#include "model/text_fields.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/spin_button.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"
#include "view/core/event_order.h"
#include "view/core/view_scale.h"

namespace {

using namespace dialogs;

// Gives each test a fresh workspace, recording roles and a link over them. A test opens a dialog
// through the link inside Run, whose script plays the user in place of the modal loop; afterwards
// the test checks Answer and the records. Beeps are counted and message boxes recorded, both
// cumulatively over the test, so the expected counts grow from one dialog run to the next.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ws = testing_dialogs::MakeDialogWorkspace();
        model::TraceRecord& cur = ws->CurWaveRec();
        // Stored values are scaled integers: the index in millionths (1500000 is 1.500000),
        // thresholds and levels in thousandths of a dB (50 is 0.05, 40000 is 40), and positions in
        // 1/100000 km (30000 is 0.30000 km).
        cur.IOR = 1500000;
        cur.SpliceThreshold = 50;
        cur.ReflThreshold = 40000;
        cur.EndThreshold = 3000;
        cur.BackscatterRef = 62500;
        cur.FileKind = 2;
        cur.Markers[0] = 30000;
        // The slot's own record gets the same index, because a changed index is expected to be
        // stored in both records.
        ws->WaveRec(0).IOR = 1500000;
        owner = std::make_unique<QWidget>();
        owner->resize(800, 600);
        roles.host.Parent = owner.get();
        // Makes the event table show events; with 0 here the index calculation has no position to
        // show and its button is disabled.
        roles.view.Events.EventDispRange[1] = 3;
        roles.floating.Cursor = 30000;
        // Positions snap to multiples of 10, which is why a typed 0.01235 km (1235) comes back as
        // 1240.
        scales.ScaleState.SnapDist = 10.0;
        link = testing_dialogs::NewLink(*ws, look, roles);
        model::SetBeepHandler([this] { ++beeps; });
    }
    // The handler captures this, so it must be removed before the fixture is destroyed, or a later
    // beep would call into a dead object.
    void TearDown() override { model::SetBeepHandler({}); }

    // Shows a dialog through `show`, handing it to `user` as a T.
    template <class T, class Show>
    void Run(Show&& show, const std::function<void(T&)>& user) {
        bool ran = false;
        // The script must be alive while show() runs, since it answers the dialog that show()
        // opens.
        ModalDialogScript script([&](QDialog& d) {
            auto* t = qobject_cast<T*>(&d);
            // A failed ASSERT leaves just the lambda, not the test. A dialog of the wrong type
            // therefore also leaves ran false, and so does a link that opens no dialog at all;
            // both fail the check after show().
            ASSERT_NE(t, nullptr);
            ran = true;
            user(*t);
        });
        Answer = show();
        EXPECT_TRUE(ran);
    }
    // What the last dialog run answered through the link (its DlgResult, or
    // the display conditions' change mask).
    int Answer = -1;
    // Types one character into a box as a key press.
    static void Type(QWidget* box, QChar c) {
        // The key code can be 0 because the number filter looks at the event's text alone.
        // sendEvent delivers synchronously, so a test can check the box and the beep count on the
        // next line.
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &e);
    }
    // Focus settles only in a shown, active window, hence the show and the event processing. It
    // matters because OK acts differently when the focus is in the calibration box than when it is
    // on the button.
    static void Focus(QDialog& d, QWidget* w) {
        d.show();
        d.activateWindow();
        w->setFocus();
        QApplication::processEvents();
    }

    std::unique_ptr<model::Workspace> ws;
    testing_dialogs::WindowRoles roles;
    // Refers into roles, which must therefore be declared first. In the same way link comes after
    // the workspace, roles and look it was built on, so it is destroyed before them.
    view::ViewScales& scales = roles.view.Scales;
    std::unique_ptr<QWidget> owner;
    ui::WindowLook look;
    std::unique_ptr<AnalysisDialogs> link;
    platform::MsgBoxScript boxes;
    int beeps = 0;
};

// Covers the two ways to confirm a calibration factor: Enter in the box clamps it and keeps the
// dialog open, while the OK button refuses a value out of range with a message.
TEST_F(DialogsTest, MeasDlgCalibrationFactorByEnterAndSpin) {
    Run<MeasDlg>([&] { return link->ShowMeasDlg(); },
                 [&](MeasDlg& d) {
                     EXPECT_EQ(d.CalText->text(), QStringLiteral("0.00"));
                     EXPECT_EQ(d.BslLabel->text(), QStringLiteral("-62.500"));
                     Focus(d, d.CalText);
                     // 12 is above the limit, so Enter clamps it to +9.99 with a beep, and the
                     // level label follows: -62.500 + 9.99 = -52.510.
                     d.CalText->setText(QStringLiteral("12"));
                     d.CmdOk_Click();  // Enter in the box
                     EXPECT_EQ(d.CalText->text(), QStringLiteral("+9.99"));
                     EXPECT_EQ(d.BslLabel->text(), QStringLiteral("-52.510"));
                     EXPECT_EQ(beeps, 1);
                     EXPECT_TRUE(d.isVisible()) << "Enter in the box keeps the dialog open";
                     // Already at the upper limit, so the step up changes nothing and beeps again.
                     emit d.CalSpin->SpinUp();
                     EXPECT_EQ(d.CalText->text(), QStringLiteral("+9.99"));
                     EXPECT_EQ(beeps, 2);
                     // A comma is read as the decimal separator: 0,00 less one step of 0.01 is
                     // -0.01, within the range and so without a beep.
                     d.CalText->setText(QStringLiteral("0,00"));
                     emit d.CalSpin->SpinDown();
                     EXPECT_EQ(d.CalText->text(), QStringLiteral("-0.01"));
                     EXPECT_EQ(beeps, 2);

                     // OK from the button reads the box: -10 is refused.
                     d.CalText->setText(QStringLiteral("-10"));
                     // Moving the focus to the button turns the next OK from Enter in the box into
                     // a real OK. The same kind of excess that was clamped above is now refused,
                     // and the focus goes back to the box.
                     Focus(d, d.CmdOk);
                     d.CmdOk_Click();
                     ASSERT_EQ(boxes.Shown().size(), 1u);
                     EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Calibration factor -9.99 to 9.99."));
                     EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Information);
                     EXPECT_EQ(d.focusWidget(), d.CalText);
                     EXPECT_TRUE(d.isVisible());
                     d.reject();
                 });
    EXPECT_EQ(Answer, model::DlgCancelled);
    // The values previewed by Enter and by the spin button never reached the record.
    EXPECT_EQ(ws->CurWaveRec().BSL, 0);
}

TEST_F(DialogsTest, MeasDlgOkStoresTheIndexInBothRecords) {
    // Set to a value of its own so that the last check can prove a changed index leaves it alone.
    ws->MeasState[0].Update = 2;
    Run<MeasDlg>([&] { return link->ShowMeasDlg(); },
                 [&](MeasDlg& d) {
                     EXPECT_EQ(d.IORText->text(), QStringLiteral("1.500000"));
                     EXPECT_EQ(d.IORoldLabel->text(), QStringLiteral("1.500000"));
                     EXPECT_EQ(d.RlossText->text(), QStringLiteral("40"));
                     // The comma again stands for the decimal point: 1,55 is stored as 1550000.
                     d.IORText->setText(QStringLiteral("1,55"));
                     d.CmdOk_Click();
                     EXPECT_EQ(d.result(), QDialog::Accepted);
                 });
    EXPECT_EQ(ws->CurWaveRec().IOR, 1550000);
    EXPECT_EQ(ws->WaveRec(0).IOR, 1550000);
    EXPECT_EQ(Answer, model::DlgChanged);
    // Besides the answer, the change is flagged in the selection state.
    EXPECT_EQ(ws->SelState.MeasParaFlag, 1);
    EXPECT_EQ(ws->MeasState[0].Update, 2);
}

TEST_F(DialogsTest, MeasDlgUntouchedOkStoresTheShownRounding) {
    struct Case {
        std::int32_t splice;
        std::int16_t dlgReturn;
    } cases[] = {{50, model::DlgCancelled}, {1234, model::DlgChanged}, {0, model::DlgCancelled}};
    tracestore::d_ini_commem();  // an unset splice threshold is the search's default
    for (const Case& c : cases) {
        ws->CurWaveRec().SpliceThreshold = c.splice;
        Run<MeasDlg>([&] { return link->ShowMeasDlg(); }, [&](MeasDlg& d) { d.CmdOk_Click(); });
        EXPECT_EQ(Answer, c.dlgReturn) << c.splice;
        EXPECT_EQ(ws->CurWaveRec().SpliceThreshold, c.splice == 1234 ? 1230 : c.splice);
    }
}

// The threshold boxes show what the search uses: a threshold the file
// leaves unset (0) as the search's default, one outside the dialog's ranges
// exactly as stored. OK keeps such a value while its box is untouched, and
// stores whatever the user types, even a value that reads as the nearest
// bound of the range.
TEST_F(DialogsTest, MeasDlgShowsTheThresholdsTheSearchUsesAndStoresWhatIsTyped) {
    tracestore::d_ini_commem();  // no setting stored with the slot
    struct Case {
        std::int32_t splice, refl, end;
        const char *sloss, *rloss, *fiber;  // as shown
        // A pointer to member picks the box to type into, letting one loop serve all three
        // threshold boxes.
        QLineEdit* MeasDlg::*typedBox;
        const char* typed;
        std::int32_t storedSplice, storedRefl, storedEnd;
    } cases[] = {
        {0, 65000, 0, "0.20", "65", "3", &MeasDlg::SlossText, "0.30", 300, 65000, 0},
        {12000, 10000, 150000, "12.00", "10", "150", &MeasDlg::SlossText, "0.30", 300, 10000, 150000},
        {50, 0, 3000, "0.05", "55", "3", &MeasDlg::SlossText, "0.30", 300, 0, 3000},
        {5, 65535, 150000, "0.005", "65.535", "150", &MeasDlg::RlossText, "60", 5, 60000, 150000},
        {5, 65535, 150000, "0.005", "65.535", "150", &MeasDlg::FiberText, "99", 5, 65535, 99000},
    };
    for (const Case& c : cases) {
        // Neither trace alone identifies a case: 0.30 is typed in three of them and 65535 occurs
        // in two, but the pair is unique.
        SCOPED_TRACE(c.typed);
        SCOPED_TRACE(c.refl);
        model::TraceRecord& cur = ws->CurWaveRec();
        cur.SpliceThreshold = c.splice;
        cur.ReflThreshold = c.refl;
        cur.EndThreshold = c.end;
        Run<MeasDlg>([&] { return link->ShowMeasDlg(); },
                     [&](MeasDlg& d) {
                         EXPECT_EQ(d.SlossText->text(), QLatin1String(c.sloss));
                         EXPECT_EQ(d.RlossText->text(), QLatin1String(c.rloss));
                         EXPECT_EQ(d.FiberText->text(), QLatin1String(c.fiber));
                         QLineEdit* box = d.*c.typedBox;
                         // Selecting first makes the first key replace the shown text. The text is
                         // sent as key presses because setText does not count as a user's edit in
                         // a QLineEdit, and OK treats an untouched box differently from a typed
                         // one.
                         box->selectAll();
                         for (const char* k = c.typed; *k; ++k) Type(box, QLatin1Char(*k));
                         d.CmdOk_Click();
                         EXPECT_EQ(d.result(), QDialog::Accepted);
                     });
        EXPECT_TRUE(boxes.Shown().empty()) << qPrintable(boxes.Shown().empty() ? QString() : boxes.Shown()[0].Text);
        // The boxes not typed into keep their stored value even outside the dialog's ranges. With
        // 60 typed for the return loss, for example, the splice threshold stays 5 and the fiber
        // end 150000, while 65535 becomes 60000.
        EXPECT_EQ(cur.SpliceThreshold, c.storedSplice);
        EXPECT_EQ(cur.ReflThreshold, c.storedRefl);
        EXPECT_EQ(cur.EndThreshold, c.storedEnd);
    }
}

// Separates two reasons for a disabled return loss box: a lock on all the thresholds, from the
// file kind or from event editing, and the Height method, which disables this box alone. File kind
// 1 is locked except in the both-ends mode, and the index stays editable in every case.
TEST_F(DialogsTest, MeasDlgLocksAndHeight) {
    struct Case {
        const char* name;
        std::int16_t kind, dispMode0, measMode, method;
        bool locked, rlossEnabled;
    } cases[] = {
        {"kind 7", 7, 0, 0, 0, true, false},
        {"kind 1 outside both-ends", 1, 0, 0, 0, true, false},
        {"kind 1 in both-ends", 1, 1, 0, 0, false, true},
        {"editing events", 2, 0, 3, 0, true, false},
        {"open, Height", 2, 0, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The four fields a case depends on are set on each pass, so no lock carries over from the
        // case before.
        ws->CurWaveRec().FileKind = c.kind;
        ws->CurWaveRec().MeasMethod = c.method;
        ws->SelState.DispMode[0] = c.dispMode0;
        ws->MeasState[0].Mode = c.measMode;
        Run<MeasDlg>([&] { return link->ShowMeasDlg(); },
                     [&](MeasDlg& d) {
                         EXPECT_EQ(d.SlossText->isEnabled(), !c.locked);
                         EXPECT_EQ(d.FiberText->isEnabled(), !c.locked);
                         EXPECT_EQ(d.CalText->isEnabled(), !c.locked);
                         EXPECT_EQ(d.CalSpin->isHidden(), c.locked);
                         EXPECT_EQ(d.RlossText->isEnabled(), c.rlossEnabled);
                         EXPECT_TRUE(d.IORText->isEnabled());
                         EXPECT_TRUE(d.MeasMethod[0]->isEnabled() && d.MeasMethod[1]->isEnabled());
                         // Return Loss enables the box only where the thresholds are open.
                         d.MeasMethod[0]->click();
                         EXPECT_EQ(d.RlossText->isEnabled(), !c.locked);
                         // Height disables the box whatever the locks say. The 99 then put into it
                         // by code must be ignored by OK, leaving the stored 40000.
                         d.MeasMethod[1]->click();
                         EXPECT_FALSE(d.RlossText->isEnabled());
                         d.RlossText->setText(QStringLiteral("99"));
                         d.CmdOk_Click();
                     });
        // The method is stored in the locked cases too, although four of the five start with
        // method 0.
        EXPECT_EQ(ws->CurWaveRec().MeasMethod, 1);
        EXPECT_EQ(ws->CurWaveRec().ReflThreshold, 40000) << "a disabled box is not read";
    }
}

// In the fiber-end view the dialog shrinks to the index frame. OK must then store the index while
// the thresholds, whose frame is hidden, keep their values.
TEST_F(DialogsTest, MeasDlgFiberEndViewEditsTheIndexOnly) {
    ws->SelState.DispMode[1] = model::ViewFiberEnd;
    Run<MeasDlg>([&] { return link->ShowMeasDlg(); },
                 [&](MeasDlg& d) {
                     EXPECT_EQ(d.size(), QSize(230, 180));  // 3,450 x 2,700 twips
                     EXPECT_TRUE(d.ThrFrame->isHidden());
                     EXPECT_TRUE(d.RefMeasMet->isHidden());
                     EXPECT_TRUE(d.CalFrame->isHidden());
                     EXPECT_FALSE(d.IORFrame->isHidden());
                     // The buttons move up into the smaller window, so their positions are checked
                     // along with its size.
                     EXPECT_EQ(d.CmdOk->pos(), QPoint(32, 126));
                     EXPECT_EQ(d.CmdCancel->pos(), QPoint(125, 126));
                     d.IORText->setText(QStringLiteral("1.6"));
                     d.CmdOk_Click();
                 });
    EXPECT_EQ(ws->CurWaveRec().IOR, 1600000);
    EXPECT_EQ(ws->CurWaveRec().SpliceThreshold, 50);
}

// The calculation shows where the position would lie under the typed index without touching the
// record, and it refuses an index outside the range just as OK would refuse an entry.
TEST_F(DialogsTest, MeasDlgCalcPreviewsOnly) {
    ws->Units.IorMode = 0;
    Run<MeasDlg>([&] { return link->ShowMeasDlg(); },
                 [&](MeasDlg& d) {
                     EXPECT_TRUE(d.CmdCalc->isEnabled());
                     EXPECT_EQ(d.PosLabel[0]->text(), QStringLiteral("0.30000"));
                     // A distance scales with the inverse of the index: 0.30000 km at 1.5 becomes
                     // 0.30000 * 1.5 / 1.0 = 0.45000 km at 1.0. The first label keeps the position
                     // under the stored index.
                     d.IORText->setText(QStringLiteral("1.0"));
                     d.CmdCalc_Click();
                     EXPECT_EQ(d.PosLabel[0]->text(), QStringLiteral("0.30000"));
                     EXPECT_EQ(d.PosLabel[1]->text(), QStringLiteral("0.45000"));
                     EXPECT_EQ(ws->CurWaveRec().IOR, 1500000);
                     d.IORText->setText(QStringLiteral("1.8"));
                     d.CmdCalc_Click();
                     ASSERT_EQ(boxes.Shown().size(), 1u);
                     EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("IOR extent 1.000000 to 1.699999."));
                     // A refused index stays in the box for correction rather than being reset to
                     // the stored one.
                     EXPECT_EQ(d.IORText->text(), QStringLiteral("1.8"));
                     d.CmdCancel->click();
                 });
    EXPECT_EQ(Answer, model::DlgCancelled);
    EXPECT_EQ(ws->CurWaveRec().IOR, 1500000);

    roles.view.Events.EventDispRange[1] = 0;  // the event table shows no event
    Run<MeasDlg>([&] { return link->ShowMeasDlg(); },
                 [&](MeasDlg& d) {
                     EXPECT_FALSE(d.CmdCalc->isEnabled());
                     EXPECT_EQ(d.PosLabel[0]->text(), QStringLiteral("********"));
                     EXPECT_EQ(d.PosLabel[1]->text(), QStringLiteral("********"));
                 });
}

// Each box has its own key rule. The return loss takes whole numbers, so the point is dropped with
// a beep; the calibration factor takes a sign and a comma, so just the letter is dropped.
TEST_F(DialogsTest, MeasDlgKeyFilters) {
    Run<MeasDlg>([&] { return link->ShowMeasDlg(); },
                 [&](MeasDlg& d) {
                     d.RlossText->clear();
                     Type(d.RlossText, QLatin1Char('4'));
                     Type(d.RlossText, QLatin1Char('.'));
                     EXPECT_EQ(d.RlossText->text(), QStringLiteral("4"));
                     EXPECT_EQ(beeps, 1);
                     d.CalText->clear();
                     Type(d.CalText, QLatin1Char('-'));
                     Type(d.CalText, QLatin1Char(','));
                     Type(d.CalText, QLatin1Char('x'));
                     EXPECT_EQ(d.CalText->text(), QStringLiteral("-,"));
                     EXPECT_EQ(beeps, 2);
                 });
}

// The marker dialog hands its position over in MarkerDlgPos, and does so only for a changed
// position. The first run edits a marker, the second the zero cursor, which has its own caption
// and start value.
TEST_F(DialogsTest, MarkerDlgNamesRefusesAndHandsOver) {
    ws->CurWaveRec().MarkerMode = 2;
    ws->CurWaveRec().CurMarker = 1;
    // 2000 units are the 0.02000 km the box is expected to show.
    ws->CurWaveRec().Markers[1] = 2000;
    Run<MarkerDlg>([&] { return link->ShowMarkerDlg(); },
                   [&](MarkerDlg& d) {
                       EXPECT_EQ(d.TitleLabel[0]->text(), QStringLiteral("X"));
                       EXPECT_TRUE(d.ZeroLabel->isHidden());
                       EXPECT_EQ(d.MarkText->text(), QStringLiteral("0.02000"));
                       EXPECT_EQ(d.UnitLabel->text(), QStringLiteral("km"));
                       Type(d.MarkText, QLatin1Char('-'));  // no zero offset: no sign
                       EXPECT_EQ(beeps, 1);
                       // An empty box is refused like a value out of range: the message names the
                       // range and the dialog stays open.
                       d.MarkText->clear();
                       d.CmdOk_Click();
                       ASSERT_EQ(boxes.Shown().size(), 1u);
                       EXPECT_EQ(boxes.Shown()[0].Text,
                                 QStringLiteral("Marker Position extent  0.00000 to 0.50000km."));
                       EXPECT_NE(d.result(), QDialog::Accepted);
                       d.MarkText->setText(QStringLiteral("0.01235"));
                       d.CmdOk_Click();
                       EXPECT_EQ(d.result(), QDialog::Accepted);
                   });
    EXPECT_EQ(Answer, model::DlgChanged);
    // 0.01235 km is 1235 units, halfway between two snap positions, and goes up to 1240.
    EXPECT_EQ(ws->SelState.MarkerDlgPos, 1240.0);

    // The zero cursor: from the trace start, a sign refused even with an offset.
    ws->CurWaveRec().ZeroOffset = 1000;
    // This step switches the dialog to the zero cursor, whose value is the offset itself: 1000
    // units, or 0.01000 km.
    ws->MeasState[0].Mode = model::StepHorizontalOffset;
    Run<MarkerDlg>([&] { return link->ShowMarkerDlg(); },
                   [&](MarkerDlg& d) {
                       EXPECT_FALSE(d.ZeroLabel->isHidden());
                       EXPECT_TRUE(d.TitleLabel[0]->isHidden());
                       EXPECT_TRUE(d.TitleLabel[6]->isHidden());
                       EXPECT_EQ(d.MarkText->text(), QStringLiteral("0.01000"));
                       Type(d.MarkText, QLatin1Char('-'));
                       // Counts on from the beep of the first run.
                       EXPECT_EQ(beeps, 2);
                       d.CmdOk_Click();  // unchanged
                   });
    EXPECT_EQ(Answer, model::DlgCancelled);
    EXPECT_EQ(ws->SelState.MarkerDlgPos, 1240.0) << "not written without a change";
}

// Checks that the horizontal box is disabled when the view has no room to move, and that the
// vertical one is held to the level range: out of it the dialog stays open, within it the new
// offset reaches the record.
TEST_F(DialogsTest, ShiftDlgHorizontalBoxAndVerticalCheck) {
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.VOffset = 2000;
    view::ScaleStateBlock& s = scales.ScaleState;
    s.MinLevelOffset = 0;
    s.MaxLevelOffset = 60000;
    s.LevelSnap = 10.0;
    // An equal minimum and maximum start leaves no horizontal range, which is what disables the
    // box.
    s.MinDistStart = s.MaxDistStart = 0;  // the whole axis fits
    Run<ShiftDlg>([&] { return link->ShiftDlg(); },
                  [&](ShiftDlg& d) {
                      EXPECT_FALSE(d.HoriShift->isEnabled());
                      EXPECT_EQ(d.VertShift[0]->text(), QStringLiteral("2.000"));
                      // Six characters are just enough for the largest allowed value, 60.000.
                      EXPECT_EQ(d.VertShift[0]->maxLength(), 6);
                      // The focus starts on the button, so finding it in the vertical box later
                      // proves that the refusal moved it there.
                      Focus(d, d.CmdOk);
                      // 61 dB is 61000 units, above the maximum of 60000; the 5 typed afterwards
                      // is 5000, already a multiple of the level snap, and is stored unrounded.
                      d.VertShift[0]->setText(QStringLiteral("61"));
                      d.CmdOk_Click();
                      ASSERT_EQ(boxes.Shown().size(), 1u);
                      EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Vertical Shift A extent 0.000 to 60.000 dB"));
                      EXPECT_EQ(d.focusWidget(), d.VertShift[0]);
                      d.VertShift[0]->setText(QStringLiteral("5"));
                      d.CmdOk_Click();
                      EXPECT_EQ(d.result(), QDialog::Accepted);
                  });
    EXPECT_EQ(Answer, model::DlgChanged);
    EXPECT_EQ(cur.VOffset, 5000);
}

// The link returns a bit mask of what changed, whereas the dialog itself answers just changed or
// cancelled. The cursor mode is bit 4, and unit and date format together give 9, that is 8 + 1.
TEST_F(DialogsTest, DispDlgMaskResultAndReadout) {
    struct Case {
        const char* name;
        const char* unit;
        const char* cursor;
        const char* fmt;
        std::int16_t mask, dlgReturn;
        const char* unitText;
    } cases[] = {
        {"no change", "OptUnit(0)", "OptCursor(0)", "OptFmt(0)", 0, model::DlgCancelled, "km"},
        {"ft and Y-M-D", "OptUnit(3)", "OptCursor(0)", "OptFmt(2)", 9, model::DlgChanged, "ft"},
        {"the cursor mode alone", "OptUnit(0)", "OptCursor(1)", "OptFmt(0)", 4, model::DlgChanged, "km"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // OK writes its choices into the shared units and settings, so they are reset here;
        // otherwise the third case would start from feet and report a change it did not make.
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        roles.settings.CursorMode = 0;
        roles.settings.DateFormat = 0;
        // Emptied so that the text found afterwards must have been written by this run.
        roles.analysis.NowPos.clear();
        // Taken inside the script, because the link hands back just the mask and the dialog itself
        // is out of reach once it returns.
        model::DlgResult dialogAnswer = model::DlgPopupNone;
        Run<DispDlg>([&] { return link->DispDlg(); },
                     [&](DispDlg& d) {
                         EXPECT_TRUE(d.OptUnit[0]->isChecked());
                         d.findChild<QRadioButton*>(QString::fromLatin1(c.unit))->click();
                         d.findChild<QRadioButton*>(QString::fromLatin1(c.cursor))->click();
                         d.findChild<QRadioButton*>(QString::fromLatin1(c.fmt))->click();
                         d.CmdOK->click();
                         dialogAnswer = d.Answer();
                     });
        EXPECT_EQ(Answer, c.mask) << "the link returns the mask";
        EXPECT_EQ(dialogAnswer, c.dlgReturn);
        EXPECT_EQ(ws->Units.UnitText, QString::fromLatin1(c.unitText));
        EXPECT_EQ(roles.analysis.NowPos, QStringLiteral("Out of Range")) << "also without a change";
    }
    // Left by the last case, which chose the second cursor mode.
    EXPECT_EQ(roles.settings.CursorMode, 1);
}

// The dialog is built directly here because its date is a constructor argument, and a fixed day
// keeps the expected texts constant. The first language offset spells the month, 12-Mar-2024, the
// second writes it as a number, and the second format puts the month before the day in both.
TEST_F(DialogsTest, DispDlgDateExampleByLanguage) {
    for (int lang : {20000, 10000}) {
        ws->LangOffset = lang;
        DispDlg d(*ws, roles.settings, roles.analysis, QDate(2024, 3, 12), look, nullptr);
        EXPECT_EQ(d.FmtLabel->text(), lang == 20000 ? QStringLiteral("12-Mar-2024") : QStringLiteral("12-03-2024"));
        d.OptFmt[1]->click();
        EXPECT_EQ(d.FmtLabel->text(), lang == 20000 ? QStringLiteral("Mar-12-2024") : QStringLiteral("03-12-2024"));
    }
}

// The end of trace A bounds the fiber end of the combined trace, and the bound itself is allowed.
// With the end at 100000 units, 1.00001 km (100001) is one unit too far and refused, while 1 is
// accepted and stored as 100000.
TEST_F(DialogsTest, FiberDlgRefusesBeyondTraceA) {
    ws->SelState.WaveNoA = 0;
    ws->WaveRec(0).PointStep = 20;
    ws->WaveRec(0).EndPos = 100000;
    ws->BothWaveRec().EndPos = 50000;
    Run<FiberDlg>([&] { return link->FiberDlg(); },
                  [&](FiberDlg& d) {
                      EXPECT_EQ(d.FiberEndText->text(), QStringLiteral("0.50000"));
                      d.FiberEndText->setText(QStringLiteral("1.00001"));
                      d.CmdOK_Click();
                      ASSERT_EQ(boxes.Shown().size(), 1u);
                      EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Fiber end extent  0.01000 to 1.00000km."));
                      EXPECT_NE(d.result(), QDialog::Accepted);
                      d.FiberEndText->setText(QStringLiteral("1"));
                      d.CmdOK_Click();
                  });
    EXPECT_EQ(Answer, model::DlgChanged);
    EXPECT_EQ(ws->BothWaveRec().EndPos, 100000);
}

}  // namespace
