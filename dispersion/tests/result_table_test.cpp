// The result table window over a fitted synthetic set (offscreen): plans,
// grid size, the user's grid with its checks on leaving a box, copy, CSV
// output and a fit that fails.
#include "dispersion/result_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <cstring>
#include <sys/stat.h>

#include "dispersion/dispersion_panels.h"
#include "dispersion/tests/panel_window.h"
#include "libs/cdcalc/cdcalc.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "libs/tracestore/tracestore.h"
#include "dispersion/tests/recording_window.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/qt_app.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace {

using dispersion::ResultTable;

// Fixture for the tests below: it keeps the model, the link's panels and the recorded message
// boxes alive while result table windows open and close over them. The windows share link.State,
// so a plan or grid set in one window, or written by the test beforehand, is what the next window
// starts from.
class ResultTableTest : public ::testing::Test, public testing_dispersion::PanelWindow {
protected:
    // The order matters: the synthetic set must be in the slots and the store before the panels
    // are placed and loaded. The two selections at the end go to the trace store, which is global,
    // not to this fixture.
    void SetUp() override {
        // The offset sets the measured wavelengths apart from the nominal ones: the member at 1310
        // nm gets 1310 * 1000 + 230 = 1310230 pm.
        testing_dispersion::StartSmfSet(ws, 230);
        Place(link);
        link.Load();
        tracestore::dg_cdSelectAprox(0, 1);
        tracestore::dg_cdSelectWavelenNo(0, 1);
    }
    // The dialog runner is global and may hold references to locals of a finished test body, as in
    // the CSV test, so it is dropped here. Starting the store afresh keeps this test's selections
    // out of the next one.
    void TearDown() override {
        tracedialogs::SetDialogRunner({});
        tracestore::d_ini_commem();
    }
    // The caller owns the window. It is shown and activated, and the pending events are run,
    // because the tests on leaving a box depend on working keyboard focus.
    std::unique_ptr<ResultTable> Open() {
        auto w = std::make_unique<ResultTable>(ws, link.State, roles.Dialogs, look, nullptr);
        w->show();
        w->activateWindow();
        QApplication::processEvents();
        return w;
    }
    // Taking the focus also takes it from the box that had it, which is how the tests set off the
    // check on leaving. The events are run so that whatever the change queued is done before the
    // next assertion.
    static void Focus(QWidget* w, Qt::FocusReason reason = Qt::OtherFocusReason) {
        w->setFocus(reason);
        QApplication::processEvents();
    }
    // A click as the user makes it: the press gives the control the focus,
    // then press and release reach it.
    static void Click(QWidget* w) {
        // The focus moves first, so the box being left is checked before the button sees the
        // press. Both mouse events are sent whatever the check did, which lets a test show that a
        // refused value also stops the button.
        Focus(w, Qt::MouseFocusReason);
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    // Sends one key press per character straight to the box, so its key filter judges each of
    // them. The key code is 0 and only the text counts; setText would go past the filter.
    static void Type(QWidget* box, const char* text) {
        for (const char* p = text; *p; ++p) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(*p)));
            QApplication::sendEvent(box, &e);
        }
    }
    // The handler is called outright, so the plan is applied when this returns, even if the index
    // was already the current one.
    static void Choose(ResultTable& w, int plan) {
        w.CboITU->setCurrentIndex(plan);
        w.CboITU_Click();
    }
    // First lines of the messages so far, oldest first. The list grows through the whole test, so
    // later expectations must count the earlier messages too.
    QStringList Texts() const {
        QStringList t;
        for (const platform::ShownMsgBox& b : boxes.Shown()) t << b.Text.section(QLatin1Char('\n'), 0, 0);
        return t;
    }

    // Members are built in this order, and link is made from ws and roles, so both must stay above
    // it.
    model::Workspace ws;
    ui::WindowLook look;
    testing_dispersion::RecordingWindow roles;
    dispersion::DispersionPanels link = roles.Panels(ws);
    platform::MsgBoxScript boxes;
};

