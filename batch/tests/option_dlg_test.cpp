// The options dialog as a user drives it: shown through the batch link over
// recording window roles, answered by a script in place of the modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <cstring>
#include <functional>

#include "batch/batch_dialogs.h"
#include "batch/option_dlg.h"
#include "batch/option_preview_widget.h"
#include "batch/core/tests/scripted_fiber_set.h"
#include "mainwindow/core/settings.h"
#include "batch/tests/batch_window_roles.h"
#include "testsupport/recording_window_roles.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/spin_button.h"
#include "testsupport/qt_app.h"
#include "ui/help_context.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace {

using batch::OptionDlg;

// Opens the options dialog through the batch link and plays a user's clicks and keys on it. A test
// sets fields of ini or the workspace, passes Run a script that works the controls and closes the
// dialog, then checks what was stored, searched or refreshed. Settings, workspace marks, the call
// log and the counters last through a whole test, so a second Run sees what the first one left.
// Many tests use that to check that a stored value opens as the expected choice.
class OptionDlgTest : public ::testing::Test {
protected:
    // Sets a starting point that the tests depart from: a width within 1 to 99, and texts equal to
    // the English standard ones, so that both text pages open on their first choices. The owner
    // has to be in the roles before the link is built from them.
    void SetUp() override {
        testing_qt::EnsureApplication();
        ws = std::make_unique<model::Workspace>();
        ws->LangOffset = 20000;
        ini.TLossStart = 0;
        ini.TLossConnection = 0;
        model::StrToByte(QStringLiteral("T.Loss(dB)"), ini.TLossName);
        ini.AdjustWidth = 8;
        ini.ShortCutAction = -1;
        ini.AverageLossItem = -1;
        ini.GraphColor[0] = ini.GraphColor[1] = 1;
        for (int i = 0; i < 2; ++i) {
            model::StrToByte2(QStringLiteral("**.***"), ini.CantCalcText[i], 10);
            model::StrToByte2(QStringLiteral("END"), ini.FiberEndText[i], 10);
        }
        owner = std::make_unique<QWidget>();
        owner->resize(900, 700);
        roles.dialogHost.Parent = owner.get();
        link = std::make_unique<batch::BatchDialogs>(*ws, settings, look, roles.Window(), fibers, output, nullptr);
        // The multi-fibre search stand-in counts its runs and clears the mark.
        fibers.OnReSearch = [this] {
            ++searches;
            ws->CurMeasState().Update = model::UpdateNone;
            return 0;
        };
        model::SetBeepHandler([this] { ++beeps; });
    }
    // The handler captures this fixture, so it must be removed before the fixture is destroyed, or
    // a later beep would call into a dead object.
    void TearDown() override { model::SetBeepHandler({}); }

    // The script object has to exist before the dialog opens, because it answers in place of the
    // modal loop. A failed ASSERT inside the lambda leaves only the lambda, so the ran flag is
    // what reports a dialog that never opened or was of another type.
    void Run(const std::function<void(OptionDlg&)>& user) {
        bool ran = false;
        ui::ModalDialogScript script([&](QDialog& d) {
            auto* o = qobject_cast<OptionDlg*>(&d);
            ASSERT_NE(o, nullptr);
            ran = true;
            user(*o);
        });
        link->OptionDlg();
        EXPECT_TRUE(ran);
    }
    // Sends one key event per character, so the box's length limit and key checks apply as they do
    // for a user; setText would pass by a validator and would not count as an edit. Moving to the
    // end without selecting makes the text append instead of replace.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->end(false);
        for (QChar c : text) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &e);
        }
    }
    // Compares the whole block as raw bytes, so a change to any field shows, not just to those a
    // test names.
    QByteArray IniBytes() const { return QByteArray(reinterpret_cast<const char*>(&ini), sizeof ini); }

    std::unique_ptr<model::Workspace> ws;
    // The window's roles, recording into one call log.
    batchtest::BatchWindowRoles roles;
    mainwindow::MainSettingsState settings;
    model::SettingsBlock& ini = settings.IniData;
    batchtest::ScriptedFiberSet fibers;
    mainwindow::OutputLink output;
    std::unique_ptr<QWidget> owner;
    ui::WindowLook look;
    // Declared after the workspace, settings, roles and fibre set it was built from, so it is
    // destroyed before them.
    std::unique_ptr<batch::BatchDialogs> link;
    platform::MsgBoxScript boxes;
    int searches = 0;
    int beeps = 0;
};

