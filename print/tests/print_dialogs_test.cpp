// The print and notes dialogs as File > Print and the batch print show them,
// answered by a script in place of the modal loop.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <tuple>

#include "mainwindow/core/settings.h"
#include "print/tests/print_window.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "print/notes_dlg.h"
#include "print/print_dlg.h"
#include "print/print_output.h"
#include "testsupport/qt_app.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace {

using print::NotesDlg;
using print::PrintDlg;

// Fixture that runs the dialogs through PrintOutput, the way the program opens them, rather than
// constructing them directly. Each test sets up the workspace and settings, plays the user in a
// callback, then checks what reached ini or Expand.
class PrintDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        // Both print options are set to 1 further down, after this zeroing, so a 0 found there
        // later was written by the dialog.
        std::memset(&ini, 0, sizeof ini);
        ws.LangOffset = LangOffset();
        look.SetCommonFont(LangOffset(), WindowSize(), {});
        look.SetSizeMode(WindowSize());
        output = std::make_unique<print::PrintOutput>(ws, settings, look, shell.Copy(ws), shell.Picture, shell.Dialogs,
                                                      shell.Display, shell.Output);
        // One wave with two landmarks leaves the landmark box usable, so a test that finds it
        // locked has seen the effect of the measurement mode and not of missing data.
        ws.SelState.WaveCount = 1;
        ws.CurWaveRec().LandmarkCount = 2;
        ini.PrintEventComments = 1;
        ini.PrintLandmark = 1;
    }
    // Virtual so that the parameterised fixtures below can supply their own values. They are read
    // in SetUp because a call from this class's constructor would not reach the overrides.
    virtual int LangOffset() const { return 20000; }
    virtual int WindowSize() const { return 0; }
    // Shows the dialog through the link; `act` plays the user.
    // Returns the dialog's answer.
    model::DlgResult Show(bool batch, const std::function<void(PrintDlg&)>& act) {
        // The string number is the language offset plus the caption's own number: 20000 + 5220 =
        // 25220 for the batch caption, 10000 + 5201 = 15201 for the plain one in the other
        // language.
        const QString caption = platform::LoadResString(LangOffset() + (batch ? 5220 : 5201));
        // The script sees each modal dialog that opens; the cast hands on just the print dialog,
        // so a test that must answer the notes dialog too needs its own script.
        ui::ModalDialogScript script([&](QDialog& d) {
            if (auto* dlg = qobject_cast<PrintDlg*>(&d)) act(*dlg);
        });
        return output->PrintDlg(caption, batch);
    }

    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    // A reference into settings, so it has to be declared after it.
    model::SettingsBlock& ini = settings.IniData;
    testing_print::PrintWindow shell;
    ui::WindowLook look;
    // Declared last so that it is destroyed first, while the workspace, settings, look and shell
    // it was built over still exist.
    std::unique_ptr<print::PrintOutput> output;
};

TEST_F(PrintDialogsTest, MarkerMeasurementLocksEventCommentsAndLandmarks) {
    ws.CurMeasState().Mode = model::StepMarker;
    const model::DlgResult answer = Show(false, [](PrintDlg& d) {
        // SetUp stored 1 for both options, yet marker mode opens the boxes unchecked and locked.
        for (QCheckBox* box : {d.ChkEvcom, d.ChkLM}) {
            EXPECT_EQ(box->checkState(), Qt::Unchecked);
            EXPECT_FALSE(box->isEnabled());
        }
        EXPECT_EQ(d.HelpContextID(), 85);
        // The plain dialog ends at the Expand frame.
        EXPECT_EQ(d.height(), d.ExpandFrame->y());
        d.CmdOk->click();
    });
    EXPECT_EQ(answer, model::DlgChanged);
    // OK stores the boxes as they stand, so the locked, unchecked state replaces the 1s from
    // SetUp.
    EXPECT_EQ(ini.PrintEventComments, 0);
    EXPECT_EQ(ini.PrintLandmark, 0);
}

TEST_F(PrintDialogsTest, GraphicsThenResultsReenablesByLandmarks) {
    for (int landmarks : {2, 0}) {
        ws.CurWaveRec().LandmarkCount = landmarks;
        Show(false, [&](PrintDlg& d) {
            // Format 2 locks both boxes. Going back to format 1 frees the event comments in both
            // passes, but the landmark box comes back only for a wave with landmarks: enabled with
            // 2, still disabled with 0.
            d.OptMode[2]->click();
            EXPECT_FALSE(d.ChkEvcom->isEnabled());
            EXPECT_FALSE(d.ChkLM->isEnabled());
            d.OptMode[1]->click();
            EXPECT_TRUE(d.ChkEvcom->isEnabled());
            EXPECT_EQ(d.ChkLM->isEnabled(), landmarks != 0);
            d.CmdOk->click();
        });
        EXPECT_EQ(ini.PrintFormat, 1);
    }
}

