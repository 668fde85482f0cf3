// In the assembled program: the batch text output over sample traces writes
// one CSV file per trace into the chosen folder and leaves the view alone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/tests/batch_pages.h"
#include "app/tests/program_fixture.h"
#include "batch/batch_dialogs.h"
#include "batch/batch_progress_window.h"
#include "batch/batch_file_selection.h"
#include "batch/core/file_selection.h"
#include "filesets/file_set_panels.h"
#include "model/text_fields.h"
#include "platform/widgets/multi_select_list.h"
#include "print/text_clip.h"
#include "testsupport/fiber_files.h"
#include "testsupport/qstring_print.h"
#include "testsupport/sample_files.h"
#include "mainwindow/main_form.h"
#include "print/print_dlg.h"
#include "print/save_before_batch_print.h"
#include "ui/modal_dialog.h"

namespace {

using BatchRunProgramTest = testing_app::ProgramTest;

TEST_F(BatchRunProgramTest, TextOutputWritesACsvFilePerSample) {
    OpenSample();
    const QString before = model::ByteToStr(ws->CurWaveRec().FileName);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    batch::FolderChoiceScript folders([&](QWidget*, const QString&) { return out.path() + QLatin1Char('/'); });
    const QString samples = QString::fromStdString(testsupport::SamplesDir().string());
    bool ran = false;
    ui::ModalDialogScript script([&](QDialog& d) {
        if (auto* c = qobject_cast<batch::ContiDlg*>(&d)) {
            for (const char* n : {"JamesHarrison__example4-1310nm.sor", "mjuenema__example.sor"})
                c->SelectList->addItem(batch::BatchFileEntry(QString::fromLatin1(n), samples));
            c->CmdOk_Click();
        } else if (auto* t = qobject_cast<print::TextClip*>(&d)) {
            t->ChkHead->setChecked(false);
            t->ChkData->setChecked(true);
            t->ChkWave->setChecked(false);
            t->CmdOk->click();
        } else if (auto* b = qobject_cast<batch::BpDlg*>(&d)) {
            EXPECT_EQ(b->windowTitle(), QStringLiteral("Batch Output"));
            ran = true;
            b->BatchTimer_Timer();
        }
    });
    form->Batch().Menu_BatchTextOutput();
    ASSERT_TRUE(ran);
    QStringList files = QDir(out.path()).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{"JamesHarrison__example4-1310nm.csv", "mjuenema__example.csv"}));
    QFile f(out.filePath(QStringLiteral("mjuenema__example.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("\"File Name\",\"") + (samples + "/mjuenema__example.sor").toLower() + "\"");
    EXPECT_GT(lines.size(), 3);
    EXPECT_EQ(model::ByteToStr(ws->CurWaveRec().FileName), before);
}

// Batch print of three samples and a missing file to a PDF file, read back:
// a page per listed file, the missing one with its error line, the last
// sample in the current tab.
TEST_F(BatchRunProgramTest, PrintRunToPdfGivesAPagePerListedFile) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    OpenSample();
    settings->IniData.PrintFormat = 1;  // results only
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("batch.pdf"));
    QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    const QString samples = QString::fromStdString(testsupport::SamplesDir().string());
    const char* names[] = {"JamesHarrison__example4-1310nm.sor", "none.sor", "mjuenema__example.sor",
                           "JamesHarrison__example4-1550nm.sor"};
    {
        QStringList entries;
        for (const char* n : names) entries << batch::BatchFileEntry(QString::fromLatin1(n), samples);
        ui::ModalDialogScript script([&](QDialog& d) { testing_app::AnswerBatchPrint(d, entries); });
        form->Batch().Menu_BatchPrint();
    }
    printer->setOutputFileName(QString());
    printer->setOutputFormat(QPrinter::NativeFormat);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    ASSERT_EQ(pages.size(), 4);
    // A missing file in a folder that answers fails at its read.
    EXPECT_TRUE(pages[1].simplified().contains(QStringLiteral("Not Readable Data File."))) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].simplified().contains(QStringLiteral("File :") + samples + QStringLiteral("/none.sor")));
    EXPECT_EQ(model::ByteToStr(ws->WaveRec(0).FileName), QStringLiteral("JamesHarrison__example4-1550nm.sor"));
}

}  // namespace

namespace {

// The batch print's "current scale and shift" refresh draws the trace in the
// record's view values: the ranges follow them and the full scale is the
// trace's own acquisition range.
TEST_F(BatchRunProgramTest, ScreenDisplayTakesTheRecordsViewAndItsOwnRange) {
    OpenSample();
    model::TraceRecord& cur = ws->CurWaveRec();
    view::ScaleStateBlock& s = form->Parts().Trace->View.Scales.ScaleState;
    const std::int32_t width = s.DistWidth;
    cur.ViewStart += width / 4;
    cur.VOffset += 500;
    form->Traces().ScreenDisplay();
    EXPECT_EQ(s.DispLeft, cur.ViewStart);
    EXPECT_EQ(s.DispRight, cur.ViewStart + width);
    EXPECT_EQ(s.DispBottom, cur.VOffset);
    EXPECT_EQ(s.DistFullScale, cur.AcqRange);
}

}  // namespace

namespace {

// In multi-fibre mode the runner window runs the fibre print run: it shows
// each fibre in turn, which a run over the (empty) batch list would not.
TEST_F(BatchRunProgramTest, MultiFibreModeRunsTheFibrePrintRun) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    settings->IniData.PrintFormat = 1;  // results only
    ws->SelState.DispMode[0] = model::ModeMultiFiber;
    form->Traces().AllWaveClear(1);
    ws->SelState.MeasStateNo = model::kMeasStateMultiFiber;
    form->Menus().State().SetMenuState();
    testsupport::FolderSource source;
    source.Folder = data.path();
    for (int i = 1; i <= 3; ++i) {
        testsupport::SynthSpec spec;
        spec.pointStep = 392;
        spec.pointCount = 3000;
        const QString name = QStringLiteral("fibre%1.sor").arg(i);
        ASSERT_EQ(testsupport::WriteSyntheticFile(spec, data.path(), name), 0);
        source.Names << name;
    }
    parts->FileSets->OpenFiles100(source);
    ASSERT_EQ(ws->FiberNum, 3);
    QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(data.filePath(QStringLiteral("fibres.pdf")));
    QStringList shown;
    {
        ui::ModalDialogScript script([&](QDialog& d) {
            if (auto* b = qobject_cast<batch::BpDlg*>(&d)) {
                b->BatchTimer_Timer();
                shown << b->FileName->text() << b->Par->text();
            }
            d.reject();
        });
        parts->Batch->BpDlg();
    }
    printer->setOutputFileName(QString());
    printer->setOutputFormat(QPrinter::NativeFormat);
    EXPECT_EQ(shown, (QStringList{"fibre3.sor", "(3/3)"}));
    EXPECT_TRUE(QFileInfo(data.filePath(QStringLiteral("fibres.pdf"))).size() > 0);
}

}  // namespace
