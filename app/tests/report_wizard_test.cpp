// The report wizard of the assembled program: opening it loads the report
// settings from the settings file through the report link; its graphs leave
// the window's view as it was.
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstring>

#include "app/tests/program_fixture.h"
#include "app/tests/report_pages.h"
#include "model/text_fields.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "report/report_wizard.h"
#include "reportrun/report_progress_window.h"
#include "reportrun/report_run_wizard.h"
#include "testsupport/fiber_files.h"
#include "testsupport/recording_wizard_dialogs.h"
#include "testsupport/trace_view_probe.h"
#include "ui/modal_dialog.h"

namespace {

using testing_app::ProgramTest;

TEST_F(ProgramTest, OpeningTheReportWizardLoadsTheReportSettings) {
    ASSERT_TRUE(parts->Report);
    EXPECT_EQ(static_cast<void*>(form->Context().Links.Report.get()), static_cast<void*>(parts->Report.get()));
    const QString ini = model::ByteToStr(settings->IniData.IniPath);
    ASSERT_FALSE(ini.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n[Report]\nFIBERNO=77\nNumOfWave=3\nSiteAsName_1=North hall\n");
    }
    report::ReportState& state = parts->Report->State;
    // The first page is cancelled at once.
    ui::ModalDialogScript script([](QDialog& page) { page.reject(); });
    form->Batch().Menu_ReportOutput();
    EXPECT_EQ(state.ReportOutputParam.FIBERNO, 77);
    EXPECT_EQ(state.ReportOutputParam.NumOfWave, 3);
    EXPECT_EQ(state.Settings.InitialNumOfWave, 3);
    EXPECT_EQ(state.ReportSiteSetting(1).SiteAsName, QStringLiteral("North hall"));
    EXPECT_EQ(state.ReportOutputParam.OutputReportType, 7);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(ProgramTest, TheWizardMovesBetweenItsPagesAndCancelGivesBackTheListsOfItsStart) {
    report::ReportState& state = parts->Report->State;
    report::ReportFileList& l = state.FileLists(2, 1);
    std::int16_t at = 0;
    at = report::InsertReportFile(l, at);
    l.FileNames[0] = QStringLiteral("/made/up/a.dat");
    l.RefFile = l.FileNames[0];
    const QString ini = model::ByteToStr(settings->IniData.IniPath);
    QDir().mkpath(QFileInfo(ini).path());
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n[Report]\nNumOfWave=2\n");
    }
    QTemporaryDir data;
    std::memset(settings->IniData.DataFolder, 0, sizeof settings->IniData.DataFolder);
    model::StrToByte(data.path(), settings->IniData.DataFolder);
    QStringList seen;
    int step = 0;
    ui::ModalDialogScript script([&](QDialog& page) {
        seen << page.objectName();
        ++step;
        if (auto* setup = qobject_cast<report::SetupOperationDlg*>(&page)) {
            EXPECT_TRUE(parts->Report->PageLoaded(1));
            if (step == 1) setup->OptNumWave[0]->click();  // "any": the lists are merged
            setup->NextButton->click();
        } else if (auto* files = qobject_cast<report::FileSelectDlg*>(&page)) {
            EXPECT_TRUE(parts->Report->PageLoaded(2));
            if (step == 2) {
                EXPECT_EQ(state.FileLists(1, 1).Count, 1);
                files->PrevButton->click();
            } else {
                files->CancelButton->click();
            }
        }
    });
    form->Batch().Menu_ReportOutput();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("SetupOperationDlg"), QStringLiteral("FileSelectDlg"),
                                 QStringLiteral("SetupOperationDlg"), QStringLiteral("FileSelectDlg")}));
    EXPECT_EQ(state.FileLists(2, 1).Count, 1);
    EXPECT_EQ(state.FileLists(1, 1).Count, 0);
    EXPECT_FALSE(parts->Report->SetupPage);
    EXPECT_FALSE(parts->Report->FilePage);
    EXPECT_TRUE(form->isEnabled());
}

// Execute on the real driver: a cancelled printer dialog shows page 3 again
// without the job; a chosen printer hands over to the job, which is
// cancelled here before it starts.
TEST_F(ProgramTest, ExecuteThatStopsShowsTheOutputPageAgainAndAChoiceStartsTheJob) {
    report::ReportWizard& wizard = *parts->Report;
    // The first printer dialog is cancelled, the second chooses.
    testsupport::RecordingWizardDialogs dialogs;
    dialogs.PrinterAnswers = {false, true};
    wizard.Host.Dialogs = &dialogs;
    QStringList seen;
    QPointer<report::ReportOutputParamDlg> first;
    ui::ModalDialogScript script([&](QDialog& page) {
        seen << page.objectName();
        if (auto* setup = qobject_cast<report::SetupOperationDlg*>(&page)) {
            setup->NextButton->click();
        } else if (auto* files = qobject_cast<report::FileSelectDlg*>(&page)) {
            files->Answer = report::PageAnswer::Next;
        } else if (auto* out = qobject_cast<report::ReportOutputParamDlg*>(&page)) {
            EXPECT_TRUE(parts->Report->PageLoaded(3));
            if (!first) first = out;
            EXPECT_EQ(out, first.data());  // a cancelled dialog keeps the page loaded
            out->ChkTracePlot->click();
            if (!out->ChkTracePlot->isChecked()) out->ChkTracePlot->click();
            out->OKButton->click();
        } else if (auto* job = qobject_cast<reportrun::ReportPrOutDlg*>(&page)) {
            job->cmdCancel->click();
            job->timStart_Timer();
        }
    });
    form->Batch().Menu_ReportOutput();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("SetupOperationDlg"), QStringLiteral("FileSelectDlg"),
                                 QStringLiteral("ReportOutputParamDlg"), QStringLiteral("ReportOutputParamDlg"),
                                 QStringLiteral("ReportPrOutDlg")}));
    EXPECT_EQ(dialogs.PrintersShown, (QList<QPrinter*>{wizard.Host.Printer, wizard.Host.Printer}));
    EXPECT_EQ(parts->Report->WizardPage(), 4);
    EXPECT_FALSE(wizard.OutputPage);
    EXPECT_TRUE(form->isEnabled());
}

