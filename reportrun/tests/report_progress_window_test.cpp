/*
 * Exercises the report progress window from two sides, both starting with a wizard whose list
 * holds one fibre and one reference under made-up paths. The first test builds the dialog directly
 * on the wizard's job and looks at its labels, timer and answer to Esc and close. The second goes
 * through the wizard's own call and follows the job to its end, where the reference that can't be
 * read produces a single message box. Results are read back from the wizard's Engine, State and
 * Job, which start fresh because each test constructs its own fixture.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "slots/slot_ops.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/widgets/msg_box.h"
#include "reportrun/report_progress_window.h"
#include "reportrun/report_run_wizard.h"
#include "testsupport/qt_app.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace {

class ReportProgressWindowTest : public ::testing::Test {
protected:
    ReportProgressWindowTest() {
        testing_qt::EnsureApplication();
        model::RegisterDisplaySlots(ws);
        model::StrToByte(dir.filePath(QStringLiteral("QL518300C.INI")), settings.IniData.IniPath);
        wizard = std::make_unique<reportrun::ReportRunWizard>(ws, settings, printers);
        report::ReportFileList& l = wizard->State.FileLists(1, 1);
        std::int16_t at = 0;
        at = report::InsertReportFile(l, at);
        l.FileNames[0] = QStringLiteral("/made/up/fibre_0001.sor");
        l.RefFile = QStringLiteral("/made/up/reference.sor");
        wizard->State.ReportOutputParam.OutputReportOn = -1;
        wizard->State.ReportOutputParam.OutputReportType = 7;
    }

    QTemporaryDir dir;
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    // Every job prints on a recording printer.
    struct RecordingPrinters : platform::PrinterFactory {
        std::unique_ptr<platform::Printer> MakePrinter(QPrinter*) override {
            return std::make_unique<platform::Printer>(std::make_unique<platform::RecordingPrinterBackend>());
        }
    } printers;
    // Declared last so that it is destroyed first, while the workspace, settings and printers
    // passed to its constructor still exist.
    std::unique_ptr<reportrun::ReportRunWizard> wizard;
};

TEST_F(ReportProgressWindowTest, LoadsWithTheFirstFibreAndEscOnlyAsksTheJobToStop) {
    ui::WindowLook look;
    // Preset to 1 so that the 0 expected below proves that constructing the dialog clears a cancel
    // left from before.
    wizard->Engine.CancelFlag = 1;
    reportrun::ReportPrOutDlg dlg(wizard->Job, look, nullptr);
    EXPECT_EQ(wizard->Engine.CancelFlag, 0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Report Output"));
    EXPECT_EQ(dlg.cmdCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dlg.lblMessage->text(), QStringLiteral("Now Printing Report..."));
    EXPECT_EQ(dlg.lblProgress->text(), QStringLiteral("(0001/0001)"));
    EXPECT_EQ(dlg.lblWave[0]->text(), QStringLiteral("fibre_0001.sor"));
    EXPECT_EQ(dlg.lblWave[0]->objectName(), QStringLiteral("lblWave1AB"));
    EXPECT_TRUE(dlg.lblWave[1]->text().isEmpty());
    EXPECT_TRUE(dlg.timStart->isSingleShot());
    EXPECT_EQ(dlg.timStart->interval(), 500);
    EXPECT_EQ(dlg.property("HelpContextID").toInt(), 85);
    // A workbook splice-loss report shows its splice centred in lblWave2BA.
    dlg.SetSpliceText(QStringLiteral("No. 01 /  03        "));
    EXPECT_EQ(dlg.lblWave[3]->text(), QStringLiteral("No. 01 /  03        "));
    EXPECT_EQ(dlg.lblWave[3]->alignment(), Qt::AlignCenter);
    dlg.show();
    // sendEvent delivers the key before it returns, so the flag can be checked on the next line
    // without running an event loop.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dlg, &esc);
    EXPECT_EQ(wizard->Engine.CancelFlag, 1);
    EXPECT_TRUE(dlg.isVisible());
    // Closing is refused as well: Esc only raises CancelFlag, and the window stays up until the
    // job unloads it.
    dlg.close();
    EXPECT_TRUE(dlg.isVisible());
}

// The window's own timer starts the job, which unloads the window at its end.
TEST_F(ReportProgressWindowTest, TheTimerRunsTheJobOnceAndTheJobClosesTheWindow) {
    platform::MsgBoxScript boxes;
    EXPECT_EQ(wizard->ReportPrOutDlg(), report::JobOutcome::BackToOutputPage);
    // ASSERT rather than EXPECT, because the next line indexes the first box.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Can't read file: \"/made/up/reference.sor\""));
    // The failed job leaves the user's file list as it was, with its one entry.
    EXPECT_EQ(wizard->State.FileLists(1, 1).Count, 1);
    EXPECT_FALSE(wizard->Job.WorkRecordsRegistered());
    EXPECT_EQ(wizard->Engine.Prn, nullptr);
}

}  // namespace
