// The editing events dialog, the event comments and the landmark editor as
// a user drives them: shown through the analysis dialogs' link over the
// window's recording roles, answered by scripts in place of the modal loops,
// with the real analysis library editing the working record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cstring>
#include <functional>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/core/tests/dialog_ws.h"
#include "dialogs/event_editing_dialog.h"
#include "dialogs/event_comments_dialog.h"
#include "dialogs/landmark_editor.h"
#include "dialogs/landmark_info_window.h"
#include "dialogs/modal_dialogs.h"
#include "dialogs/select_event_type.h"
#include "dialogs/tests/window_roles.h"
#include "libs/analysis/analysis.h"
#include "libs/tracestore/tracestore.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "slots/slot_ops.h"
#include "testsupport/input_events.h"
#include "testsupport/qt_app.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"
#include "view/wave_view.h"

namespace {

using namespace dialogs;

// Members are destroyed in reverse order, so the link goes before the look, the owner, the roles
// and the workspace it was set up with. The references to the registry, settings and view are
// bound to parts of roles and must stay declared after it.
class EventEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the owner widget is made, because Qt allows no QWidget without an
        // application object.
        testing_qt::EnsureApplication();
        tracestore::d_ini_commem();
        ws = testing_dialogs::MakeDialogWorkspace();
        model::RegisterDisplaySlots(*ws);
        model::TraceRecord& cur = ws->CurWaveRec();
        cur.PointCount = 1000;
        cur.HasWaveData = 0;
        Events(6);
        owner = std::make_unique<QWidget>();
        owner->resize(900, 700);
        roles.host.Parent = owner.get();
        link = testing_dialogs::NewLink(*ws, look, roles);
    }
    void TearDown() override {
        // Done here and not left to the members: the landmark window goes while the workspace, the
        // link and its parent still exist.
        if (registry[ui::kLMinfo].Window) delete registry[ui::kLMinfo].Window.data();
        tracestore::d_ini_commem();
    }

    // n events 100 m apart, all shown in index order, the third selected.
    void Events(int n) {
        // Event i + 1 sits at 10000 * (i + 1), so event 3 is Events[2] at 30,000. The selection is
        // 3 whatever n is; a test with fewer events has to set CurEvent itself.
        model::TraceRecord& cur = ws->CurWaveRec();
        cur.EventCount = static_cast<std::int16_t>(n);
        for (int i = 0; i < n; ++i) {
            cur.Events[i] = model::EventEntry{};
            cur.Events[i].EventNo = static_cast<std::int16_t>(i + 1);
            cur.Events[i].Position[0] = 10000 * (i + 1);
        }
        cur.CurEvent = 3;
        view::EventOrderState& ev = roles.view.Events;
        // Starts from a cleared state, so no order or number from an earlier call in the same test
        // remains.
        ev = view::EventOrderState{};
        ev.EventDispRange[1] = static_cast<std::int16_t>(n);
        for (int i = 0; i < n; ++i) {
            // EventDispOrder turns a row into an event index, and EventDispNo turns an event index
            // into the number shown. They must stay inverse to each other; here both follow the
            // index order.
            ev.EventDispOrder[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
            ev.EventDispNo[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
        }
    }

    // Runs show() with every modal dialog handed to `user` (the nested
    // event-type dialog too); returns how many dialogs were shown.
    // The link's answer is kept in Answer.
    template <class Show>
    int Run(Show&& show, const std::function<void(QDialog&)>& user) {
        int shown = 0;
        // The script answers inside show(), so everything the user does happens before the link
        // returns. A callback that can meet two kinds of dialog has to tell them apart itself.
        ModalDialogScript script([&](QDialog& d) {
            ++shown;
            user(d);
        });
        Answer = show();
        return shown;
    }
    // Overwritten by each Run(), even when no dialog was shown, so it has to be checked before the
    // next one.
    model::DlgResult Answer = model::DlgPopupNone;
    // The event-type dialog answers `type` and OK.
    static bool AnswerType(QDialog& d, int type) {
        // Returns false for any other dialog and leaves it untouched, which lets a callback try
        // this first and then go on with the outer dialog.
        auto* t = qobject_cast<SelectEventType*>(&d);
        if (!t) return false;
        t->OptEventType[static_cast<std::size_t>(type)]->setChecked(true);
        t->CmdOK->click();
        return true;
    }
    // Sends one key event per character, so the box's own key handling and limits decide on each.
    // setText() would bypass the keyboard path. The text is added at the end of what is there.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->end(false);
        for (QChar c : text) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &e);
        }
    }
    static void Backspace(QLineEdit* box) {
        box->end(false);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        QApplication::sendEvent(box, &e);
    }
    // A copy of the whole raw record. Comparing two of them catches a change in any field, not
    // just in those a test thinks of.
    QByteArray Bytes() const {
        return QByteArray(reinterpret_cast<const char*>(&ws->CurWaveRec()), sizeof(model::TraceRecord));
    }
    static QString Comment(const model::EventEntry& e) { return model::ByteToStr(e.Comment); }

    std::unique_ptr<model::Workspace> ws;
    testing_dialogs::WindowRoles roles;
    ui::FloatingWindows& registry = roles.registry;
    model::SettingsBlock& ini = roles.settings.IniData;
    view::WaveView& view = roles.view;
    std::unique_ptr<QWidget> owner;
    ui::WindowLook look;
    std::unique_ptr<AnalysisDialogs> link;
    platform::MsgBoxScript boxes;
};