// A report graph starts from a copy of the window's view scales: a scale no
// step holds is told by the window's scale error message, and the window's
// view (its scales, its current record, its trace layer) stays as it was.
TEST_F(ProgramTest, AReportGraphWorksOnACopyOfTheWindowsViewScales) {
    OpenSample();
    view::TraceView& trace = *form->Context().Trace;
    trace.ScaleFrame().CmdHin->click();  // the window's view apart from the one stored with the trace
    QCoreApplication::processEvents();
    const view::ScaleStateBlock scale = trace.ScaleState();
    const QByteArray cur(reinterpret_cast<const char*>(&ws->CurWaveRec()), sizeof(model::TraceRecord));
    const int drawn = view::Probe(trace).View().TraceLayerDraws;
    ws->WaveRec(0).VScale = 2000000000;  // coarser than every step
    platform::MsgBoxScript boxes;
    QTemporaryDir work;
    reportrun::ReportGraphs& graphs = static_cast<reportrun::ReportRunWizard&>(*parts->Report).Graphs;
    EXPECT_EQ(graphs.MakeReportWaveMetaFile(work.path(), 1, false, 1, 1), -1);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, platform::LoadResString(ws->LangOffset + 8003));
    EXPECT_EQ(trace.ScaleState(), scale);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&ws->CurWaveRec()), sizeof(model::TraceRecord)), cur);
    EXPECT_EQ(view::Probe(trace).View().TraceLayerDraws, drawn);
}

// As a user would: files chosen, the reference file deleted, Execute. The
// job names the file it cannot read and the output page shows again with
// the selection kept; the display traces are as before.
TEST_F(ProgramTest, AReferenceFileThatWentAwayIsNamedAndTheOutputPageShowsAgain) {
    OpenSample();
    const QByteArray before(reinterpret_cast<const char*>(&ws->WaveRec(0)), sizeof(model::TraceRecord));
    report::ReportWizard& wizard = *parts->Report;
    testsupport::RecordingWizardDialogs dialogs;
    dialogs.PrinterAnswers = {true};
    wizard.Host.Dialogs = &dialogs;
    QTemporaryDir data;
    // The job prints to a PDF file of the test's own (no printer here).
    QPrinter& printer = *form->Dialogs().Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(data.filePath(QStringLiteral("report.pdf")));
    testsupport::SynthSpec spec;
    spec.pointCount = 3000;
    spec.fiberEndKm = 2.0;
    ASSERT_EQ(testsupport::WriteSyntheticFile(spec, data.path(), QStringLiteral("ref.dat"), 4), 0);
    ASSERT_EQ(testsupport::WriteSyntheticFile(spec, data.path(), QStringLiteral("fibre1.dat"), 4), 0);
    const QString ref = data.filePath(QStringLiteral("ref.dat"));
    report::ReportState& state = wizard.State;
    QStringList seen;
    int outputVisits = 0;
    platform::MsgBoxScript boxes;
    ui::ModalDialogScript script([&](QDialog& page) {
        seen << page.objectName();
        if (auto* setup = qobject_cast<report::SetupOperationDlg*>(&page)) {
            testing_app::ChooseOneWayOneWavelength(*setup);
        } else if (auto* files = qobject_cast<report::FileSelectDlg*>(&page)) {
            testing_app::ListOneFibre(state, data.filePath(QStringLiteral("fibre1.dat")), ref);
            QFile::remove(ref);
            files->Answer = report::PageAnswer::Next;
        } else if (auto* out = qobject_cast<report::ReportOutputParamDlg*>(&page)) {
            if (++outputVisits == 1) {
                if (!out->ChkTracePlot->isChecked()) out->ChkTracePlot->click();
                out->OKButton->click();
            } else {
                // Shown again after the job, with the selection kept.
                EXPECT_EQ(parts->Report->WizardPage(), 3);
                EXPECT_EQ(state.FileLists(1, 1).Count, 1);
                EXPECT_EQ(state.FileLists(1, 1).RefFile, ref);
                out->CancelButton->click();
            }
        } else if (auto* job = qobject_cast<reportrun::ReportPrOutDlg*>(&page)) {
            EXPECT_EQ(job->lblProgress->text(), QStringLiteral("(0001/0001)"));
            job->timStart_Timer();
        }
    });
    form->Batch().Menu_ReportOutput();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("SetupOperationDlg"), QStringLiteral("FileSelectDlg"),
                                 QStringLiteral("ReportOutputParamDlg"), QStringLiteral("ReportPrOutDlg"),
                                 QStringLiteral("ReportOutputParamDlg")}));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Can't read file: \"%1\"").arg(ref));
    EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Warning);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&ws->WaveRec(0)), sizeof(model::TraceRecord)), before);
    EXPECT_TRUE(form->isEnabled());
}

}  // namespace