// The tab captions grow with the window: 10 points at Small, as much larger
// as the dialog font at Large.
TEST_F(OptionDlgTest, TabCaptionsFollowTheWindowSize) {
    look.SetCommonFont(20000, 2, {});
    look.SetSizeMode(2);
    Run([&](OptionDlg& d) {
        // 10 points times 13 / 8.999 is about 14.45 points. The next check makes sure that
        // captions this large still fit the height of the tab bar.
        EXPECT_NEAR(d.OptionTab->font().pointSizeF(), 10.0 * 13.0 / 8.999, 0.01);
        EXPECT_LE(d.OptionTab->fontMetrics().height(), d.OptionTab->height());
        d.cmdCancel->click();
    });
}

// The caption rule has two sides. The first preset puts the standard caption back even over a
// typed one, while the other three choices turn the standard caption into "Custom" and leave a
// typed one alone. Start 2 with connection 1 matches no preset, so the dialog opens on the last
// choice.
TEST_F(OptionDlgTest, TotalLossPresetsSetTheControlsAndTheCaption) {
    ini.TLossStart = 2;
    ini.TLossConnection = 1;
    const QString def = QStringLiteral("T.Loss(dB)"), custom = QStringLiteral("Custom"), typed = QStringLiteral("Sum");
    Run([&](OptionDlg& d) {
        EXPECT_TRUE(d.Optitem[3]->isChecked());
        d.OptionTab->setCurrentIndex(4);
        EXPECT_EQ(d.CurPage, 4);
        d.OptTLossName->setText(typed);
        d.Optitem[0]->click();
        EXPECT_EQ(d.OptTLossName->text(), def);
        EXPECT_TRUE(d.Optst[0]->isChecked());
        EXPECT_FALSE(d.Check1[0]->isEnabled());
        EXPECT_TRUE(d.Check1[0]->isChecked());
        EXPECT_FALSE(d.Check1[1]->isChecked());
        for (int k = 1; k <= 3; ++k) {
            d.OptTLossName->setText(def);
            d.Optitem[k]->click();
            EXPECT_EQ(d.OptTLossName->text(), custom) << k;
            d.OptTLossName->setText(typed);
            // Clicks a choice that is already selected: the rule must run again on the click and
            // still spare the typed text.
            d.Optitem[k]->click();
            EXPECT_EQ(d.OptTLossName->text(), typed) << k;
        }
        EXPECT_TRUE(d.Optst[2]->isChecked());  // both-ends then "Custom": each event, both boxes
        EXPECT_TRUE(d.Check1[0]->isChecked() && d.Check1[1]->isChecked());
        // A start click selects "Custom" and applies the rule, also with
        // "Custom" selected already.
        d.OptTLossName->setText(def);
        d.Optst[0]->click();
        EXPECT_TRUE(d.Optitem[3]->isChecked());
        EXPECT_EQ(d.OptTLossName->text(), custom);
        EXPECT_FALSE(d.Check1[0]->isEnabled());
        d.OptTLossName->setText(def);
        d.Check1[1]->click();
        EXPECT_EQ(d.OptTLossName->text(), custom);
        d.cmdCancel->click();
    });
}

TEST_F(OptionDlgTest, FromZeroDisablesTheFrontBoxButKeepsItsTick) {
    ini.TLossStart = 1;
    ini.TLossConnection = 1;
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(4);
        d.Optst[0]->click();
        EXPECT_FALSE(d.Check1[0]->isEnabled());
        EXPECT_TRUE(d.Check1[0]->isChecked());
        // The label of a disabled box does nothing.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(d.Check1Label[0], &release);
        EXPECT_TRUE(d.Check1[0]->isChecked());
        d.cmdOK->click();
    });
    // The tick of the disabled box is still stored, as connection value 1. Start 0 with connection
    // 1 is just what the first preset means, so the next Run opens on that preset although the
    // user got there by single controls.
    EXPECT_EQ(ini.TLossStart, 0);
    EXPECT_EQ(ini.TLossConnection, 1);
    Run([&](OptionDlg& d) {
        EXPECT_TRUE(d.Optitem[0]->isChecked());
        EXPECT_TRUE(d.Optst[0]->isChecked());
        EXPECT_FALSE(d.Check1[0]->isEnabled());
        EXPECT_TRUE(d.Check1[0]->isChecked());
        d.cmdCancel->click();
    });
}

