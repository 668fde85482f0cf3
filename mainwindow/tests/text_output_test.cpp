// File > Text Output... on the sample dispersion set, with the save dialog
// answered by script: the written files against golden files in both
// layouts, the dialog's proposal, Cancel, the length warning and the file
// errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "model/units.h"
#include "platform/strings.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "ui/modal_dialog.h"
#include "testsupport/file_bytes.h"

using tracedialogs::OpenFileDialog;
using tracedialogs::SaveFileDialog;

namespace {

using testsupport::FileBytes;

// These tests drive the real main form from opening a dispersion set to the text file it writes.
// SetUp copies the sample into a folder of its own and opens it through a scripted open dialog. A
// test then picks the layout, and TextOutput answers the save dialog while the menu command runs.
// The outcome is read from the file's bytes, the message boxes shown and the answer kept in
// links->CDTextAnswer. The dialog runner is shared by the whole program, so it is set just before
// a command and cleared right after.
class TextOutputTest : public testing_mainwindow::MainFormEnv {
protected:
    void SetUp() override {
        MainFormEnv::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the rest would run on a half-made environment.
        if (HasFatalFailure()) return;
        // The slash at the end matters: paths are built below by plain joining, as in data + kSet.
        data = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QL_SAMPLES_DIR "/ql__dispersion.cdm"), data + kSet));
        Make().Initialize();
        // In place before the open, so that a message raised by it is caught and fails the check
        // at the end.
        platform::MsgBoxScript boxes;
        tracedialogs::SetDialogRunner([&](QDialog& d) {
            // A cast to a reference throws when another kind of dialog turns up, so the wrong
            // dialog cannot be answered by mistake.
            auto& o = dynamic_cast<OpenFileDialog&>(d);
            // Empties name boxes 1 to 7, so that box 0 alone names a file to open.
            for (int i = 1; i < 8; ++i) o.FileName[i]->clear();
            o.Folder[0]->setText(data);
            o.FileName[0]->setText(kSet);
            // Qt sends textEdited only for a user's typing, not for setText, so the signal is sent
            // by hand to run what is connected to it.
            emit o.FileName[0]->textEdited(kSet);
            return int(QDialog::Accepted);
        });
        form->Opening().Menu_Open();
        tracedialogs::SetDialogRunner({});
        // The set opens in the fiber end view. The fiber end test relies on this and switches
        // nothing.
        ASSERT_EQ(ws.SelState.DispMode[1], model::ViewFiberEnd);
        ASSERT_TRUE(boxes.Shown().empty());
    }
    // Clears the runner once more, because an exception thrown out of a script skips the clearing
    // after the command.
    void TearDown() override {
        tracedialogs::SetDialogRunner({});
        MainFormEnv::TearDown();
    }

    // Presses the panel's real button, then checks the mode, since the graph layout is written
    // only from this view.
    void ShowDelayGraph() {
        form->findChild<QPushButton*>(QStringLiteral("CmdCD(0)"))->click();
        ASSERT_EQ(ws.SelState.DispMode[1], 2);
    }
    // File > Text Output... with the dialog answered by `edit`: true for OK.
    void TextOutput(const std::function<bool(SaveFileDialog&)>& edit) {
        // The runner holds `edit` by reference, which is valid because the command finishes before
        // this method returns.
        tracedialogs::SetDialogRunner([&](QDialog& d) {
            auto& s = dynamic_cast<SaveFileDialog&>(d);
            if (!edit(s)) return int(QDialog::Rejected);
            // Pressing the real button lets the dialog's own handling of OK run. The result is
            // then read back, because OK need not have accepted the dialog.
            s.CmdOK->click();
            return s.result();
        });
        form->WindowCmds().Menu_TextOutput();
        tracedialogs::SetDialogRunner({});
    }
    // Writes the file under `name` in the data folder.
    void TextOutputAs(const QString& folder, const QString& name) {
        TextOutput([&](SaveFileDialog& s) {
            s.Folder->setText(folder);
            s.FileName[0]->setText(name);
            return true;
        });
    }
    // The file against the golden file of that name.
    void ExpectGolden(const QString& path, const char* golden) {
        // Both files are read before anything is written. With QL_WRITE_GOLDEN set, a difference
        // replaces the golden file, yet this run still fails against the old bytes; the next run
        // compares with the new ones.
        const QByteArray actual = FileBytes(path);
        const QByteArray expected = FileBytes(QStringLiteral(QL_TEST_DATA_DIR "/") + QLatin1String(golden));
        if (actual != expected && qEnvironmentVariableIsSet("QL_WRITE_GOLDEN")) {
            QFile out(QStringLiteral(QL_TEST_DATA_DIR "/") + QLatin1String(golden));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(actual);
        }
        // An empty golden file would match an empty output, so it counts as a failure.
        ASSERT_FALSE(expected.isEmpty()) << golden;
        // Compared inside EXPECT_TRUE so that a failure prints the name and not two whole files.
        EXPECT_TRUE(actual == expected) << golden << " differs";
    }
    // Keeps the text before the first space, so a label "12.5 ps/km" gives "12.5".
    QString Label(const char* name) {
        return form->findChild<QLabel*>(QString::fromLatin1(name))->text().section(QLatin1Char(' '), 0, 0);
    }

    const QString kSet = QStringLiteral("ql__dispersion.cdm");
    QString data;
};

