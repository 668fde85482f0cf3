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
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/tests/batch_pages.h"
#include "app/tests/program_fixture.h"
#include "batch/batch_dialogs.h"
#include "batch/batch_progress_window.h"
#include "batch/batch_file_selection.h"
#include "batch/core/file_selection.h"
#include "dialogs/event_editing_dialog.h"
#include "filesets/core/limit_check.h"
#include "filesets/file_set_panels.h"
#include "libs/analysis/analysis.h"
#include "model/text_fields.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/multi_select_list.h"
#include "print/text_clip.h"
#include "testsupport/fiber_files.h"
#include "testsupport/qstring_print.h"
#include "testsupport/sample_files.h"
#include "mainwindow/main_form.h"
#include "print/print_dlg.h"
#include "print/save_before_batch_print.h"
#include "ui/modal_dialog.h"
#include "testsupport/trace_view_probe.h"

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
    view::ScaleStateBlock& s = view::Probe(*form->Context().Trace).View().Scales.ScaleState;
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
    EnterMultiFibreMode();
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

namespace {

// Copies of one trace in multi-fibre mode: after an event edit on the
// first fibre, every fibre's printed page and its total-loss verdict read
// as a fresh re-search of the set gives them, and, the fibres being copies,
// as each other's.
class FibrePagesAfterAnEdit : public testing_app::ProgramTest {
protected:
    // The fibre print run to a PDF file: each page's text, the fibre's name
    // masked and its blanks run together.
    QStringList PrintedPages(const QString& pdf) {
        QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        {
            ui::ModalDialogScript script([&](QDialog& d) {
                if (auto* b = qobject_cast<batch::BpDlg*>(&d)) b->BatchTimer_Timer();
                d.reject();
            });
            parts->Batch->BpDlg();
        }
        printer->setOutputFileName(QString());
        printer->setOutputFormat(QPrinter::NativeFormat);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
        // Names of other widths move the columns: blanks are compared as one.
        for (QString& page : pages)
            page = page.replace(QRegularExpression(QStringLiteral("F\\d\\d\\d\\.sor")), "F.sor").simplified();
        return pages;
    }
    // Each fibre's out-of-limit codes as the Out of Limit list reads them.
    std::vector<QString> Verdicts() {
        std::array<QString, 200> codes;
        filesets::MakeErrorList(*ws, settings->IniData, form->Context().Trace->Events(), codes);
        return {codes.begin(), codes.begin() + ws->FiberNum};
    }
};

TEST_F(FibrePagesAfterAnEdit, EveryFibrePrintsAndIsJudgedAsAFreshReSearch) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    constexpr int kCopies = 24;
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    settings->IniData.PrintFormat = 1;  // results only
    EnterMultiFibreMode();
    testsupport::SynthSpec spec;
    spec.pointStep = 392;
    spec.pointCount = 3000;
    spec.fiberEndKm = 10.0;
    spec.events = {{2.0, 0.20, 0.0}, {4.0, 0.30, -45.0}, {6.5, 0.15, 0.0}};
    testsupport::FolderSource source;
    source.Folder = data.path();
    ASSERT_EQ(testsupport::WriteSyntheticFile(spec, data.path(), QStringLiteral("F001.sor")), 0);
    for (int i = 2; i <= kCopies; ++i) {
        const QString name = QStringLiteral("F%1.sor").arg(i, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(QFile::copy(data.filePath(QStringLiteral("F001.sor")), data.filePath(name)));
        source.Names << name;
    }
    source.Names.prepend(QStringLiteral("F001.sor"));
    parts->FileSets->OpenFiles100(source);
    ASSERT_EQ(ws->FiberNum, kCopies);
    parts->FileSets->ReSearchAllFiber();
    form->Traces().WaveDisplay();
    const std::int32_t before = ws->CurWaveRec().TotalLoss;

    // Event 3 deleted on F001.
    ws->CurWaveRec().CurEvent = 3;
    {
        platform::MsgBoxScript boxes;
        boxes.Answer(platform::MsgYes);
        ui::ModalDialogScript script([](QDialog& d) {
            if (auto* e = qobject_cast<dialogs::EditDlg*>(&d)) {
                e->EditFunc[analysis::kEditDelete]->setChecked(true);
                e->CmdOK->click();
            }
        });
        form->EditSteps().Menu_EditEvents();
    }
    const std::int32_t after = ws->Fiber(1).Rec.TotalLoss;
    ASSERT_NE(after, before) << "the edit changes the total loss";
    // A total-loss limit between the totals before and after the edit.
    settings->IniData.LimitOn = 1 << 7;
    settings->IniData.Limit100[7] = (before + after) / 2;

    const QStringList pages = PrintedPages(data.filePath(QStringLiteral("edited.pdf")));
    const std::vector<QString> verdicts = Verdicts();
    ASSERT_EQ(pages.size(), kCopies);
    for (int f = 1; f < kCopies; ++f) {
        EXPECT_EQ(pages[f].toStdString(), pages[0].toStdString()) << "F" << f + 1 << " against F1";
        EXPECT_EQ(verdicts[f], verdicts[0]) << "F" << f + 1 << " against F1";
    }

    // A fresh re-search of the set prints and judges the same.
    parts->FileSets->SetCurrentFiber(1);
    parts->FileSets->SetCurrentFiber(0);
    ws->CurMeasState().Update = model::UpdateMultiFiber;
    form->Measurement().Exec_Measurement();
    EXPECT_EQ(PrintedPages(data.filePath(QStringLiteral("fresh.pdf"))), pages);
    EXPECT_EQ(Verdicts(), verdicts);
}

}  // namespace