// The captions are labels apart from their buttons, so a release on the label has to do what a
// click on the button would. The focus events are sent by hand, which spares the test from needing
// an active window.
TEST_F(OptionDlgTest, TwoLineCaptionsActOnTheirBoxesAndShowTheFocus) {
    auto release = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    auto focus = [](QWidget* w, QEvent::Type type) {
        QFocusEvent e(type);
        QApplication::sendEvent(w, &e);
    };
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(4);
        release(d.OptitemL);
        EXPECT_TRUE(d.Optitem[2]->isChecked());
        EXPECT_TRUE(d.Optst[2]->isChecked());
        EXPECT_TRUE(d.Check1[0]->isChecked() && d.Check1[1]->isChecked());
        // Unticking the second box leaves start 2 with only the first box, which fits no preset,
        // so the choice moves to "Custom". That leaves connection value 1 of the two boxes' 1 and
        // 2, as checked after OK.
        release(d.Check1Label[1]);
        EXPECT_FALSE(d.Check1[1]->isChecked());
        EXPECT_TRUE(d.Optitem[3]->isChecked());
        focus(d.Check1[1], QEvent::FocusIn);
        EXPECT_TRUE(d.Check1C[1]->isVisibleTo(&d));
        focus(d.Check1[1], QEvent::FocusOut);
        EXPECT_FALSE(d.Check1C[1]->isVisibleTo(&d));
        d.OptionTab->setCurrentIndex(2);
        release(d.OptiSL[0]);
        EXPECT_TRUE(d.OptiSplice[0]->isChecked());
        // Work holds the choice while the dialog is open; ini receives it on OK.
        EXPECT_EQ(d.Work.SpliceMinus[0], -1);
        d.cmdOK->click();
    });
    EXPECT_EQ(ini.SpliceMinus[0], -1);
    EXPECT_EQ(ini.TLossConnection, 1);
}

// Pages 2 and 3 show the same controls for two separate sets of texts: page 2 edits index 0 of the
// arrays and page 3 index 1. Changing the page must therefore load the other set without mixing
// them.
TEST_F(OptionDlgTest, CustomTextsAreStoredAndReadBack) {
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(2);
        d.OptCalcText->clear();
        // Typing alone selects the custom choice. Of the 11 letters the K is refused, and the ten
        // that remain fill the field with no room for a terminator, so the check after OK reads
        // exactly ten bytes.
        Type(d.OptCalcText, QStringLiteral("ABCDEFGHIJK"));  // the box takes 10 characters
        EXPECT_TRUE(d.OptCalc[2]->isChecked());
        d.OptionTab->setCurrentIndex(3);
        EXPECT_TRUE(d.OptEnd[0]->isChecked());
        d.OptEnd[1]->click();
        d.cmdOK->click();
    });
    EXPECT_EQ(QByteArray(ini.CantCalcText[0], 10), QByteArray("ABCDEFGHIJ"));
    EXPECT_EQ(ini.FiberEndText[1][0], '\0');
    EXPECT_EQ(model::ByteToStr2(ini.FiberEndText[0], 10), QStringLiteral("END"));
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(2);
        EXPECT_TRUE(d.OptCalc[2]->isChecked());
        EXPECT_EQ(d.OptCalcText->text(), QStringLiteral("ABCDEFGHIJ"));
        d.OptionTab->setCurrentIndex(3);
        EXPECT_TRUE(d.OptEnd[1]->isChecked());
        EXPECT_TRUE(d.OptCalc[0]->isChecked());
        d.cmdCancel->click();
    });
}

// Only the text is stored, not which button was chosen; the button is worked out from the text at
// the next opening. Custom with the standard text therefore comes back as the first choice, and
// Custom with an empty text as the second.
TEST_F(OptionDlgTest, CustomWithoutTypingKeepsTheTextTheBoxShows) {
    model::StrToByte2(QString(), ini.CantCalcText[1], 10);
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(2);
        EXPECT_EQ(d.OptCalcText->text(), QStringLiteral("**.***"));
        d.OptCalc[2]->click();
        d.OptionTab->setCurrentIndex(3);
        EXPECT_TRUE(d.OptCalc[1]->isChecked());
        EXPECT_EQ(d.OptCalcText->text(), QString());
        d.OptCalc[2]->click();
        d.cmdOK->click();
    });
    EXPECT_EQ(model::ByteToStr2(ini.CantCalcText[0], 10), QStringLiteral("**.***"));
    EXPECT_EQ(model::ByteToStr2(ini.CantCalcText[1], 10), QString());
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(2);
        EXPECT_TRUE(d.OptCalc[0]->isChecked());
        d.OptionTab->setCurrentIndex(3);
        EXPECT_TRUE(d.OptCalc[1]->isChecked());
        d.cmdCancel->click();
    });
}

