// The limits of the multi-fibre panel driven as a user drives them: the
// out-of-limit file list, the limit labels with the limit value dialog, the
// pass/fail limits dialog and the out-of-limit window, over a set of fibre
// records set by hand and recording stand-ins of the main window's roles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "libs/tracestore/tracestore.h"
#include "ui/window_look.h"
#include "filesets/event_limits_dialog.h"
#include "filesets/out_of_limit_list.h"
#include "filesets/file_set_panels.h"
#include "filesets/limit_dlg.h"
#include "filesets/limit_windows.h"
#include "mainwindow/core/settings.h"
#include "testsupport/recording_multi_fiber_view.h"
#include "testsupport/recording_window_roles.h"
#include "platform/font_faces.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/input_events.h"
#include "testsupport/qt_app.h"

namespace {

using model::kNoValue;
using ui::ModalDialogScript;

// Fixture with the panels placed in a plain window and five fibres whose losses cover a value
// below, at, between and at the upper end of the limits used, plus one without a value. The
// recording roles append their calls to one shared list, so tests can compare the order of calls
// across roles.
class FiberLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        tracestore::d_ini_commem();
        ws->LangOffset = 20000;
        model::SetUnitFormat(*ws);  // levels in 0.01 dB
        ws->SelState.DispMode[0] = model::ModeMultiFiber;
        model::RegisterDisplaySlots(*ws);
        // The handler captures this fixture, so TearDown replaces it with an empty one before the
        // fixture is destroyed.
        model::SetBeepHandler([this] { ++beeps; });
        window = std::make_unique<QWidget>();
        window->resize(800, 500);
        hosts.LossResult = Host(8, 316, 345, 118);
        hosts.Results = Host(368, 320, 161, 113);
        hosts.EventItem = Host(528, 320, 103, 113);
        // The hosts must have their geometry by now, since the panels are built into them; the
        // controls the tests look up by name exist from here on.
        link.PlacePanels(hosts);
        // Losses are in 0.001 dB, so these are 3.00, 1.00, none, 0.50 and 5.00 dB for fibres 0 to
        // 4, deliberately out of order to make the sorting of the list visible.
        Losses({3000, 1000, kNoValue, 500, 5000});
    }
    void TearDown() override {
        model::SetBeepHandler({});
        tracestore::d_ini_commem();
    }

    QWidget* Host(int x, int y, int w, int h) {
        auto* host = new QWidget(window.get());
        host->setGeometry(x, y, w, h);
        return host;
    }
    // Looks a control up by type and object name anywhere below the window. A wrong name or type
    // gives nullptr, which the callers dereference without a check.
    template <typename T = QLabel>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Fibre i is "fi.sor" with loss losses[i].
    void Losses(std::initializer_list<std::int32_t> losses) {
        model::RenewFiberSet(*ws, static_cast<int>(losses.size()));
        ws->FiberNum = static_cast<std::int16_t>(losses.size());
        int i = 0;
        for (std::int32_t v : losses) {
            model::TraceRecord& f = ws->FiberWaveRec(i);
            model::StrToByte(QStringLiteral("f%1.sor").arg(i), f.FileName);
            f.LossResult.Loss = v;
            ++i;
        }
    }
    QStringList ErrorFileItems() {
        QStringList items;
        for (int i = 0; i < ErrorFile()->count(); ++i) items << ErrorFile()->itemText(i);
        return items;
    }
    // Writes the limit state directly, without the dialog or a refresh of labels and list. Type 1
    // uses the lower limit alone, 2 the upper alone and 3 both; the values are in 0.001 dB.
    void SetLimit(std::int16_t type, std::int32_t lower, std::int32_t upper) {
        link.Fibers().LimitType = type;
        link.Fibers().LowerLimit = lower;
        link.Fibers().UpperLimit = upper;
    }
    // The limit value dialog answered by `answer`, opened from limit(1).
    void LimitLabel(const std::function<void(filesets::LimitDlg&)>& answer) {
        ui::ModalDialogScript script([&](QDialog& d) { answer(static_cast<filesets::LimitDlg&>(d)); });
        testing_qt::Release(Find("limit(1)"), QPoint(2, 2));
    }
    static void Type(filesets::LimitDlg& d, const char* lower, bool lowerOn, const char* upper, bool upperOn) {
        d.Value[0]->setText(QString::fromLatin1(lower));
        d.Value[1]->setText(QString::fromLatin1(upper));
        d.Check[0]->setChecked(lowerOn);
        d.Check[1]->setChecked(upperOn);
    }
    QComboBox* ErrorFile() { return Find<QComboBox>("ErrorFile"); }
    QToolButton* ErrorON() { return Find<QToolButton>("ErrorON"); }

    // Order of the members matters: display, dialogs and multiView refer to calls, and link refers
    // to the workspace, settings, look and roles, so link comes last and is destroyed first.
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    mainwindow::MainSettingsState settings;
    QStringList calls;
    testsupport::RecordingTraceDisplay display{calls};
    testsupport::RecordingDialogHost dialogs{calls};
    testsupport::RecordingMultiFiberView multiView{calls};
    std::unique_ptr<QWidget> window;
    mainwindow::MultiFiberHosts hosts;
    ui::WindowLook look;
    filesets::FileSetPanels link{*ws, settings, look, display, dialogs, multiView};
    int beeps = 0;
};

