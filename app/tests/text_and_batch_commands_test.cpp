// In the assembled program: Save As with the text type writes the trace
// whose events the window shows, and the batch commands open the batch file
// selection in their mode.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/tests/program_fixture.h"
#include "batch/batch_file_selection.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "platform/widgets/flex_grid.h"
#include "print/print_dlg.h"
#include "print/text_clip.h"
#include "ui/modal_dialog.h"

namespace {

using TextAndBatchTest = testing_app::ProgramTest;

// Drives the assembled program through its own menu and batch methods, with scripted answers in
// place of a user, and compares what comes out with the event grid on screen. Save As meets two
// dialogs by separate routes: the runner set in tracedialogs answers the save dialog, and a
// ModalDialogScript answers the text options. The copy test reads the clipboard, and the batch
// test records the titles of the selection dialogs it cancels.
TEST_F(TextAndBatchTest, SaveAsTextWritesTheEventsTheWindowShows) {
    OpenSample();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        auto& s = dynamic_cast<tracedialogs::SaveFileDialog&>(d);
        s.CboType->setCurrentIndex(tracedialogs::SaveTypeText);
        s.Folder->setText(dir.path() + QLatin1Char('/'));
        s.FileName[0]->setText(QStringLiteral("trace.csv"));
        s.CmdOK->click();
        return s.result();
    });
    bool shown = false;
    ui::ModalDialogScript script([&](QDialog& d) {
        auto& t = dynamic_cast<print::TextClip&>(d);
        shown = true;
        t.ChkHead->setChecked(true);
        t.ChkData->setChecked(true);
        t.ChkWave->setChecked(false);
        t.CmdOk->click();
    });
    const bool wrote = form->Saving().Menu_Saveas();
    // The runner captures locals by reference, so it is cleared before any later assertion can
    // leave the test and end their lifetime.
    tracedialogs::SetDialogRunner({});
    ASSERT_TRUE(shown);
    EXPECT_TRUE(wrote);
    QFile f(dir.filePath(QStringLiteral("trace.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"File Name\",")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("sid5432__M200_Sample_005_S13.sor\"")));
    // One row per event of the window's table, positions as it shows them.
    const platform::FlexGrid& table = *form->Context().Trace->EventGrids().EventTbl;
    // indexOf gives -1 when the heading is missing, which the next assertion catches before count
    // is used as an offset.
    const int count =
        lines.indexOf(QStringLiteral("<Event No.>,<Position(km)>,<Splice Loss(dB)>,<Return Loss(dB)>,"
                                     "<dB/km>,<Total Loss(dB)>,<Event Comment>"));
    ASSERT_GT(count, 0);
    // Lines up to and including the heading, then the grid's rows without its title row 0, then
    // the empty piece after the last CRLF. With count 10 and 4 rows: 11 + 3 + 1 = 15.
    ASSERT_EQ(lines.size(), count + 1 + table.Rows() - 1 + 1);
    for (int r = 1; r < table.Rows(); ++r) {
        const QStringList cells = lines[count + r].split(QLatin1Char(','));
        // Splitting keeps the quotes, so they are part of the expected cell.
        EXPECT_EQ(cells[1], QLatin1Char('"') + table.TextMatrix(r, 1).trimmed() + QLatin1Char('"')) << r;
    }
}

TEST_F(TextAndBatchTest, CopyEventTableGivesSixCellsAPerLineOfTheTable) {
    OpenSample();
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(form->Menus().Items().MenuCopyItem[1]->isEnabled());
    form->Menus().Items().MenuCopyItem[1]->trigger();
    const platform::FlexGrid& table = *form->Context().Trace->EventGrids().EventTbl;
    QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    // The text ends with CRLF, which leaves an empty last piece; without it the lines match the
    // grid's rows, title row included.
    EXPECT_EQ(lines.takeLast(), QString());
    ASSERT_EQ(lines.size(), table.Rows());
    for (const QString& line : lines) EXPECT_EQ(line.count(QLatin1Char('\t')), 5) << line.toStdString();
    EXPECT_EQ(lines[0].section(QLatin1Char('\t'), 0, 0), table.TextMatrix(0, 0));
}

TEST_F(TextAndBatchTest, BatchCommandsOpenTheFileSelectionInTheirMode) {
    QStringList titles;
    ui::ModalDialogScript script([&](QDialog& d) {
        // Accepting the print dialog lets the command go on to the selection; returning here keeps
        // the reference cast below from throwing on it.
        if (auto* p = qobject_cast<print::PrintDlg*>(&d)) {
            p->CmdOk->click();
            return;
        }
        auto& c = dynamic_cast<batch::ContiDlg&>(d);
        titles << c.windowTitle();
        c.CmdCancel->click();
    });
    form->Batch().Menu_BatchTextOutput();
    EXPECT_FALSE(form->Batch().BatchTextChosen());
    form->Batch().Menu_BatchPrint();
    EXPECT_FALSE(form->Batch().BatchTextChosen());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Batch Output"), QStringLiteral("Batch Print")}));
}

}  // namespace