TEST_F(OptionDlgTest, EndStoredUnderEnglishOpensAsCustomUnderJapanese) {
    ws->LangOffset = 10000;
    // String numbers are the language offset plus a fixed number. If both languages had the same
    // text here, the stored END would count as standard and the test would prove nothing, so it
    // stops.
    ASSERT_NE(platform::LoadResString(10000 + 5165), QStringLiteral("END"));
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(2);
        EXPECT_TRUE(d.OptEnd[2]->isChecked());
        EXPECT_EQ(d.OptEndText->text(), QStringLiteral("END"));
        // The standard choice stores the language's own text.
        d.OptEnd[0]->click();
        d.cmdOK->click();
    });
    EXPECT_EQ(model::ByteToStr2(ini.FiberEndText[0], 10), platform::LoadResString(10000 + 5165));
}

// Follows the width box through its limits: a spin past 1 or 99 leaves the value and beeps. An
// empty box and a 0 both block OK and Apply, but only the 0 brings up a message.
TEST_F(OptionDlgTest, AdjustWidthSpinsWithinItsRangeAndRefusesZero) {
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(5);
        EXPECT_EQ(d.Text1->text(), QStringLiteral("8"));
        emit d.SpinButton1->SpinUp();
        EXPECT_EQ(d.Text1->text(), QStringLiteral("9"));
        EXPECT_EQ(beeps, 0);
        d.Text1->setText(QStringLiteral("1"));
        emit d.SpinButton1->SpinDown();
        EXPECT_EQ(d.Text1->text(), QStringLiteral("1"));
        EXPECT_EQ(beeps, 1);
        d.Text1->setText(QStringLiteral("99"));
        emit d.SpinButton1->SpinUp();
        EXPECT_EQ(d.Text1->text(), QStringLiteral("99"));
        EXPECT_EQ(beeps, 2);
        // An empty box disables OK and Apply without a message.
        d.Text1->clear();
        EXPECT_FALSE(d.cmdOK->isEnabled());
        EXPECT_FALSE(d.cmdApply->isEnabled());
        EXPECT_TRUE(boxes.Shown().empty());
        // Spinning down from an empty box lands on 1 with a beep, and the valid value enables both
        // buttons again.
        emit d.SpinButton1->SpinDown();
        EXPECT_EQ(d.Text1->text(), QStringLiteral("1"));
        EXPECT_EQ(beeps, 3);
        EXPECT_TRUE(d.cmdOK->isEnabled());
        EXPECT_TRUE(d.cmdApply->isEnabled());
        // 0 shows 8134 and disables both.
        d.Text1->setText(QStringLiteral("0"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, platform::LoadResString(20000 + 8134));
        EXPECT_EQ(boxes.Shown()[0].Buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Warning);
        EXPECT_FALSE(d.cmdOK->isEnabled());
        EXPECT_FALSE(d.cmdApply->isEnabled());
        ini.AdjustWidth = 0;
        // Called directly because OK is disabled at this point and a click on it would do nothing.
        d.SaveINI();  // a value outside 1 to 99 reaching the store is stored as 8
        EXPECT_EQ(ini.AdjustWidth, 8);
        // Only digits can be typed.
        d.Text1->clear();
        // The letter and the minus sign are dropped, leaving 12. That is within range, so OK works
        // again and stores it.
        Type(d.Text1, QStringLiteral("a1-2"));
        EXPECT_EQ(d.Text1->text(), QStringLiteral("12"));
        d.cmdOK->click();
    });
    EXPECT_EQ(ini.AdjustWidth, 12);
}