TEST_F(FiberLimitsTest, WithoutALimitEveryFibreIsWithinAndTheRibbonSpringsBack) {
    // The ribbon starts pressed, so its release below can only come from SetErrorFile finding no
    // limit to apply.
    ErrorON()->setChecked(true);
    link.SetErrorFile();
    EXPECT_FALSE(ErrorON()->isChecked());
    EXPECT_EQ(Find("limit(2)")->text(), "Within the limits");
    EXPECT_EQ(ErrorFileItems(),
              QStringList({"f3.sor  0.50", "f1.sor  1.00", "f0.sor  3.00", "f4.sor  5.00", "f2.sor  **.**"}));
    EXPECT_EQ(ErrorFile()->currentIndex(), -1);
    // The list is sorted by loss, not by fibre, so each item's data carries the fibre index; here
    // the second item, 1.00 dB, belongs to fibre 1.
    EXPECT_EQ(ErrorFile()->itemData(1).toInt(), 1);

    // A click on the ribbon presses it, and its release rebuilds the list.
    ErrorON()->click();
    EXPECT_FALSE(ErrorON()->isChecked());
    EXPECT_EQ(ErrorFile()->count(), 5);
}

TEST_F(FiberLimitsTest, TheLowerLimitIsStrictAndAFibreWithoutValueIsOutsideLast) {
    // Only losses above 1000 pass: 3.00 and 5.00 dB are within, 0.50 dB is below, and 1.00 dB
    // equals the limit and so is listed too. Fibre 2 has no value to compare and goes to the end.
    SetLimit(1, 1000, 0);
    ErrorON()->setChecked(true);
    link.SetErrorFile();
    EXPECT_EQ(Find("limit(2)")->text(), "Out of limits");
    EXPECT_EQ(ErrorFileItems(), QStringList({"f3.sor  0.50", "f1.sor  1.00", "f2.sor  **.**"}));
    // The check leaves its verdict in the record: -1 for a fibre outside the limits, 0 for one
    // within.
    EXPECT_EQ(ws->FiberWaveRec(2).LimitFlag, -1);
    EXPECT_EQ(ws->FiberWaveRec(0).LimitFlag, 0);
    // An empty Tag means the rebuild has finished and picks in the list act again.
    EXPECT_EQ(ErrorFile()->property("Tag").toString(), "");
}