// ---- Editing events ----

TEST_F(EventEditsTest, EditDlgOffersOptionsByTheEventsShown) {
    // The empty table leaves only option 0. The full table of 99 leaves all but option 0 and
    // preselects option 1. With 99 events but none shown, no option is available and none is
    // checked.
    struct Case {
        int shown, count;
        std::array<bool, 4> enabled;
        int checked;
    } cases[] = {{0, 0, {true, false, false, false}, 0},
                 {99, 99, {false, true, true, true}, 1},
                 {0, 99, {false, false, false, false}, -1}};
    for (const Case& c : cases) {
        Events(c.count);
        roles.view.Events.EventDispRange[1] = static_cast<std::int16_t>(c.shown);
        // Reset so that a value left by the previous case cannot pass for the result of this one.
        ws->CurWaveRec().EditOp = 0;
        // Queued before the dialog runs, since the question comes up while link->EditDlg() is
        // still working.
        if (c.checked == analysis::kEditDelete) boxes.Answer(platform::MsgNo);
        Run([&] { return link->EditDlg(); },
            [&](QDialog& d) {
                auto& e = static_cast<EditDlg&>(d);
                EXPECT_EQ(e.windowTitle(), QStringLiteral("Editing Events"));
                for (int i = 0; i < 4; ++i) {
                    EXPECT_EQ(e.EditFunc[static_cast<std::size_t>(i)]->isEnabled(),
                              c.enabled[static_cast<std::size_t>(i)])
                        << c.shown << " " << i;
                    EXPECT_EQ(e.EditFunc[static_cast<std::size_t>(i)]->isChecked(), i == c.checked)
                        << c.shown << " " << i;
                }
                e.CmdOK->click();
            });
        if (c.checked < 0) {
            // All 99 hidden before the zero offset: nothing chosen.
            EXPECT_EQ(ws->CurWaveRec().EditOp, 4);
            EXPECT_EQ(Answer, model::DlgCancelled);
        } else {
            EXPECT_EQ(ws->CurWaveRec().EditOp, c.checked);
        }
    }
    // Only the Delete asked, and was answered No.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The question names the third event, which Events() selected; the answer No leaves all 99 in
    // place.
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Delete event 3?"));
    EXPECT_EQ(ws->CurWaveRec().EventCount, 99);
}