// A total-loss click marks the current measuring state in the workspace at once, before OK, so
// Cancel has to undo more than the dialog's own copy. The earlier mark must return, or a search
// that was still pending would be lost.
TEST_F(OptionDlgTest, CancelPutsThePendingReSearchMarkBack) {
    ws->SelState.MeasStateNo = 3;
    ws->MeasState[3].Update = model::UpdateSearch;
    const QByteArray before = IniBytes();
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(4);
        d.Optitem[1]->click();
        EXPECT_EQ(ws->MeasState[3].Update, model::UpdateMultiFiber);
        d.cmdCancel->click();
    });
    EXPECT_EQ(IniBytes(), before);
    EXPECT_EQ(ws->MeasState[3].Update, model::UpdateSearch);

    // Apply then Cancel keeps what Apply stored, the mark as Apply left it.
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(4);
        d.Optitem[1]->click();
        d.cmdApply->click();
        EXPECT_FALSE(d.cmdApply->isEnabled());
        d.OptionTab->setCurrentIndex(0);
        d.ChkWaveform[0]->click();
        d.OptionTab->setCurrentIndex(4);
        d.Optitem[0]->click();
        // Apply has moved the point that Cancel goes back to. Of the clicks, only the preset made
        // before Apply survives: start stays 2, while the marker tick and the first preset are
        // dropped.
        d.reject();  // Esc
    });
    EXPECT_EQ(ini.TLossStart, 2);
    EXPECT_EQ(ini.GraphMarker[0], 0);
    EXPECT_EQ(ws->MeasState[3].Update, model::UpdateMultiFiber);  // the normal mode's next run rebuilds
    EXPECT_EQ(searches, 0);
    EXPECT_TRUE(roles.calls.isEmpty());  // no trace loaded: no refresh
}

TEST_F(OptionDlgTest, OkInMultiFiberModeReSearchesOnceAndRefreshes) {
    ws->SelState.DispMode[0] = model::ModeMultiFiber;
    ws->SelState.MeasStateNo = model::kMeasStateMultiFiber;
    // With traces loaded in this mode, OK has something to search and redraw, unlike the test
    // before, where the call log stays empty.
    ws->SelState.WaveCount = 3;
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(4);
        d.Optitem[1]->click();
        d.cmdOK->click();
    });
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(roles.calls, QStringList{QStringLiteral("DispScreen")});
    EXPECT_EQ(ini.TLossStart, 2);
    // A later change of something else searches nothing, also after a
    // cancelled total-loss click.
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(4);
        // This click sets the mark and Cancel must clear it again. If it stayed, the OK of the
        // next Run, which changes only a graph option, would search a second time.
        d.Check1[1]->click();
        d.cmdCancel->click();
    });
    Run([&](OptionDlg& d) {
        d.ChkWaveform[1]->click();
        d.cmdOK->click();
    });
    EXPECT_EQ(searches, 1);
    // One refresh for each of the two OKs; the cancelled dialog adds none.
    EXPECT_EQ(roles.calls.size(), 2);
}

TEST_F(OptionDlgTest, ChangingPagesKeepsApplyAndSetsTheHelpContext) {
    Run([&](OptionDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Option"));
        // Loading a page sets its controls from code, and that must not count as a change. The
        // first round walks the pages with nothing changed, the second after one real click, and
        // Apply has to keep its state throughout.
        for (bool changed : {false, true}) {
            if (changed) {
                d.OptionTab->setCurrentIndex(0);
                d.ChkWaveform[1]->click();
            }
            for (int p = 0; p < 6; ++p) {
                d.OptionTab->setCurrentIndex(p);
                EXPECT_EQ(d.cmdApply->isEnabled(), changed) << p;
                EXPECT_EQ(ui::HelpContextID(&d), 500 + p);
                // Visibility is asked relative to the dialog, so the answer does not depend on the
                // dialog itself being on screen. Pages 0 and 1 share one panel, and pages 2 and 3
                // share the sample table and text box.
                EXPECT_EQ(d.OptPanel[0]->isVisibleTo(&d), p <= 1) << p;
                EXPECT_EQ(d.OptPanel[2]->isVisibleTo(&d), p == 4) << p;
                EXPECT_EQ(d.SampleTable->isVisibleTo(&d), p == 2 || p == 3) << p;
                EXPECT_EQ(d.OptCalcText->isVisibleTo(&d), p == 2 || p == 3) << p;
                EXPECT_EQ(d.Text1->isVisibleTo(&d), p == 5) << p;
            }
        }
        d.OptionTab->setCurrentIndex(1);
        EXPECT_EQ(d.ChkWaveform[2]->text(), QStringLiteral("Copy with scale label"));
        EXPECT_FALSE(d.CmbFname->isVisibleTo(&d));
        d.cmdCancel->click();
    });
}