TEST_F(TextOutputTest, GraphLayoutOfTheSampleSetInNmAndThz) {
    ShowDelayGraph();
    platform::MsgBoxScript boxes;
    TextOutputAs(data, QStringLiteral("graph.csv"));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(links->CDTextAnswer, model::DlgChanged);
    ExpectGolden(data + QStringLiteral("graph.csv"), "dispersion_graph_nm.csv");
    const QStringList lines =
        QString::fromUtf8(FileBytes(data + QStringLiteral("graph.csv"))).split(QStringLiteral("\r\n"));
    // 41 lines stand before the data, which makes index 41 the first data row. The last 1 is the
    // empty piece that split leaves after the final line end.
    ASSERT_EQ(lines.size(), 33 + 6 + 2 + 4501 + 1);
    // The cursor results are the panel's.
    EXPECT_EQ(lines[36], QStringLiteral("<Delay>,") + Label("LblCDResult(0)") + QStringLiteral(",ps/km"));
    EXPECT_EQ(lines[37], QStringLiteral("<Dispersion>,") + Label("LblCDResult(1)") + QStringLiteral(",ps/nm/km"));

    // The THz axis: 60,001 rows from 240.000 down to 180.000, the cursor
    // results those of the panel in THz too.
    form->findChild<QRadioButton*>(QStringLiteral("OptCDUnit(1)"))->click();
    // Makes sure the click took effect before the second file is written. The cast holds only
    // while the link is the real panels object.
    ASSERT_EQ(static_cast<dispersion::DispersionPanels&>(*links->DispersionPanels).State.CDUnitFlag, 1);
    TextOutputAs(data, QStringLiteral("thz.csv"));
    const QStringList thz =
        QString::fromUtf8(FileBytes(data + QStringLiteral("thz.csv"))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(thz.size(), 33 + 6 + 2 + 60001 + 1);
    EXPECT_TRUE(thz[33].endsWith(QStringLiteral(",THz")));
    EXPECT_EQ(thz[36], QStringLiteral("<Delay>,") + Label("LblCDResult(0)") + QStringLiteral(",ps/km"));
    EXPECT_EQ(thz[38], QStringLiteral("<Slope>,") + Label("LblCDResult(2)") + QStringLiteral(",ps/nm/nm/km"));
    EXPECT_TRUE(thz[41].startsWith(QStringLiteral("240.000,")));
    // 60 THz in 60,000 steps is 0.001 THz a row, so the last row has index 41 + 60000.
    EXPECT_TRUE(thz[41 + 60000].startsWith(QStringLiteral("180.000,")));
}

TEST_F(TextOutputTest, FiberEndLayoutOfTheSampleSet) {
    TextOutputAs(data, QStringLiteral("ends.csv"));
    ExpectGolden(data + QStringLiteral("ends.csv"), "dispersion_fiber_end.csv");
}

TEST_F(TextOutputTest, TheDialogProposesTheCsvNameAndOnlyTheTextType) {
    ShowDelayGraph();
    QString proposed, folder;
    bool onlyText = true;
    // The values are copied out while the dialog is open and checked after the command has ended.
    TextOutput([&](SaveFileDialog& s) {
        proposed = s.FileName[0]->text();
        folder = s.Folder->text();
        for (std::int32_t t = 0; t < tracedialogs::kSaveTypes; ++t)
            if (t != tracedialogs::SaveTypeText && s.IsOffered(t)) onlyText = false;
        EXPECT_EQ(s.SaveType(), tracedialogs::SaveTypeText);
        return false;  // Cancel
    });
    EXPECT_EQ(proposed, QStringLiteral("ql__dispersion.CSV"));
    // Canonical paths are compared, so a slash at the end or a symbolic link makes no difference.
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir(data).canonicalPath());
    EXPECT_TRUE(onlyText);
    EXPECT_EQ(links->CDTextAnswer, model::DlgCancelled);
    EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{kSet}) << "Cancel writes nothing";
}

