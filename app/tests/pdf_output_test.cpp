// Printing to PDF in the assembled program as a user meets it: with no
// printer on the system File > Print writes the program's PDF file without a
// set-up step, and a print, batch print or printed report whose PDF file
// exists asks before replacing it (No writes nothing, Yes replaces it).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/tests/batch_pages.h"
#include "app/tests/program_fixture.h"
#include "app/tests/report_pages.h"
#include "batch/core/file_selection.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/qt_printer.h"
#include "print/print_progress_window.h"
#include "print/print_dlg.h"
#include "report/report_wizard.h"
#include "report/wizard_pages.h"
#include "reportrun/report_progress_window.h"
#include "testsupport/fiber_files.h"
#include "testsupport/recording_wizard_dialogs.h"
#include "testsupport/pdf_text.h"
#include "ui/modal_dialog.h"

namespace {

class PdfOutputTest : public testing_app::ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings->IniData.PrintFormat = 1;  // results only
        pdf = dir.filePath(QStringLiteral("QL518300C.pdf"));
    }
    void TearDown() override {
        QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
        printer->setOutputFileName(QString());
        printer->setOutputFormat(QPrinter::NativeFormat);
    }
    // The program's printer as Qt leaves it without a system printer (a PDF
    // printer without a file), then as the program's start sets it up.
    void StartWithoutPrinter() {
        QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString());
        ASSERT_TRUE(platform::PdfWhereNoPrinter(*printer, {}, pdf));
    }
    void WriteEarlierPdf() {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the first print");
    }
    QByteArray PdfBytes() const {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The question asked before the PDF file is replaced.
    bool AskedToReplace(const platform::MsgBoxScript& boxes) const {
        return !boxes.Shown().empty() &&
               boxes.Shown()[0].Text.startsWith(pdf + QStringLiteral("\r\n\r\nThis file already exists\r\n")) &&
               boxes.Shown()[0].Buttons == platform::MsgButtons::YesNo;
    }

    QTemporaryDir dir;
    QString pdf;
};

TEST_F(PdfOutputTest, WithoutASystemPrinterFilePrintWritesThePdfTheDialogNames) {
    OpenSample();
    StartWithoutPrinter();
    QString named;
    platform::MsgBoxScript boxes;
    {
        ui::ModalDialogScript script([&](QDialog& d) {
            if (auto* dlg = qobject_cast<print::PrintDlg*>(&d)) {
                if (dlg->LblOutputFile) named = dlg->LblOutputFile->toolTip() + "|" + dlg->LblOutputFile->text();
                dlg->CmdOk->click();
            } else if (auto* job = qobject_cast<print::PrOutDlg*>(&d)) {
                job->StartTimer_Timer();
            }
        });
        form->Printing().Menu_Print();
    }
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown()[0].Text.toStdString();
    EXPECT_TRUE(named.startsWith(pdf + "|Output file:\n")) << named.toStdString();
    ASSERT_TRUE(PdfBytes().startsWith("%PDF"));
    if (testing_pdf::HavePdfToText()) {
        EXPECT_TRUE(testing_pdf::PdfText(pdf).contains(QStringLiteral("Event")))
            << testing_pdf::PdfText(pdf).toStdString();
    }
}

TEST_F(PdfOutputTest, BatchPrintAsksBeforeReplacingThePdf) {
    OpenSample();
    StartWithoutPrinter();
    WriteEarlierPdf();
    const QString samples = QString::fromStdString(testsupport::SamplesDir().string());
    const QStringList entries{batch::BatchFileEntry(QStringLiteral("mjuenema__example.sor"), samples)};
    for (const int answer : {platform::MsgNo, platform::MsgYes}) {
        int runs = 0;
        platform::MsgBoxScript boxes;
        boxes.Answer(answer);
        ui::ModalDialogScript script([&](QDialog& d) { testing_app::AnswerBatchPrint(d, entries, &runs); });
        form->Batch().Menu_BatchPrint();
        EXPECT_TRUE(AskedToReplace(boxes)) << answer;
        EXPECT_EQ(runs, answer == platform::MsgYes ? 1 : 0);
        if (answer == platform::MsgNo) {
            EXPECT_EQ(PdfBytes(), QByteArray("the first print"));
        }
    }
    EXPECT_TRUE(PdfBytes().startsWith("%PDF"));
}

TEST_F(PdfOutputTest, PrintedReportAsksBeforeReplacingThePdf) {
    report::ReportWizard& wizard = *parts->Report;
    testsupport::RecordingWizardDialogs dialogs;
    dialogs.PrinterAnswers = {true};  // the set-up's choice kept
    wizard.Host.Dialogs = &dialogs;
    StartWithoutPrinter();
    WriteEarlierPdf();
    testsupport::SynthSpec spec;
    spec.pointCount = 3000;
    spec.fiberEndKm = 2.0;
    ASSERT_EQ(testsupport::WriteSyntheticFile(spec, dir.path(), QStringLiteral("ref.dat"), 4), 0);
    ASSERT_EQ(testsupport::WriteSyntheticFile(spec, dir.path(), QStringLiteral("fibre1.dat"), 4), 0);
    report::ReportState& state = wizard.State;
    int outputVisits = 0;
    int jobs = 0;
    QByteArray afterNo;
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgNo).Answer(platform::MsgYes);
    ui::ModalDialogScript script([&](QDialog& page) {
        if (auto* setup = qobject_cast<report::SetupOperationDlg*>(&page)) {
            testing_app::ChooseOneWayOneWavelength(*setup);
        } else if (auto* files = qobject_cast<report::FileSelectDlg*>(&page)) {
            testing_app::ListOneFibre(state, dir.filePath(QStringLiteral("fibre1.dat")),
                                      dir.filePath(QStringLiteral("ref.dat")));
            files->Answer = report::PageAnswer::Next;
        } else if (auto* out = qobject_cast<report::ReportOutputParamDlg*>(&page)) {
            // The second visit follows the No: the page is shown again.
            if (++outputVisits == 2) afterNo = PdfBytes();
            if (outputVisits > 2) {
                out->CancelButton->click();
                return;
            }
            if (!out->ChkTracePlot->isChecked()) out->ChkTracePlot->click();
            out->OKButton->click();
        } else if (auto* job = qobject_cast<reportrun::ReportPrOutDlg*>(&page)) {
            ++jobs;
            job->timStart_Timer();
        }
    });
    form->Batch().Menu_ReportOutput();
    EXPECT_TRUE(AskedToReplace(boxes));
    ASSERT_GE(boxes.Shown().size(), 2u);
    EXPECT_EQ(outputVisits, 2);
    EXPECT_EQ(afterNo, QByteArray("the first print"));
    EXPECT_EQ(jobs, 1);
    EXPECT_TRUE(PdfBytes().startsWith("%PDF"));
}

}  // namespace