TEST_F(OptionDlgTest, ShortCutAndResultChoicesEnableApplyOnlyWhenTheyDiffer) {
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(5);
        d.OptClick[0]->click();  // as stored
        EXPECT_FALSE(d.cmdApply->isEnabled());
        d.OptClick[3]->click();
        EXPECT_TRUE(d.cmdApply->isEnabled());
        // The box at index 2 stands for the value 1 << 2, which gives the 4 checked after OK.
        d.ChkSpliceErr[2]->click();
        d.cmdOK->click();
    });
    EXPECT_EQ(ini.ShortCutAction, -1);
    EXPECT_EQ(ini.AverageLossItem, 0);
    EXPECT_EQ(ini.SpliceErrorOut, 4);
}

TEST_F(OptionDlgTest, DispersionViewOffersOnlyTheGraphPages) {
    ws->SelState.DispMode = {model::ModeNormal, 2};
    Run([&](OptionDlg& d) {
        for (int p = 0; p < 6; ++p) EXPECT_EQ(d.OptionTab->isTabEnabled(p), p < 2) << p;
        d.cmdCancel->click();
    });
}

TEST_F(OptionDlgTest, CaptionCharacterPastTheColumnWidthIsRefused) {
    Run([&](OptionDlg& d) {
        d.OptionTab->setCurrentIndex(4);
        d.OptTLossName->clear();
        Type(d.OptTLossName, QString(20, QLatin1Char('W')));
        const QString text = d.OptTLossName->text();
        const QFontMetricsF m(owner->font());
        EXPECT_GT(text.size(), 0);
        EXPECT_LT(text.size(), 20);
        // The limit is 1005 / 15 = 67. The two checks hold it from both sides: the accepted text
        // plus 1 stays below 67, and one more W would reach it. The text must therefore be
        // measured in the owner's font, as here.
        EXPECT_LT(m.horizontalAdvance(text) + 1, 1005.0 / 15);
        EXPECT_GE(m.horizontalAdvance(text + QLatin1Char('W')) + 1, 1005.0 / 15);
        EXPECT_TRUE(d.cmdApply->isEnabled());
        d.cmdCancel->click();
    });
}

TEST_F(OptionDlgTest, PreviewsFollowTheControls) {
    ini.GraphColor[0] = 0;
    Run([&](OptionDlg& d) {
        // Looks the element up anew on each call, so it shows the drawing as it is after the last
        // click. A name that is not found gives a default element, which avoids reading through a
        // null pointer.
        auto item = [](const batch::OptionPreview* p, const char* name) {
            const batch::PreviewElement* e = p->Drawing().Find(QString::fromLatin1(name));
            return e ? *e : batch::PreviewElement{};
        };
        EXPECT_EQ(item(d.ItemG, "Line1(0)").Color, batch::kBlack);
        d.OptBcolor[1]->click();  // a background colour chooses colour printing
        EXPECT_TRUE(d.Optcolor[1]->isChecked());
        EXPECT_EQ(d.Work.GraphColor[0], 2);
        EXPECT_EQ(item(d.ItemG, "Line1(0)").Color, batch::kGreen);
        EXPECT_EQ(item(d.ItemG, "ItemG").Color, batch::kWhite);
        d.CmbFname->setCurrentIndex(1);
        EXPECT_EQ(item(d.ItemG, "fname").Text, QStringLiteral("File:  Velmora.dat"));
        d.OptionTab->setCurrentIndex(1);
        // Each graph page has its own colour mode: the click on page 0 changed GraphColor[0] to 2,
        // while page 1 still draws with the 1 that SetUp put in GraphColor[1].
        EXPECT_EQ(item(d.ItemG, "ItemG").Color, batch::kLightGrey);  // page 1's own mode
        EXPECT_FALSE(item(d.ItemG, "fname").Visible);
        d.OptionTab->setCurrentIndex(2);
        d.OptMark[1]->click();
        EXPECT_EQ(item(d.SampleTable, "label2(1)").Text, QStringLiteral("1"));
        d.OptionTab->setCurrentIndex(4);
        EXPECT_TRUE(item(d.ItemG2, "Line2(7)").Visible);
        // Both boxes start unticked here, so this click ticks the second one, which hides the line
        // in the preview and is stored as connection value 2.
        d.Check1[1]->click();
        EXPECT_FALSE(item(d.ItemG2, "Line2(7)").Visible);
        d.cmdOK->click();
    });
    EXPECT_EQ(ini.GraphColor[0], 2);
    EXPECT_EQ(ini.PrintFileName, 1);
    EXPECT_EQ(ini.EventMark[0], 0);
    EXPECT_EQ(ini.TLossConnection, 2);
}

}  // namespace