TEST_F(EventEditsTest, EditDlgChangeToFiberEndAsksAndNoLeavesTheTable) {
    // The shown number is made to differ from the event's own number 3, so the question below
    // proves which of the two it uses.
    roles.view.Events.EventDispNo[2] = 4;  // shown as number 4
    const QByteArray before = Bytes();
    boxes.Answer(platform::MsgNo);
    const int shown = Run([&] { return link->EditDlg(); },
                          [&](QDialog& d) {
                              // The same callback receives the nested event-type dialog as well.
                              // That one must be handled first, because the cast below holds only
                              // for the editing dialog.
                              if (AnswerType(d, 2)) return;
                              auto& e = static_cast<EditDlg&>(d);
                              e.EditFunc[3]->setChecked(true);
                              e.CmdOK->click();
                          });
    // The editing dialog and the event-type dialog opened from it.
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Register event 4 as end of fiber?"));
    EXPECT_EQ(boxes.Shown()[0].Buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Information);
    EXPECT_EQ(Answer, model::DlgCancelled);
    // The chosen operation is kept although the answer was No and the result counts as cancelled.
    EXPECT_EQ(ws->CurWaveRec().EditOp, analysis::kEditChangeKind);
    QByteArray after = Bytes();
    model::TraceRecord& cur = ws->CurWaveRec();
    const auto editOp = offsetof(model::TraceRecord, EditOp);
    // EditOp is two bytes wide and is the one field allowed to differ. Its old bytes are put back
    // so that the rest can be compared in one go.
    after.replace(static_cast<qsizetype>(editOp), 2, before.mid(static_cast<qsizetype>(editOp), 2));
    EXPECT_EQ(after, before) << "only EditOp changed";
    // The floating windows give up their place on top before the dialogs and get it back
    // afterwards, once for the whole run and also when it is cancelled.
    EXPECT_EQ(roles.calls, QStringList({QStringLiteral("ChildWinNoTopMost"), QStringLiteral("ChildWinTopMost")}));

    // Ghost asks nothing: ghost flag on, group flag off.
    cur.Events[2].GroupFlag = 1;
    // Type 4 is the ghost. The group flag was set beforehand, so that clearing it can be seen.
    Run([&] { return link->EditDlg(); },
        [&](QDialog& d) {
            if (AnswerType(d, 4)) return;
            auto& e = static_cast<EditDlg&>(d);
            e.EditFunc[3]->setChecked(true);
            e.CmdOK->click();
        });
    // The list of boxes grows over the whole test, so a size still at 1 means that this run asked
    // nothing.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Answer, model::DlgChanged);
    EXPECT_EQ(cur.Events[2].GhostFlag, 1);
    EXPECT_EQ(cur.Events[2].GroupFlag, 0);
}

TEST_F(EventEditsTest, EditDlgDeleteAsksWithTheShownNumberAndDeletes) {
    boxes.Answer(platform::MsgYes);
    Run([&] { return link->EditDlg(); },
        [&](QDialog& d) {
            auto& e = static_cast<EditDlg&>(d);
            e.EditFunc[1]->setChecked(true);
            e.CmdOK->click();
        });
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Delete event 3?"));
    EXPECT_EQ(Answer, model::DlgChanged);
    EXPECT_EQ(ws->CurWaveRec().EventCount, 5);
    // The events behind the deleted one move up: the former fourth, at 40,000, now stands at index
    // 2.
    EXPECT_EQ(ws->CurWaveRec().Events[2].Position[0], 40000);

    // Cancel keeps the operation chosen before.
    Run([&] { return link->EditDlg(); }, [](QDialog& d) { static_cast<EditDlg&>(d).CmdCancel->click(); });
    EXPECT_EQ(ws->CurWaveRec().EditOp, analysis::kEditDelete);
    EXPECT_EQ(Answer, model::DlgCancelled);
}

// ---- Event comments ----