TEST_F(FiberLimitsTest, NoFibreOutsideShowsNoFileAndItsClickDoesNothing) {
    // Both limits apply, from 0 to 10.00 dB, and the two losses set next, 3.00 and 1.00 dB, lie
    // inside.
    SetLimit(3, 0, 10000);
    Losses({3000, 1000});
    ErrorON()->setChecked(true);
    link.SetErrorFile();
    EXPECT_EQ(ErrorFileItems(), QStringList({"No file"}));
    EXPECT_EQ(ErrorFile()->currentIndex(), 0);
    // Fibre 1 is made current because the placeholder is item 0: a pick wrongly taken as a fibre
    // index would move the current fibre to 0 and show up below. The calls this makes are cleared
    // before the pick.
    link.SetCurrentFiber(1);
    calls.clear();
    emit ErrorFile()->activated(0);
    EXPECT_EQ(link.Fibers().CurFiber, 1);
    EXPECT_TRUE(calls.isEmpty());

    // An empty set: the same.
    ws->FiberNum = 0;
    link.SetErrorFile();
    EXPECT_EQ(ErrorFileItems(), QStringList({"No file"}));
}

TEST_F(FiberLimitsTest, PicksInTheFileListsMakeTheirFibreCurrent) {
    link.SetErrorFile();
    // The second item is fibre 1.
    ErrorFile()->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the pick is
    // completed by emitting it by hand.
    emit ErrorFile()->activated(1);
    EXPECT_EQ(link.Fibers().CurFiber, 1);
    EXPECT_EQ(ErrorFile()->currentIndex(), 1) << "the list keeps the item picked";

    // While code sets the list, its Tag keeps the click from acting.
    ErrorFile()->setProperty("Tag", QStringLiteral("No"));
    // Item 3 is fibre 4 in the sorted list (3, 1, 0, 4, 2), so a click that acted would change the
    // current fibre from 1 to 4.
    ErrorFile()->setCurrentIndex(3);
    emit ErrorFile()->activated(3);
    EXPECT_EQ(link.Fibers().CurFiber, 1);
    ErrorFile()->setProperty("Tag", QString());

    // This list is in fibre order, so its index is the fibre itself, without the item data the
    // sorted list needs.
    link.Files100Click(4);
    EXPECT_EQ(link.Fibers().CurFiber, 4);
    EXPECT_EQ(multiView.Files100Index, 4);
}

