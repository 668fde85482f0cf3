// The values a report job's workbook marks bold against the values its
// printed report marks: the same job over the sample pair with the warnings
// on, once to a workbook and once to a recording printer.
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
#include "platform/printer.h"
#include "platform/workbook/workbook.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "slots/slot_ops.h"

namespace {

const QRegularExpression kValue(QStringLiteral("^<?-?\\d+\\.\\d+$"));

class WorkbookMarksTest : public excel_testing::ExcelTest {
protected:
    // Runs the Both Ends Measurement job of the sample pair to `device`
    // (0 the printer, 1 a workbook) with the splice, fibre and return loss
    // warnings on.
    void Run(int device, platform::Printer* printer, const QString& out) {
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
        engine.Prn = printer;
        reportrun::ReportJob job(ws, st, engine);
        excel::ExcelLink link(services);
        excel::ExcelReports reports(link, st);
        excel::ReportDivide divide(link, st);
        excel::JobWorkbooks workbooks(reports, divide, job);
        job.AttachWorkbooks(workbooks);

        report::ReportOutputParamVars& p = st.ReportOutputParam;
        p.Direction = 1;
        p.NumOfWave = 1;
        p.ReportDevice = static_cast<std::int16_t>(device);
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
        ASSERT_EQ(job.LastResult, -1) << engine.CancelFlag << " " << (printer ? 1 : 0);
    }

    void SetUp() override {
        const QDir samples(QStringLiteral(QL_SAMPLES_DIR));
        for (const char* name : {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor"})
            ASSERT_TRUE(QFile::copy(samples.filePath(QLatin1String(name)), dir.filePath(QLatin1String(name))));
    }
};

TEST_F(WorkbookMarksTest, BothEndsWorkbookBoldsTheValuesThePrintedReportMarks) {
    // The printed report: a bold text is printed twice at one place.
    auto backend = std::make_unique<platform::RecordingPrinterBackend>();
    platform::RecordingPrinterBackend* rec = backend.get();
    platform::Printer printer(std::move(backend));
    ASSERT_NO_FATAL_FAILURE(Run(0, &printer, QString()));
    QStringList printedBold, printedPlain;
    const platform::RecordingPrinterBackend::Call* last = nullptr;
    for (const auto& c : rec->Calls) {
        if (c.What != QLatin1String("Text")) continue;
        const QString t = c.Text.trimmed();
        const bool again = last && c.Bold && last->Bold && last->Text == c.Text && last->Y == c.Y;
        last = &c;
        if (again || !kValue.match(t).hasMatch()) continue;
        (c.Bold ? printedBold : printedPlain) << t;
    }

    const QString out = dir.filePath(QStringLiteral("both.xlsx"));
    ASSERT_NO_FATAL_FAILURE(Run(1, nullptr, out));
    workbook::Application app;
    const workbook::Workbook book = app.Open(out);
    QStringList bold, plain;
    for (int i = 1; i <= book.SheetCount(); ++i) {
        const workbook::Worksheet s = book.Worksheets(i);
        for (int r = 1; r <= 80; ++r)
            for (int c = 1; c <= 26; ++c) {
                const workbook::Range cell = s.Cells(r, c);
                const QString t =
                    cell.IsNumber() ? model::FormatPattern(cell.Number(), QStringLiteral("#0.000")) : cell.Text();
                if (kValue.match(t).hasMatch()) (cell.Bold() ? bold : plain) << t;
            }
    }
    // Both marks some values and leaves others.
    ASSERT_FALSE(printedBold.isEmpty());
    ASSERT_FALSE(printedPlain.isEmpty());
    printedBold.sort();
    bold.sort();
    EXPECT_EQ(bold, printedBold);
    EXPECT_FALSE(plain.isEmpty());
}

}  // namespace