TEST_F(EventEditsTest, EventDlgKeepsEditsUntilOkAndFollowsTheTable) {
    Events(4);
    // Sorted by splice loss: rows show events 3, 1, 4, 2.
    const int order[4] = {2, 0, 3, 1};
    // Fills both tables from the one order, for example row 0 with index 2 and, in return, index 2
    // with number 1. Filling only one would leave rows and numbers contradicting each other.
    for (int row = 0; row < 4; ++row) {
        roles.view.Events.EventDispOrder[static_cast<std::size_t>(row)] = static_cast<std::int16_t>(order[row]);
        roles.view.Events.EventDispNo[static_cast<std::size_t>(order[row])] = static_cast<std::int16_t>(row + 1);
    }
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.CurEvent = 3;  // row 1
    // Event 4 stands in the third row and is the only one with a comment, so the walk below meets
    // both empty and filled rows.
    model::StrToByte(QStringLiteral("old four"), cur.Events[3].Comment);
    cur.Events[3].CommentFlag = 1;
    const QByteArray before = Bytes();

    // Builds the same walk through the rows with a different last button, so that Cancel and OK
    // are judged on identical edits. The button is passed as a pointer to member because the
    // dialog does not exist yet.
    auto editTwo = [&](QPushButton* EventDlg::*last) {
        // `last` is captured by value: it is a parameter of the outer lambda and gone by the time
        // the dialog calls this one.
        return [&, last](QDialog& d) {
            auto& e = static_cast<EventDlg&>(d);
            EXPECT_EQ(e.EventNoLabel->text(), QStringLiteral("1"));
            EXPECT_FALSE(e.CmdPrior->isEnabled());
            EXPECT_TRUE(e.CmdNext->isEnabled());
            // The trailing blanks are there to be cut: the comment stored after OK is "first".
            e.EventText->setText(QStringLiteral("first   "));
            e.CmdNext->click();
            EXPECT_EQ(e.EventNoLabel->text(), QStringLiteral("2"));
            EXPECT_TRUE(e.EventText->text().isEmpty());
            e.EventText->setText(QStringLiteral("second"));
            e.CmdNext->click();
            EXPECT_EQ(e.EventText->text(), QStringLiteral("old four"));
            // An emptied comment is an edit too. After OK it has to remove both the text and the
            // flag of event 4.
            e.EventText->clear();
            e.CmdNext->click();
            EXPECT_EQ(e.EventNoLabel->text(), QStringLiteral("4"));
            EXPECT_TRUE(e.CmdPrior->isEnabled());
            EXPECT_FALSE(e.CmdNext->isEnabled());
            // Two steps back, from row 4 to row 2, must bring up the text typed earlier, although
            // nothing has been stored in the record yet.
            e.CmdPrior->click();
            e.CmdPrior->click();
            EXPECT_EQ(e.EventText->text(), QStringLiteral("second"));
            (e.*last)->click();
        };
    };
    // The cancelled run comes first. The second one expects "old four" and an empty row 2 again,
    // which holds only if the first left the record alone.
    Run([&] { return link->EventDlg(); }, editTwo(&EventDlg::CmdCancel));
    EXPECT_EQ(Answer, model::DlgCancelled);
    EXPECT_EQ(Bytes(), before);

    Run([&] { return link->EventDlg(); }, editTwo(&EventDlg::CmdOK));
    EXPECT_EQ(Answer, model::DlgChanged);
    EXPECT_EQ(Comment(cur.Events[2]), QStringLiteral("first"));
    EXPECT_EQ(Comment(cur.Events[0]), QStringLiteral("second"));
    EXPECT_EQ(Comment(cur.Events[3]), QString());
    // By event index: events 3 and 1 got text, event 4 lost its own, and event 2 in the last row
    // was only looked at.
    const int marks[4] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cur.Events[i].CommentFlag, marks[i]) << i;
}