TEST_F(FiberLimitsTest, ALimitSetOnTheLabelShowsItsTextAndListsTheFibresOutside) {
    // No limit is set yet, so the dialog opens on the first option with 0. Typing 1 and 5 with
    // both boxes ticked stores 1000 and 5000 and gives type 3.
    LimitLabel([](filesets::LimitDlg& d) {
        EXPECT_TRUE(d.Option1[0]->isChecked());
        EXPECT_EQ(d.Value[0]->text(), "0");
        Type(d, "1", true, "5", true);
        d.CmdOK->click();
    });
    // The child windows give up their topmost place before the dialog opens and get it back after
    // it closes, so that they do not cover it.
    EXPECT_EQ(calls.mid(0, 2), QStringList({"ChildWinNoTopMost", "ChildWinTopMost"}));
    EXPECT_EQ(Find("limit(1)")->text(), " 1.00 < Loss <  5.00");
    EXPECT_EQ(link.Fibers().LimitType, 3);
    EXPECT_EQ(link.Fibers().LowerLimit, 1000);
    EXPECT_EQ(link.Fibers().UpperLimit, 5000);
    EXPECT_TRUE(ErrorON()->isChecked()) << "a first limit lists the fibres outside";
    // Both ends are strict: 1.00 and 5.00 dB equal a limit and are listed with 0.50 dB, and only
    // fibre 0 at 3.00 dB is within. The fibre without a value again comes last.
    EXPECT_EQ(ErrorFileItems(), QStringList({"f3.sor  0.50", "f1.sor  1.00", "f4.sor  5.00", "f2.sor  **.**"}));

    // A later change keeps the ribbon as the user left it.
    ErrorON()->click();
    // The ribbon has to be up here, otherwise the check after the next dialog would not show that
    // a later change leaves it alone.
    ASSERT_FALSE(ErrorON()->isChecked());
    // The upper limit is typed but unticked, so only the lower one appears in the text, and the
    // second option switches the limit to item 1, shown as F.Loss.
    LimitLabel([](filesets::LimitDlg& d) {
        EXPECT_EQ(d.Value[1]->text(), "5");
        Type(d, "2", true, "4", false);
        d.Option1[1]->setChecked(true);
        d.CmdOK->click();
    });
    EXPECT_FALSE(ErrorON()->isChecked());
    EXPECT_EQ(Find("limit(1)")->text(), " 2.00 < F.Loss");
    EXPECT_EQ(link.Fibers().LimitItem, 1);

    // Cancel changes neither the text nor the list.
    const QStringList items = ErrorFileItems();
    LimitLabel([](filesets::LimitDlg& d) {
        Type(d, "9", true, "", false);
        d.CmdCancel->click();
    });
    EXPECT_EQ(Find("limit(1)")->text(), " 2.00 < F.Loss");
    EXPECT_EQ(ErrorFileItems(), items);
    // The limit is still the 2000 from the last OK, not the 9000 that the typed 9 would have
    // given.
    EXPECT_EQ(link.Fibers().LowerLimit, 2000);

    // Switching every limit off shows "No Limit" and releases the ribbon.
    ErrorON()->setChecked(true);
    LimitLabel([](filesets::LimitDlg& d) {
        Type(d, "1", false, "5", false);
        d.CmdOK->click();
    });
    EXPECT_EQ(Find("limit(1)")->text(), "No Limit");
    EXPECT_FALSE(ErrorON()->isChecked());
}

TEST_F(FiberLimitsTest, TheMeasurementCommandsRebuildTheTextWithoutTheDialog) {
    SetLimit(2, 0, 3000);
    link.SetErrorFile();
    const QStringList items = ErrorFileItems();
    bool shown = false;
    // The script stays in force to the end of the test, so any modal dialog opened by mistake sets
    // shown instead of waiting for a user.
    ui::ModalDialogScript script([&](QDialog&) { shown = true; });
    // Only the quantity changes: the label is rebuilt with the stored upper limit of 3000 as 3.00
    // and the new item's name, while the file list keeps its items.
    link.ApplyLimitItem(3);
    EXPECT_FALSE(shown);
    EXPECT_EQ(link.Fibers().LimitItem, 3);
    EXPECT_EQ(Find("limit(1)")->text(), "T.R.Loss <  3.00");
    EXPECT_EQ(ErrorFileItems(), items);

    // The right button asks for the popup menu; limit(2) opens nothing.
    calls.clear();
    // One recorded call for two releases shows that the right button on limit(0) asks for the menu
    // and the left button on limit(2) does nothing.
    testing_qt::Release(Find("limit(0)"), QPoint(2, 2), {}, Qt::RightButton);
    testing_qt::Release(Find("limit(2)"), QPoint(2, 2));
    EXPECT_FALSE(shown);
    EXPECT_EQ(calls, QStringList({"ShowPopupMenu"}));
}

