// The values a report job's workbook marks bold: the Both Ends Measurement
// job over the sample pair with the warnings on, its workbook read back and
// each value cell bold exactly when the warning marks its value (as the
// printed report marks it).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "excel/core/excel_link.h"
#include "excel/core/excel_reports.h"
#include "excel/core/job_workbooks.h"
#include "excel/core/report_divide.h"
#include "excel/core/tests/excel_fixture.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/workbook/workbook.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "report/core/report_values.h"
#include "reportrun/core/printed_report.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/report_page.h"
#include "slots/slot_ops.h"

namespace {

class WorkbookMarksTest : public excel_testing::ExcelTest {
protected:
    // Runs the Both Ends Measurement job of the sample pair to a workbook
    // with the splice, fibre and return loss
    // warnings on.
    void Run(const QString& out) {
        const QString folder = dir.path();
        model::Workspace ws;
        model::RegisterDisplaySlots(ws);
        ws.Units.DistUnit = 0;
        model::SetUnitFormat(ws);
        mainwindow::MainSettingsState settings;
        model::StrToByte(services.SettingsPath, settings.IniData.IniPath);
        report::ReportState st(ws, settings);
        report::WarningSetting& w = st.ReportWaveSetting(1).Warning;
        w.SpliceLossOn = -1;
        w.SpliceLossValue = 0.3;
        w.FiberLossOn = -1;
        w.FiberLossValue = 0.2;
        print::PrintEngine engine(print::PrintHost::None());
        reportrun::ReportJob job(ws, st, engine);
        excel::ExcelLink link(services);
        excel::ExcelReports reports(link, st);
        excel::ReportDivide divide(link, st);
        excel::JobWorkbooks workbooks(reports, divide, job);
        job.AttachWorkbooks(workbooks);

        report::ReportOutputParamVars& p = st.ReportOutputParam;
        p.Direction = 1;
        p.NumOfWave = 1;
        p.ReportDevice = 1;
        p.OutputReportOn = -1;
        p.OutputWaveOn = 0;
        p.OutputReportType = report::kKindBothEnds;
        p.InkeepSelectFiles = -1;
        const QString a = folder + QStringLiteral("/ql__pair_A_to_B_1550.sor");
        const QString b = folder + QStringLiteral("/ql__pair_B_to_A_1550.sor");
        for (int d = 1; d <= 2; ++d) {
            report::ReportFileList& list = st.FileList(1, d);
            list.RefFile = d == 1 ? a : b;
            list.FileNames = {d == 1 ? a : b, d == 1 ? b : a};
            list.Count = 2;
            list.FileInfo.assign(2, report::ReportFileInfo{});
        }
        st.Job.ReportOutFile = out;
        job.RunReportJob();
        ASSERT_EQ(job.LastResult, -1);
    }

    void SetUp() override {
        const QDir samples(QStringLiteral(QL_SAMPLES_DIR));
        for (const char* name : {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor"})
            ASSERT_TRUE(QFile::copy(samples.filePath(QLatin1String(name)), dir.filePath(QLatin1String(name))));
    }
};

TEST_F(WorkbookMarksTest, BothEndsWorkbookBoldsTheValuesThePrintedReportMarks) {
    ASSERT_NO_FATAL_FAILURE(Run(dir.filePath(QStringLiteral("both.xlsx"))));
    workbook::Application app;
    const QStringList made = QDir(dir.path()).entryList({QStringLiteral("both*.xlsx")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(made.isEmpty());
    const workbook::Workbook book = app.Open(dir.filePath(made.back()));
    // The splice loss and average columns against 0.3 dB, the fibre loss
    // columns against 0.2 dB, marked as the printed report marks them.
    const workbook::Worksheet s = book.Worksheets(1);
    // The table rows and the column averages: down to the total loss row.
    int marked = 0, unmarked = 0;
    for (int r = 10; r <= 80 && s.Cells(r, 2).Text() != Res(6816); ++r)
        for (const auto& [column, limit] : {std::pair{5, 0.3}, {10, 0.3}, {13, 0.3}, {6, 0.2}, {11, 0.2}}) {
            const workbook::Range cell = s.Cells(r, column);
            if (!cell.IsNumber()) continue;
            const bool warned = report::CheckWarning(cell.Number(), limit, -1) == 1;
            EXPECT_EQ(cell.Bold(), warned) << r << " " << column << " " << cell.Number();
            ++(warned ? marked : unmarked);
        }
    EXPECT_GT(marked, 0);
    EXPECT_GT(unmarked, 0);
}

}  // namespace