TEST_F(PrintDialogsTest, BatchInMultiFiberModeStoresGrayedExpandOptions) {
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    // A stored 0 that has to give way to the grayed state, so the 2 read back at the end cannot be
    // a leftover.
    output->Expand.ExpandHori = 0;
    Show(true, [](PrintDlg& d) {
        for (QCheckBox* box : {d.ChkMode, d.ChkFix, d.ChkIOR, d.ChkScreen, d.ChkHori}) {
            EXPECT_EQ(box->checkState(), Qt::PartiallyChecked) << box->objectName().toStdString();
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        }
        EXPECT_EQ(d.Label1->text(), QStringLiteral("You click OK button,"));
        EXPECT_EQ(d.HelpContextID(), 420);
        d.CmdOk->click();
    });
    const print::ExpandOptions& e = output->Expand;
    // Grayed is stored as 2, whereas Qt's own PartiallyChecked is 1 and its Checked is 2; the
    // check state therefore cannot be stored by a plain cast.
    for (std::int16_t v : {e.ExpandFix, e.ExpandMode, e.ExpandIOR, e.ExpandScreen, e.ExpandHori}) EXPECT_EQ(v, 2);
}

TEST_F(PrintDialogsTest, BatchCaptionsByModeAndTheFixLock) {
    ws.CurMeasState().Mode = model::StepMarker;
    ws.CurWaveRec().MarkerMode = 2;
    const model::DlgResult answer = Show(true, [](PrintDlg& d) {
        EXPECT_EQ(d.HelpContextID(), 225);
        // The doubled ampersand is Qt's escape for a literal one; text() returns the caption with
        // the escape still in it.
        EXPECT_EQ(d.ChkMode->text(), QStringLiteral("Print in Current Measurement mode with Loss && TORL mode"));
        EXPECT_EQ(d.ChkFix->text(), QStringLiteral("Print at Current Marker Position"));
        EXPECT_TRUE(d.ChkEvcom->isEnabled());  // the batch caller enables it
        // Ticking the fixed position ticks the mode box and locks it. Unticking lifts the lock but
        // leaves the tick in place, so the two clicks do not restore the starting state.
        d.ChkFix->click();
        EXPECT_EQ(d.ChkMode->checkState(), Qt::Checked);
        EXPECT_FALSE(d.ChkMode->isEnabled());
        d.ChkFix->click();
        EXPECT_EQ(d.ChkMode->checkState(), Qt::Checked);
        EXPECT_TRUE(d.ChkMode->isEnabled());
        d.CmdCancel->click();
    });
    EXPECT_EQ(answer, model::DlgCancelled);

    // With no wave loaded the mode box is locked and unchecked, whatever the measurement mode set
    // above.
    ws.SelState.WaveCount = 0;
    Show(true, [](PrintDlg& d) {
        EXPECT_FALSE(d.ChkMode->isEnabled());
        EXPECT_EQ(d.ChkMode->checkState(), Qt::Unchecked);
    });
}

TEST_F(PrintDialogsTest, CancelledNotesKeepThePrintDialogOpenAndStoreNothing) {
    ini.PrintNotes = 1;
    ini.PrintFormat = 0;
    bool stillOpen = false;
    model::DlgResult answer = model::DlgPopupNone;
    {
        // Show would skip the notes dialog, so this script answers both. With PrintNotes set, the
        // click on OK opens the notes inside itself, and this callback runs a second time before
        // that click returns.
        ui::ModalDialogScript script([&](QDialog& d) {
            if (auto* dlg = qobject_cast<PrintDlg*>(&d)) {
                dlg->OptMode[1]->click();
                dlg->CmdOk->click();
                // Read after the nested notes dialog has been cancelled, so it tells whether that
                // cancel kept OK from accepting the print dialog.
                stillOpen = dlg->result() != QDialog::Accepted;
            } else if (auto* notes = qobject_cast<NotesDlg*>(&d)) {
                notes->NoteText[0]->setText(QStringLiteral("changed"));
                notes->CmdCancel->click();
            }
        });
        answer = output->PrintDlg(platform::LoadResString(20000 + 5201), false);
    }
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer, model::DlgCancelled);
    // Format 1 was chosen and OK clicked, but the stored 0 stays: nothing is written until the
    // notes are accepted too.
    EXPECT_EQ(ini.PrintFormat, 0);
    EXPECT_EQ(ini.Notes[0][0], 0);
}