TEST_F(EventEditsTest, EventDlgBoxLimitsButtonsAndHelp) {
    model::TraceRecord& cur = ws->CurWaveRec();
    // Sixty characters are the most the box takes, so the X typed after them must be dropped.
    const QString sixty = QStringLiteral("0123456789").repeated(6);
    const QString jp(20, QChar(0x6E2C));
    Run([&] { return link->EventDlg(); },
        [&](QDialog& d) {
            auto& e = static_cast<EventDlg&>(d);
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Event Comments"));
            EXPECT_EQ(e.property("HelpContextID").toInt(), 215);
            Type(e.EventText, sixty + QStringLiteral("X"));
            EXPECT_EQ(e.EventText->text(), sixty);
            e.CmdNext->click();
            // 20 three-byte characters fill 60 of the 62 bytes; a 21st is refused.
            Type(e.EventText, jp + QChar(0x6E2C));
            EXPECT_EQ(e.EventText->text(), jp);
            e.CmdOK->click();
        });
    // The dialog opened on event 3, and Next went on to event 4, which received the Japanese text.
    EXPECT_EQ(Comment(cur.Events[2]), sixty);
    // 61 bytes are compared: 20 * 3 = 60 of text and the zero that ends it.
    EXPECT_EQ(QByteArray(cur.Events[3].Comment, 61), jp.toUtf8() + QByteArray(1, '\0'));

    // One event shown: neither button; the multi-fibre page.
    Events(1);
    // Events() always selects event 3, which does not exist in a table of one.
    cur.CurEvent = 1;
    ws->SelState.DispMode[0] = model::ModeMultiFiber;
    Run([&] { return link->EventDlg(); },
        [&](QDialog& d) {
            auto& e = static_cast<EventDlg&>(d);
            EXPECT_EQ(e.property("HelpContextID").toInt(), 425);
            EXPECT_FALSE(e.CmdPrior->isEnabled());
            EXPECT_FALSE(e.CmdNext->isEnabled());
            e.CmdCancel->click();
        });
    // Auto zoom: not shown at all.
    ws->CurMeasState().Mode = model::StepAutoZoom;
    Run([&] { return link->EventDlg(); },
        [&](QDialog& d) {
            auto& e = static_cast<EventDlg&>(d);
            EXPECT_TRUE(e.CmdPrior->isHidden());
            EXPECT_TRUE(e.CmdNext->isHidden());
            e.CmdCancel->click();
        });
    // No current event: no dialog.
    cur.CurEvent = 0;
    // The callback only rejects, so a dialog that did appear would be closed and counted rather
    // than hang the test.
    EXPECT_EQ(Run([&] { return link->EventDlg(); }, [](QDialog& d) { d.reject(); }), 0);
}

// ---- Landmarks ----