TEST_F(TextOutputTest, LongNamesWarnAndFileErrorsShowTheirMessage) {
    ShowDelayGraph();
    // Message numbers are counted from the language's offset, so the expected texts follow the
    // language in use.
    const int L = ws.LangOffset;
    {
        // A name of 48 characters: 8110, then the file all the same.
        const QString longName = QString(44, QLatin1Char('n')) + QStringLiteral(".csv");
        platform::MsgBoxScript boxes;
        TextOutputAs(data, longName);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, platform::LoadResString(L + 8110) + QLatin1Char('\r') + longName);
        EXPECT_TRUE(QFile::exists(data + longName));
        EXPECT_EQ(links->CDTextAnswer, model::DlgChanged);
    }
    {
        // A missing folder: 8019 and no file; the command does not report
        // success.
        platform::MsgBoxScript boxes;
        tracedialogs::SetFolderChooser({});
        TextOutputAs(data + QStringLiteral("gone/"), QStringLiteral("x.csv"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, platform::LoadResString(L + 8019));
        EXPECT_FALSE(QFile::exists(data + QStringLiteral("gone/x.csv")));
        // The block before left DlgChanged here, so DlgCancelled shows that this command gave an
        // answer of its own.
        EXPECT_EQ(links->CDTextAnswer, model::DlgCancelled);
    }
    {
        // A read-only target keeps its bytes: 8017.
        const QString target = data + QStringLiteral("old.csv");
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
        // Closed first, so the bytes are on disk before the file is made read-only.
        f.close();
        ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
        platform::MsgBoxScript boxes;
        TextOutputAs(data, QStringLiteral("old.csv"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, platform::LoadResString(L + 8017));
        EXPECT_EQ(FileBytes(target), QByteArray("old\r\n"));
    }
}

// Measurement > Result Table from the THz delay graph: the table's values at
// 193.100 THz are the panel's cursor results there.
TEST_F(TextOutputTest, ResultTableMatchesTheCursorResults) {
    ShowDelayGraph();
    form->findChild<QRadioButton*>(QStringLiteral("OptCDUnit(1)"))->click();
    auto& panels = static_cast<dispersion::DispersionPanels&>(*links->DispersionPanels);
    // Setting the state alone leaves the labels at the old position; DispCDCursor brings them to
    // 193.1.
    panels.State.CDMarkerWave = 193.1;
    panels.GraphView()->DispCDCursor();
    links->OnResultTable = [&] { links->DispersionPanels->ResultTable(); };
    QStringList row;
    ui::ModalDialogScript script([&](QDialog& d) {
        auto* grid = d.findChild<platform::FlexGrid*>(QStringLiteral("GrdResult"));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Rows(), 82);
        // Row 0 holds the headings, which leaves 81 rows of values to search.
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == QStringLiteral("193.100"))
                for (int c = 0; c < 4; ++c) row << grid->TextMatrix(r, c);
    });
    platform::MsgBoxScript boxes;
    form->DialogCmds().Menu_ResultTable();
    // Four cells mean exactly one row matched: none would give 0, two would give 8. It also
    // catches a failed check inside the script, which ends only the script.
    ASSERT_EQ(row.size(), 4);
    EXPECT_TRUE(boxes.Shown().empty());
    // The tolerance is half of 0.001, so a difference in rounding at the third decimal passes. The
    // other two values must agree as text.
    EXPECT_NEAR(row[1].toDouble(), Label("LblCDResult(0)").toDouble(), 0.0005);
    EXPECT_EQ(row[2], Label("LblCDResult(1)"));
    EXPECT_EQ(row[3], Label("LblCDResult(2)"));
}

}  // namespace