TEST_F(PrintDialogsTest, NoteLinesFillTheirEightyBytes) {
    const QString full(80, QLatin1Char('n'));
    const QString wide = QString(39, QLatin1Char('a')) + QString::fromUtf8("測定");  // 45 bytes
    // Filling the notes with a non-zero byte exposes a missing terminator: a short line stored
    // without its 0 would read back with x characters after it.
    std::memset(ini.Notes, 'x', sizeof ini.Notes);
    {
        NotesDlg dlg(ws, ini, look, nullptr);
        // maxLength counts characters, not bytes, so 27 three-byte characters pass the edit field
        // and the 80-byte limit has to be applied when the line is stored.
        EXPECT_EQ(dlg.NoteText[0]->maxLength(), 80);
        dlg.NoteText[0]->setText(full);
        dlg.NoteText[1]->setText(QStringLiteral("short  "));
        dlg.NoteText[2]->setText(QString(26, QChar(0x6E2C)) + QStringLiteral("ab"));  // 80 bytes
        dlg.NoteText[3]->setText(QString(27, QChar(0x6E2C)));                         // 81 bytes
        dlg.NoteText[4]->setText(wide);
        dlg.CmdOk_Click();
        EXPECT_EQ(dlg.Answer(), model::DlgChanged);
    }
    // A line of exactly 80 bytes leaves no room for a terminator, so it must be read with an
    // explicit length.
    EXPECT_EQ(QByteArray(ini.Notes[0], 80), full.toLatin1());
    EXPECT_EQ(QByteArray(ini.Notes[1]), QByteArray("short"));
    EXPECT_EQ(QByteArray(ini.Notes[2], 80), (QString(26, QChar(0x6E2C)) + QStringLiteral("ab")).toUtf8());
    // Over 80 bytes: the whole characters within 79 bytes and a 0.
    EXPECT_EQ(QByteArray(ini.Notes[3]), QString(26, QChar(0x6E2C)).toUtf8());

    // A second dialog loads the stored bytes, which proves that the unterminated 80-byte line and
    // the mixed-width line survive the round trip. Its answer stays Cancelled until OK is pressed.
    NotesDlg again(ws, ini, look, nullptr);
    EXPECT_EQ(again.NoteText[0]->text(), full);
    EXPECT_EQ(again.NoteText[4]->text(), wide);
    EXPECT_EQ(again.Answer(), model::DlgCancelled);
}

// The batch print's Expand options show their whole captions, the longest
// wording of every mode included, in each window size and language.
class ExpandCaptionsFit : public PrintDialogsTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    // GetParam is valid here because SetUp runs once the test instance has its parameter.
    int WindowSize() const override { return std::get<0>(GetParam()); }
    int LangOffset() const override { return std::get<1>(GetParam()); }
};

TEST_P(ExpandCaptionsFit, EveryCaptionIsWhole) {
    struct Mode {
        std::int16_t Step;
        std::int16_t MarkerMode;
    };
    for (const Mode m : {Mode{model::StepEventTable, 0}, Mode{model::StepMarker, 1}, Mode{model::StepMarker, 2}}) {
        ws.CurMeasState().Mode = m.Step;
        ws.CurWaveRec().MarkerMode = m.MarkerMode;
        Show(true, [](PrintDlg& d) {
            // The path is shown before anything is measured, so the checks cover the layout with
            // the path in place.
            d.ShowOutputFile(QStringLiteral("/tmp/out.pdf"));
            // contentsRect is in the frame's own coordinates and a box's geometry in its parent's,
            // so the two can be compared only while the boxes are direct children of the frame.
            const QRect frame = d.ExpandFrame->contentsRect();
            for (QCheckBox* box : {d.ChkMode, d.ChkFix, d.ChkIOR, d.ChkScreen, d.ChkHori}) {
                SCOPED_TRACE(box->text().toStdString());
                // sizeHint is the width the caption needs in the current font; a narrower box
                // would cut the text off.
                EXPECT_GE(box->width(), box->sizeHint().width());
                EXPECT_LE(box->geometry().right(), frame.right());
            }
            EXPECT_LE(d.ExpandFrame->geometry().right(), d.width());
            EXPECT_LE(d.ExpandFrame->geometry().bottom(), d.height());
            d.CmdCancel->click();
        });
    }
}

// Three sizes by two languages give six runs, each opening the dialog for three modes.
INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, ExpandCaptionsFit,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(20000, 10000)));

}  // namespace

namespace {

// The output file's path stands clear of what follows it: the plain
// dialog's bottom edge and the batch dialog's Expand frame, by the margin
// the form keeps at its left edge, in each window size and language.
class OutputFileRoom : public PrintDialogsTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    int WindowSize() const override { return std::get<0>(GetParam()); }
    int LangOffset() const override { return std::get<1>(GetParam()); }
};

TEST_P(OutputFileRoom, ThePathKeepsTheFormsMarginBelowIt) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "plain");
        Show(batch, [&](PrintDlg& d) {
            d.ShowOutputFile(QStringLiteral("/home/user/Documents/reports/QL518300C_py.pdf"));
            // A failed ASSERT leaves just this callback, not the whole test, but it keeps the null
            // label from being read below.
            ASSERT_NE(d.LblOutputFile, nullptr);
            const QRect label = d.LblOutputFile->geometry();
            const int below = batch ? d.ExpandFrame->geometry().top() : d.height();
            // QRect's bottom is the last row inside the label, hence the + 1. A label at left 8
            // with top 100 and height 20 ends at row 119, so what follows may start no higher than
            // 128.
            EXPECT_GE(below - (label.bottom() + 1), label.left());
            d.CmdCancel->click();
        });
    }
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, OutputFileRoom,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(20000, 10000)));

}  // namespace