TEST_F(FiberLimitsTest, TheLimitValueDialog) {
    // Catches message boxes for the whole test, so the range message does not block and can be
    // read afterwards.
    platform::MsgBoxScript boxes;
    // Splice Loss: the options give way to its label, and OK keeps the item.
    link.Fibers().LimitItem = 2;
    // Type 1 ticks only the lower box, yet the stored upper value of 2000 is still offered as 2 in
    // its field.
    SetLimit(1, 1500, 2000);
    LimitLabel([this](filesets::LimitDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Limit Value Set");
        for (QRadioButton* o : d.Option1) EXPECT_TRUE(o->isHidden());
        EXPECT_FALSE(d.Label2[0]->isHidden());
        EXPECT_EQ(d.Label2[0]->text(), "Sprice Loss");
        EXPECT_EQ(d.Value[0]->text(), "1.5");
        EXPECT_TRUE(d.Check[0]->isChecked());
        EXPECT_FALSE(d.Check[1]->isChecked());
        EXPECT_EQ(d.Value[0]->alignment() & Qt::AlignRight, Qt::AlignRight);
        EXPECT_EQ(d.Value[0]->maxLength(), 8);

        // A letter is dropped with a beep, yet ticks the box's check box.
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // The event is sent straight to the field, so the test does not depend on which control
        // has the focus.
        QApplication::sendEvent(d.Value[1], &letter);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(d.Value[1]->text(), "2");
        EXPECT_TRUE(d.Check[1]->isChecked());

        // An upper limit on beyond 100 dB keeps the dialog open.
        d.Value[1]->setText(QStringLiteral("150"));
        d.CmdOK->click();
        // The refused OK leaves the answer at cancelled. The range is tested only for a ticked
        // limit, so once the box is unticked the same 150 is accepted.
        EXPECT_EQ(d.Answer(), model::DlgCancelled);
        d.Check[1]->setChecked(false);
        d.CmdOK->click();
        EXPECT_EQ(d.Answer(), model::DlgChanged);
    });
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Limit Value extent -100 to 100");
    EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Information);
    EXPECT_EQ(link.Fibers().LimitItem, 2);
    EXPECT_EQ(link.Fibers().LimitType, 1);
    // The value of the unticked limit is stored as well, 150 dB as 150000, while type 1 keeps it
    // out of use and out of the label.
    EXPECT_EQ(link.Fibers().UpperLimit, 150000);
    EXPECT_EQ(Find("limit(1)")->text(), " 1.50 < S.Loss");
}

// Each limit has a value in 0.001 dB in Limit100 and an on bit in LimitOn at the same index; the
// fibre end check box has bit 8 (256). The first pass edits and cancels, the second edits and
// accepts.
TEST_F(FiberLimitsTest, ThePassFailLimitsDialog) {
    model::SettingsBlock& ini = settings.IniData;
    ini.Limit100[3] = 60000;
    ini.Limit100[1] = 1500;
    // 8 is bit 3 alone, so the dialog must open with the fourth box ticked and the second
    // unticked, although both have values.
    ini.LimitOn = 8;
    // 12.34 dB of total loss stays unreported until the second pass sets limit 7 to 10 dB, which
    // it exceeds.
    ws->FiberWaveRec(0).TotalLoss = 12340;

    // Cancel after editing changes nothing.
    {
        // This script lives in its own block so that it is gone before the next one is installed
        // for the second opening.
        ui::ModalDialogScript script([](QDialog& d) {
            auto& dlg = static_cast<filesets::EventLimitsDialog&>(d);
            EXPECT_EQ(dlg.Value[3]->text(), "60");
            EXPECT_EQ(dlg.Value[1]->text(), "1.5");
            EXPECT_TRUE(dlg.Check[3]->isChecked());
            dlg.Value[3]->setText(QStringLiteral("1"));
            dlg.CmdCancel->click();
        });
        Find<QPushButton>("SetLimit")->click();
    }
    EXPECT_EQ(ini.Limit100[3], 60000);
    EXPECT_EQ(ini.LimitOn, 8);
    EXPECT_FALSE(calls.contains("DispEventTable100"));

    ui::ModalDialogScript script([](QDialog& d) {
        auto& dlg = static_cast<filesets::EventLimitsDialog&>(d);
        EXPECT_EQ(dlg.Frame1[0]->title(), "Each Event Limit");
        EXPECT_EQ(dlg.Check1->text(), "Apply for Fiber End Event");
        // A click into a box ticks its check box.
        testing_qt::Click(dlg.Value[1], QPoint(2, 2));
        EXPECT_TRUE(dlg.Check[1]->isChecked());
        // A comma counts as a decimal point, so this is stored as 1250. The next value, 2000, is
        // brought down to 1000 dB and stored as 1000000.
        dlg.Value[0]->setText(QStringLiteral("1,25"));
        dlg.Value[1]->setText(QStringLiteral("2000"));
        dlg.Value[3]->setText(QString());  // emptied: 0 and off
        dlg.Value[7]->setText(QStringLiteral("10"));
        dlg.Check[7]->setChecked(true);
        dlg.Check1->setChecked(true);
        dlg.CmdOK->click();
        // OK writes the normalised values back into the fields; the dialog still exists while the
        // script runs, so they can be read here.
        EXPECT_EQ(dlg.Value[3]->text(), "0");
        EXPECT_FALSE(dlg.Check[3]->isChecked());
    });
    calls.clear();
    Find<QPushButton>("SetLimit")->click();
    EXPECT_EQ(ini.Limit100[0], 1250);
    EXPECT_EQ(ini.Limit100[1], 1000000);
    EXPECT_EQ(ini.Limit100[3], 0);
    // Bit 1 comes from the click into its field, bit 7 from its box and bit 8 from the fibre end
    // box. Bit 0 is absent because setting the text from code ticks nothing, and bit 3 went with
    // the emptied field.
    EXPECT_EQ(ini.LimitOn, 2 + 128 + 256);
    EXPECT_EQ(calls, QStringList({"ChildWinNoTopMost", "DispEventTable100", "ChildWinTopMost"}));
    // Accepting the dialog runs the check at once: the total loss of 12340 is above 10000, which
    // gives fibre 0 its code.
    EXPECT_EQ(link.Fibers().OutOfLimitCode[0], "tLOS") << "OK checked every fibre";
}