TEST_F(EventEditsTest, LMsetShowsFallbacksStoresAndRefusesBadValues) {
    model::TraceRecord& cur = ws->CurWaveRec();
    std::memcpy(cur.Landmarks[0].Code, "??", 2);
    std::memcpy(cur.Landmarks[0].SheathUnit, "yd", 2);
    cur.Landmarks[0].CorrFactor = 150;
    const QByteArray before = Bytes();
    // A failed store, then Cancel: the record as it was.
    Run([&] { return link->LMset(); },
        [&](QDialog& d) {
            auto& l = static_cast<LMset&>(d);
            // The script stands in for the modal loop, so the dialog is shown by hand. Without
            // this the check that it stays open after a refused OK would mean nothing.
            l.show();
            EXPECT_EQ(l.windowTitle(), QStringLiteral("Landmark"));
            EXPECT_EQ(l.Code->currentText(), QStringLiteral("BR : Bridge"));
            EXPECT_EQ(l.Unit->currentText(), QStringLiteral("mt : meter"));
            EXPECT_EQ(l.Param[6]->text(), QStringLiteral("1.50"));
            l.Param[0]->setText(QStringLiteral("359"));
            l.Param[1]->setText(QStringLiteral("59"));
            // Just above the limit for seconds: 59.995 is refused, while 59.99 is accepted in the
            // second run.
            l.Param[2]->setText(QStringLiteral("59.995"));
            l.CmdOK->click();
            EXPECT_TRUE(l.isVisible());
            // The focus goes to the value at fault, first the seconds and then, once they are
            // corrected, the minutes.
            EXPECT_EQ(l.focusWidget(), l.Param[2]);
            l.Param[2]->setText(QStringLiteral("59.99"));
            l.Param[1]->setText(QStringLiteral("60"));
            l.CmdOK->click();
            EXPECT_EQ(l.focusWidget(), l.Param[1]);
            l.CmdCancel->click();
        });
    ASSERT_EQ(boxes.Shown().size(), 2u);
    for (const platform::ShownMsgBox& b : boxes.Shown()) {
        EXPECT_EQ(b.Text, QStringLiteral("Error: OverFlow(Longitude Information)"));
        EXPECT_EQ(b.Title, QStringLiteral("QW518300C"));
        EXPECT_EQ(b.Icon, platform::MsgIcon::Warning);
    }
    EXPECT_EQ(Answer, model::DlgCancelled);
    // Neither the refused attempts nor the Cancel may write anything, not even the fallback code
    // and unit.
    EXPECT_EQ(Bytes(), before);

    Run([&] { return link->LMset(); },
        [&](QDialog& d) {
            auto& l = static_cast<LMset&>(d);
            l.Code->setCurrentIndex(7);
            l.Param[0]->setText(QStringLiteral("359"));
            l.Param[1]->setText(QStringLiteral("59"));
            l.Param[2]->setText(QStringLiteral("59.99"));
            // The comma is accepted as a decimal separator, giving 678 in hundredths of a second.
            l.Param[5]->setText(QStringLiteral("6,78"));
            l.Param[10]->setText(QString::fromUtf8("橋の手前"));
            l.CmdOK->click();
        });
    EXPECT_EQ(Answer, model::DlgChanged);
    EXPECT_EQ(cur.LandmarkCount, 1);
    // Degrees, minutes and hundredths of seconds are packed as decimal digits: 359 * 1000000 + 59
    // * 10000 + 5999 = 359595999.
    EXPECT_EQ(cur.Landmarks[0].Longitude, 359595999);
    EXPECT_EQ(cur.Landmarks[0].Latitude, 678);
    EXPECT_EQ(model::ByteToStr(cur.Landmarks[0].Comment), QString::fromUtf8("橋の手前"));
    // The new landmark is linked to the selected event, whose entry also gets a copy of the
    // two-letter code.
    EXPECT_EQ(cur.Events[2].LandmarkNo, 1);
    EXPECT_EQ(QByteArray(cur.Events[2].LandmarkCode, 2), QByteArray("MH"));
}

TEST_F(EventEditsTest, LMsetSheathBoxesPutBackRefusedChanges) {
    ws->CurWaveRec().Landmarks[0].SheathIn = 7;
    Run([&] { return link->LMset(); },
        [&](QDialog& d) {
            auto& l = static_cast<LMset&>(d);
            QLineEdit* in = l.Param[kLandmarkSheathIn];
            EXPECT_EQ(in->text(), QStringLiteral("7"));
            // Removing the only digit would leave the box empty. That is refused with a message,
            // and the 7 comes back.
            Backspace(in);
            EXPECT_EQ(in->text(), QStringLiteral("7"));
            in->clear();  // refused as well: the text stays
            EXPECT_EQ(in->text(), QStringLiteral("7"));
            // One more digit 8 would make 2147483648, one above the largest signed 32-bit value.
            in->setText(QStringLiteral("214748364"));
            Type(in, QStringLiteral("8"));
            EXPECT_EQ(in->text(), QStringLiteral("214748364"));
            // Characters that are not digits are dropped in silence, so the list below has only
            // three messages: two for the emptied box and one for the overflow.
            Type(in, QStringLiteral("a+-"));
            EXPECT_EQ(in->text(), QStringLiteral("214748364"));
            l.CmdCancel->click();
        });
    QStringList texts;
    for (const platform::ShownMsgBox& b : boxes.Shown()) texts << b.Text;
    EXPECT_EQ(texts, QStringList({QStringLiteral("Invalid Number."), QStringLiteral("Invalid Number."),
                                  QStringLiteral("Overflow.")}));
    EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Warning);
}

