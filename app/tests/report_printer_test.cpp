// The report wizard keeps the program's printer choice: a printer chosen
// while it is open is replaced by the choice it opened with when it closes,
// and the program's printer is set up when the wizard first asks for it.
#include <QPageLayout>
#include <QPrinter>

#include "app/tests/program_fixture.h"
#include "reportrun/default_printer_link.h"
#include "ui/modal_dialog.h"

namespace {

using testing_app::ProgramTest;

TEST_F(ProgramTest, TheReportWizardGivesBackThePrinterChoiceItOpenedWith) {
    QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
    const reportrun::PrinterChoice original = reportrun::ReadPrinterChoice(*printer);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QStringLiteral("before.pdf"));
    printer->setPageOrientation(QPageLayout::Portrait);
    const reportrun::PrinterChoice before = reportrun::ReadPrinterChoice(*printer);

    // Opened and closed: nothing changes.
    {
        ui::ModalDialogScript script([](QDialog& page) { page.reject(); });
        form->Batch().Menu_ReportOutput();
    }
    EXPECT_EQ(reportrun::ReadPrinterChoice(*printer), before);

    // Another printer and page set-up chosen while the wizard is open.
    {
        ui::ModalDialogScript script([&](QDialog& page) {
            printer->setOutputFileName(QStringLiteral("chosen.pdf"));
            printer->setPageOrientation(QPageLayout::Landscape);
            page.reject();
        });
        form->Batch().Menu_ReportOutput();
    }
    EXPECT_EQ(printer->outputFileName(), QStringLiteral("before.pdf"));
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
    reportrun::ApplyPrinterChoice(*printer, original);
}

TEST_F(ProgramTest, ThePrintersSetUpStepRunsOnceWhenTheWizardFirstAsksForThePrinter) {
    static int runs = 0;
    static QPrinter* setUp = nullptr;
    runs = 0;
    mainwindow::PrintCommands::SetUpProgramPrinterAtFirstUse([](QPrinter& p) {
        ++runs;
        setUp = &p;
    });
    EXPECT_EQ(runs, 0);  // the window is made without asking for it
    for (int i = 0; i < 2; ++i) {
        ui::ModalDialogScript script([](QDialog& page) { page.reject(); });
        form->Batch().Menu_ReportOutput();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(setUp, mainwindow::PrintCommands::ProgramPrinter());
    EXPECT_EQ(runs, 1);
}

}  // namespace