TEST_F(FiberLimitsTest, TheOutOfLimitWindowListsTheCodesAndJumpsToFibreAndEvent) {
    // Fibre 3 fails rows 2 and 12 on splice loss and its total return loss.
    multiView.Events.EventDispRange = {0, 12};
    for (int r = 0; r < 12; ++r)
        multiView.Events.EventDispOrder[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(r);
    ws->CurWaveRec().FiberEndPos = kNoValue;
    model::SettingsBlock& ini = settings.IniData;
    ini.Limit100[1] = 500;
    ini.Limit100[5] = 60000;
    // Bits 1 and 5 switch on the splice loss limit of 0.50 dB and the total return loss limit of
    // 60 dB. Fibre 3 breaks them with 0.52, 0.60 and 61.00, one line each.
    ini.LimitOn = 2 + 32;
    model::TraceRecord& f = ws->FiberWaveRec(3);
    f.Events[1].SpliceLoss = 520;
    f.Events[11].SpliceLoss = 600;
    f.TotalReturnLoss = 61000;
    // The option starts at 0, so the move to option 5 after the click on the total return loss
    // line is visible.
    Find<QRadioButton>("OptItem(0)")->setChecked(true);

    ui::ModalDialogScript script([this](QDialog& d) {
        auto& dlg = static_cast<filesets::OutOfLimitList&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Out of Limit");
        EXPECT_EQ(dlg.LB->font().family(), QString::fromLatin1(platform::kFaceMono));
        // With another count the script ends here, before it reads items that may not exist.
        ASSERT_EQ(dlg.LB->count(), 3);
        EXPECT_EQ(dlg.LB->item(0)->text(), "f3.sor        Event No.02  Splice Loss: 0.52");
        // Only a fibre's first line has its name; the following ones have 14 blanks in its place,
        // which keeps the texts in one column.
        EXPECT_EQ(dlg.LB->item(2)->text(), QString(14, QLatin1Char(' ')) + "Total Return Loss:61.00");
        calls.clear();
        // The third line concerns the whole fibre, so it selects the fibre and the option but no
        // row in the event table.
        dlg.LB_Click(2);
        EXPECT_EQ(link.Fibers().CurFiber, 3);
        EXPECT_TRUE(Find<QRadioButton>("OptItem(5)")->isChecked());
        EXPECT_EQ(Find<QGroupBox>("EventItem")->property("Tag").toString(), "5");
        EXPECT_EQ(calls.back(), "DispEventTable100");
        EXPECT_TRUE(calls.filter("ShowEventRow").isEmpty());

        // The second line: row 12 selected, splice loss shown.
        calls.clear();
        dlg.LB_Click(1);
        EXPECT_EQ(calls, QStringList({"ShowEventRow(12)", "DispEventTable100"}));
        EXPECT_TRUE(Find<QRadioButton>("OptItem(0)")->isChecked());
    });
    Find<QPushButton>("ShowResult")->click();
    // The fibre's code string joins four characters for each listed line: SP02 and SP12 name the
    // event rows, tRL0 the total.
    EXPECT_EQ(link.Fibers().OutOfLimitCode[3], "SP02SP12tRL0");

    // Outside the event table the list is not refilled: it would hide the
    // marker panels standing in its place.
    ws->CurMeasState().Mode = model::StepMarker;
    calls.clear();
    // Called directly, without the window. The last click left option 0 checked, so the change to
    // option 5 shows that the option still follows the code.
    link.Limits()->ShowOutOfLimit(3, QStringLiteral("tLOS"));
    EXPECT_FALSE(calls.contains("DispEventTable100"));
    EXPECT_TRUE(Find<QRadioButton>("OptItem(5)")->isChecked());
}

// Uses no fixture: the dialog needs only a source of lines, here one that returns none and fails
// the test if a line is ever shown.
TEST(OutOfLimitListEmpty, AClickOnAnEmptyListClosesIt) {
    testing_qt::EnsureApplication();
    ui::WindowLook look;
    struct NoLines : filesets::OutOfLimitLines {
        std::vector<filesets::ErrorLine> CheckLimits() override { return {}; }
        void ShowOutOfLimit(int, const QString&) override { ADD_FAILURE() << "no line to show"; }
    } lines;
    filesets::OutOfLimitList dlg(10000, look, nullptr, lines);
    // Filled before show, so the show event does not run the check again.
    dlg.Activate();
    dlg.show();
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.LB->font().family(), QString::fromLatin1(platform::kFaceMono)) << "Japanese keep the designed face";
    // The release falls on no item, but as the list is empty the filter still passes it on as row
    // -1, and the dialog rejects itself.
    testing_qt::Click(dlg.LB->viewport(), QPoint(10, 10));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(FiberLimitsTest, TheLossMethodLabelFollowsTheShortcutAndTheRibbonsRightButtonThePopup) {
    QLabel* method = Find("Lsa2Pa100");
    // With -1 a single click switches the loss method. With 0 a single click does nothing and a
    // double click takes over that role.
    multiView.ShortCutAction = -1;
    testing_qt::Click(method, QPoint(2, 2));
    EXPECT_EQ(calls, QStringList({"ToggleLsa2Pa"}));
    calls.clear();
    multiView.ShortCutAction = 0;
    testing_qt::Click(method, QPoint(2, 2));
    EXPECT_TRUE(calls.isEmpty());
    testing_qt::Mouse(method, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(2, 2));
    // The release that ends the double click must not switch the method a second time, so exactly
    // one call is expected.
    testing_qt::Release(method, QPoint(2, 2));
    EXPECT_EQ(calls, QStringList({"ToggleLsa2Pa"}));
    calls.clear();
    testing_qt::Release(method, QPoint(2, 2), {}, Qt::RightButton);
    testing_qt::Release(ErrorON(), QPoint(2, 2), {}, Qt::RightButton);
    EXPECT_EQ(calls, QStringList({"ShowPopupMenu", "ShowPopupMenu"}));
}

}  // namespace