// Checks the first and last frequency of a plan, the formatted columns, the grid's width with and
// without a scroll bar, and the copied text, all in one window.
TEST_F(ResultTableTest, PlansFillTheGridWithTheLibrarysValues) {
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Result Table"));
    EXPECT_EQ(w->CboITU->count(), 13);
    EXPECT_EQ(w->CboITU->itemText(0), QStringLiteral("ITU-T 50GHz"));
    EXPECT_EQ(w->CboITU->itemText(12), QStringLiteral("Customize"));
    // From 196.1 down to 192.1 THz in steps of 0.05 there are 4.0 / 0.05 = 80 steps, so 81 values,
    // plus the header row.
    ASSERT_EQ(w->GrdResult->Rows(), 82);
    EXPECT_EQ(w->GrdResult->TextMatrix(1, 0), QStringLiteral("196.100"));
    EXPECT_EQ(w->GrdResult->TextMatrix(81, 0), QStringLiteral("192.100"));
    double delay = 0, dispersion = 0, slope = 0;
    // The call names no fit, so it works on the one cdcalc holds after the window was opened; it
    // must therefore come after Open. The expected texts are built from the same numbers with each
    // column's own count of decimals.
    cdcalc::a_CDCalcLevel(cdcalc::a_FreqToWlen(196.1, 3), &delay, &dispersion, &slope);
    EXPECT_EQ(w->GrdResult->TextMatrix(1, 1), model::FormatPattern(delay, QStringLiteral("#0.000")));
    EXPECT_EQ(w->GrdResult->TextMatrix(1, 2), model::FormatPattern(dispersion, QStringLiteral("#0.00")));
    EXPECT_EQ(w->GrdResult->TextMatrix(1, 3), model::FormatPattern(slope, QStringLiteral("0.00000")));
    EXPECT_EQ(w->GrdResult->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(w->CmdCopy->isEnabled());
    EXPECT_TRUE(w->CmdOutput->isEnabled());
    EXPECT_FALSE(w->TxtFreqStart->isEnabled());
    // Kept for comparison, since the next choice of plan narrows the grid.
    const int wide = w->GrdResult->width();

    // Four rows: no scroll bar, narrower by its width.
    Choose(*w, 3);
    EXPECT_EQ(w->GrdResult->Rows(), 5);
    EXPECT_EQ(w->GrdResult->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NEAR(wide - w->GrdResult->width(), w->style()->pixelMetric(QStyle::PM_ScrollBarExtent), 1);
    EXPECT_EQ(link.State.FreqPlanNo, 3);

    // Copy of plan 7: five lines, tabs, CR LF after each.
    Choose(*w, 7);
    w->CmdCopy->click();
    const QString clip = QGuiApplication::clipboard()->text();
    // The header and the four rows each end in CR LF, which makes five.
    EXPECT_EQ(clip.count(QStringLiteral("\r\n")), 5);
    EXPECT_TRUE(clip.startsWith(QStringLiteral("Frequency[THz]\tDelay[ps/km]\t")));
    EXPECT_TRUE(clip.endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(boxes.Shown().empty());
}

// One long session in a single window: each step starts from the texts, the focus and the messages
// the step before left behind, so the steps can't be reordered.
TEST_F(ResultTableTest, UserGridIsCheckedOnLeavingABoxAndConfirmed) {
    auto w = Open();
    Choose(*w, 12);
    EXPECT_EQ(w->GrdResult->Rows(), 1) << "the header only";
    EXPECT_FALSE(w->CmdCopy->isEnabled());
    EXPECT_FALSE(w->CmdOutput->isEnabled());
    EXPECT_EQ(link.State.FreqPlanNo, 0) << "not before the confirmation";
    EXPECT_EQ(w->TxtFreqInterval->text(), QStringLiteral("100"));
    EXPECT_EQ(w->TxtFreqStart->text(), QStringLiteral("196.100"));

    // Keys: no "," or "-" in the start box, no "." in the spacing box; the
    // start is cut to three decimals with the caret kept.
    Focus(w->TxtFreqStart);
    // Position 5 is just after "196.1". Of the three keys only the 9 gets in, giving "196.1900";
    // the cut to three decimals leaves "196.190", with the caret at 6, behind the 9.
    w->TxtFreqStart->setCursorPosition(5);
    Type(w->TxtFreqStart, ",-9");
    EXPECT_EQ(w->TxtFreqStart->text(), QStringLiteral("196.190"));
    EXPECT_EQ(w->TxtFreqStart->cursorPosition(), 6);

    // Leaving the start box with 250 for Confirm: 8139, the text back, the
    // focus kept, and Confirm does nothing.
    w->TxtFreqStart->setText(QStringLiteral("250"));
    Click(w->CmdSet);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("The inputted frequency is outside the range")});
    EXPECT_EQ(w->TxtFreqStart->text(), QStringLiteral("196.100"));
    EXPECT_EQ(w->focusWidget(), w->TxtFreqStart);
    EXPECT_EQ(link.State.FreqPlanNo, 0);
    EXPECT_EQ(w->GrdResult->Rows(), 1);

    // Spacing 50, end 240, then start 180 accepted last: the end moves to
    // 230 (8140) and the table has 1001 rows.
    Focus(w->TxtFreqInterval);
    w->TxtFreqInterval->clear();
    // The point is refused, so "5.0" arrives as "50".
    Type(w->TxtFreqInterval, "5.0");
    EXPECT_EQ(w->TxtFreqInterval->text(), QStringLiteral("50"));
    Focus(w->TxtFreqEnd);
    // The range check accepts 240 by itself; it is the number of rows that later makes it too far.
    w->TxtFreqEnd->setText(QStringLiteral("240"));
    Focus(w->TxtFreqStart);
    w->TxtFreqStart->setText(QStringLiteral("180"));
    // From 180 to 240 THz at 50 GHz would take 1201 rows. With 1001 allowed, the end becomes 180 +
    // 1000 * 0.05 = 230.
    Click(w->CmdSet);
    // The start box was the last one accepted, and the end gives way to it. The next test shows
    // the opposite case.
    EXPECT_EQ(w->LastEdited, 2);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    // Index 1, because the range message from the earlier step is still at index 0.
    EXPECT_EQ(boxes.Shown()[1].Text,
              QStringLiteral("The number of data cannot be displayed more than 1002 lines in result table."));
    EXPECT_EQ(w->TxtFreqEnd->text(), QStringLiteral("230.000"));
    EXPECT_EQ(w->TxtFreqStart->text(), QStringLiteral("180.000"));
    EXPECT_EQ(w->GrdResult->Rows(), 1002);
    EXPECT_EQ(w->GrdResult->TextMatrix(1001, 0), QStringLiteral("230.000"));
    EXPECT_TRUE(w->CmdCopy->isEnabled());
    EXPECT_EQ(link.State.FreqPlanNo, 12);
    EXPECT_EQ(link.State.CustomEndFreq, 230.0);
    EXPECT_EQ(link.State.CustomFreqSpacing, 50);

    // Close takes the focus without the check.
    Focus(w->TxtFreqStart);
    w->TxtFreqStart->setText(QStringLiteral("250"));
    Click(w->CmdClose);
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_FALSE(w->isVisible());

    // The plan and the user's grid outlive the window.
    auto again = Open();
    EXPECT_EQ(again->CboITU->currentIndex(), 12);
    EXPECT_EQ(again->TxtFreqEnd->text(), QStringLiteral("230.000"));
    EXPECT_EQ(again->GrdResult->Rows(), 1002);
    EXPECT_TRUE(again->CmdOutput->isEnabled());
}

// With no box edited before the confirmation, the end stays and the start gives way: 240 - 1000 *
// 0.05 = 190. The grid is put into the state before Open, so the boxes start from it.
TEST_F(ResultTableTest, ConfirmingAtOnceKeepsTheEnd) {
    link.State.CustomStartFreq = 180.0;
    link.State.CustomEndFreq = 240.0;
    link.State.CustomFreqSpacing = 50;
    auto w = Open();
    Choose(*w, 12);
    w->CmdSet_Click();
    EXPECT_EQ(w->TxtFreqStart->text(), QStringLiteral("190.000"));
    EXPECT_EQ(w->TxtFreqEnd->text(), QStringLiteral("240.000"));
    EXPECT_EQ(w->GrdResult->Rows(), 1002);
}

// Writes the table twice to the same path, first as a new file and then over a read-only one, with
// the save dialog answered by a runner.
TEST_F(ResultTableTest, CsvOutputThroughTheSaveDialog) {
    QTemporaryDir dir;
    model::TraceRecord& cur = ws.CurWaveRec();
    // The current record and slot 0 get different names, so the test can tell which one feeds the
    // proposed file name and which one the first line of the file.
    std::strcpy(cur.FileName, "member.cdm");
    std::strcpy(ws.WaveRec(0).FileName, "first.cdm");
    std::strcpy(ws.WaveRec(0).Title, "Route 7");
    cur.FileKind = 10;
    // Set in the state before Open, so the window comes up with plan 7 without a choice being
    // made.
    link.State.FreqPlanNo = 7;
    auto w = Open();
    QString proposed;
    // Installs a runner that notes the proposed name before overwriting it, then presses OK.
    // Folder and name are captured by value because the runner is called after this lambda has
    // returned; the cast throws if some other dialog turns up.
    auto answer = [&](const QString& folder, const QString& name) {
        tracedialogs::SetDialogRunner([&, folder, name](QDialog& d) {
            auto& s = dynamic_cast<tracedialogs::SaveFileDialog&>(d);
            proposed = s.FileName[0]->text();
            s.Folder->setText(folder);
            s.FileName[0]->setText(name);
            s.CmdOK->click();
            return s.result();
        });
    };
    answer(dir.path(), QStringLiteral("table.csv"));
    // The umask belongs to the whole process, so it is put back right after the output. Under 077
    // a file created with mode 0666 ends up as 0600, readable and writable by the owner only.
    const mode_t mask = ::umask(077);
    w->CmdOutput_Click();
    ::umask(mask);
    EXPECT_EQ(proposed, QStringLiteral("member.CSV"));
    QFile f(dir.filePath(QStringLiteral("table.csv")));
    EXPECT_EQ(f.permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
        << "a new file takes its mode from the umask";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    f.close();
    // Four heading lines, the plan's four rows, and the empty piece that split leaves after the
    // last CR LF.
    ASSERT_EQ(lines.size(), 8 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("first.cdm")) << "a set member names the set's first member";
    EXPECT_EQ(lines[1], QStringLiteral("ITU-T SMF/NZDSF 1000GHz"));
    EXPECT_EQ(lines[2], QStringLiteral("Route 7"));
    EXPECT_EQ(lines[3], QStringLiteral("Frequency [THz],Delay  [ps/km],Dispersion [ps/nm/km], Slope   [ps/nm/nm/km]"));
    EXPECT_EQ(lines[4].section(QLatin1Char(','), 0, 0), QStringLiteral("195.500"));

    // A read-only target: 8017 and the old bytes kept.
    ASSERT_TRUE(QFile::setPermissions(f.fileName(), QFileDevice::ReadOwner));
    const QByteArray before = [&] {
        f.open(QIODevice::ReadOnly);
        const QByteArray b = f.readAll();
        f.close();
        return b;
    }();
    // Plan 0 has 81 rows instead of four, so any write that got through would change the bytes.
    // The runner is still installed and answers with the same path.
    Choose(*w, 0);
    w->CmdOutput_Click();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Permission denied."));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    // The failed output must leave no second file in the folder either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("table.csv")});
}

// Only the member in slot 0 stays switched on, too little for the fit. The others are switched off
// before Open because the fit runs, and its message appears, while the window opens.
TEST_F(ResultTableTest, AFitThatFailsLeavesTheTableEmpty) {
    for (int i = 1; i < 4; ++i) ws.WaveRec(i).DispOn = 0;
    auto w = Open();
    ASSERT_EQ(Texts(), QStringList{QStringLiteral("Cannot calculate approximation formula")});
    EXPECT_EQ(w->GrdResult->Rows(), 1);
    EXPECT_FALSE(w->CmdCopy->isEnabled());
    EXPECT_FALSE(w->CmdOutput->isEnabled());
}

}  // namespace