TEST_F(EventEditsTest, LMsetRefusesAFullTableBeforeItsWindow) {
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.LandmarkCount = 99;
    for (int i = 0; i < 99; ++i) cur.Landmarks[i].LandmarkNo = static_cast<std::int16_t>(i + 1);
    const QByteArray before = Bytes();
    // Event 3 has no landmark yet, so one would have to be added. With all 99 in use the refusal
    // comes as a message box, and no dialog is counted.
    EXPECT_EQ(Run([&] { return link->LMset(); }, [](QDialog& d) { d.reject(); }), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("The landmark table is full: no landmark can be added."));
    EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Information);
    EXPECT_EQ(Bytes(), before);
    // The event's own landmark can still be edited.
    cur.Events[2].LandmarkNo = 99;
    // Editing an existing entry needs no free place, so the same full table now lets the dialog
    // open.
    EXPECT_EQ(Run([&] { return link->LMset(); }, [](QDialog& d) { d.reject(); }), 1);
}

TEST_F(EventEditsTest, LMsetOkRefreshesTheOpenLandmarkWindowScrolledToTheTop) {
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.LandmarkCount = 12;
    for (int i = 0; i < 12; ++i) {
        cur.Landmarks[i] = model::LandmarkEntry{};
        cur.Landmarks[i].LandmarkNo = static_cast<std::int16_t>(i + 1);
        cur.Landmarks[i].EventNo = 1;
    }
    // Links the selected event to the second landmark, so OK edits that entry and the count stays
    // at 12.
    cur.Events[2].LandmarkNo = 2;
    link->LoadFloatWindow(ui::kLMinfo);
    auto* w = qobject_cast<LMinfo*>(registry[ui::kLMinfo].Window.data());
    ASSERT_NE(w, nullptr);
    // Scrolled away from the top first, otherwise the return to the top could not be seen.
    w->Scrl->setValue(2);

    Run([&] { return link->LMset(); },
        [&](QDialog& d) {
            auto& l = static_cast<LMset&>(d);
            l.Param[10]->setText(QStringLiteral("edited"));
            l.CmdOK->click();
        });
    EXPECT_EQ(Answer, model::DlgChanged);
    // The number of landmarks is unchanged, so the window is refilled and remains the same object.
    ASSERT_EQ(registry[ui::kLMinfo].Window.data(), w);
    EXPECT_EQ(w->Scrl->value(), w->Scrl->minimum());
    EXPECT_EQ(w->Comment[1]->text(), QStringLiteral("Comment :edited"));
    EXPECT_TRUE(w->Comment[1]->isVisible());
    EXPECT_EQ(static_cast<int>(w->NoInfo.size()), 12);

    // A new landmark: the window is built anew for 13.
    cur.Events[3].LandmarkNo = 0;
    // Event 4 has no landmark, so this OK adds one instead of editing.
    cur.CurEvent = 4;
    Run([&] { return link->LMset(); },
        [&](QDialog& d) {
            auto& l = static_cast<LMset&>(d);
            l.Param[10]->setText(QStringLiteral("new one"));
            l.CmdOK->click();
        });
    EXPECT_EQ(cur.LandmarkCount, 13);
    // Looked up again, since the window built for 13 entries may be a different object from w.
    auto* again = qobject_cast<LMinfo*>(registry[ui::kLMinfo].Window.data());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(static_cast<int>(again->NoInfo.size()), 13);
    EXPECT_EQ(again->Comment[12]->text(), QStringLiteral("Comment :new one"));
    EXPECT_EQ(again->Scrl->value(), again->Scrl->minimum());
    // TearDown() deletes only the window the registry holds at the end, so one that was replaced
    // is deleted here.
    if (again != w) delete w;
}

}  // namespace
