// The report workbooks of the sample pair as other programs read them:
// python3-openpyxl finds the cells, page breaks and pictures the component
// wrote, LibreOffice converts them to PDF. Each is skipped with a message
// where the program is missing.
#include <QJsonArray>
#include <QJsonObject>

#include "core/slots/slot_ops.h"
#include "excel/core/excel_reports.h"
#include "excel/core/report_divide.h"
#include "excel/core/tests/excel_fixture.h"
#include "excel/core/tests/readers_fixture.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"

namespace {

using excel::kTrue;

class ReportReadersTest : public excel_testing::ExcelTest {
protected:
    void SetUp() override {
        tracestore::d_ini_commem();
        ws = std::make_unique<model::Workspace>();
        model::RegisterDisplaySlots(*ws);
        const QString samples = QStringLiteral(QL_SAMPLES_DIR "/");
        const char* names[2] = {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor"};
        for (int i = 0; i < 2; ++i) {
            model::TraceRecord& r = ws->WaveRec(i * 4);
            model::StrToByte(samples, r.FileDir);
            model::StrToByte(QString::fromLatin1(names[i]), r.FileName);
            ASSERT_EQ(tracefile::DataFileRead(r), 0) << names[i];
        }
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        model::StrToByte(services.SettingsPath, settings.IniData.IniPath);
        state = std::make_unique<report::ReportState>(*ws, settings);
        state->Clock = [] { return 46000.5; };
        state->Job.ReportOutFile = QStringLiteral("/r/report.xlsx");
        state->ReportOutputParam.NumOfWave = 1;
        state->ReportOutputParam.OutputReportOn = -1;
        link->Services.CurrentFiberNo = [this] { return state->GetCurrentFiberNo(); };
        ASSERT_EQ(link->ExcelOutputStart(), kTrue);
        excel::ExcelReports reports(*link, *state);
        excel::ReportDivide divide(*link, *state);

        // An Event Table of both directions, and a Trace Summary of 50
        // fibres: two pages.
        state->Job.ReportKind = report::kKindEventTable;
        state->ReportOutputParam.Direction = 1;
        std::int16_t n = 1;
        ASSERT_EQ(reports.ExcelOutEventTable(n), kTrue);
        ASSERT_EQ(divide.ExecReportDivideExcel(report::kKindEventTable), kTrue);
        state->Job.ReportKind = report::kKindTraceSummary;
        for (int i = 0; i < 50; ++i) state->AddTraceSummaryRow(i % 2 == 0 ? 0 : 4);
        ASSERT_EQ(reports.ExcelOutTraceSummary(), kTrue);
        ASSERT_EQ(divide.ExecReportDivideExcel(report::kKindTraceSummary), kTrue);
        const QString prefix = link->GetWorkFolder() + link->WorkFolderName;
        eventTable = prefix + QStringLiteral("_report.xlsx");
        traceSummary = prefix + QStringLiteral("_report_0002.xlsx");
    }
    void TearDown() override {
        link->ExcelOutputEnd();
        tracestore::d_ini_commem();
    }

    // The cells B..P of the rows, the breaks and the picture count as the
    // component reads them.
    static QJsonObject Read(const QString& path, int lastRow) {
        workbook::Application app;
        workbook::Workbook book = app.Open(path);
        const workbook::Worksheet s = book.Worksheets(1);
        QJsonObject read = excel_testing::SheetCells(s, {}, 1, lastRow, 16);
        QJsonArray breaks;
        for (int r = 1; r <= lastRow; ++r)
            if (s.Rows(QStringLiteral("%1:%1").arg(r)).PageBreak() == workbook::kPageBreakManual) breaks.append(r);
        read["breaks"] = breaks;
        read["pictures"] = s.PictureCount();
        return read;
    }

    mainwindow::MainSettingsState settings;
    std::unique_ptr<model::Workspace> ws;
    std::unique_ptr<report::ReportState> state;
    QString eventTable, traceSummary;
};

TEST_F(ReportReadersTest, OpenpyxlFindsTheCellsPageBreaksAndPictures) {
    if (!excel_testing::HaveOpenpyxl()) GTEST_SKIP() << excel_testing::kNoOpenpyxl;
    const QJsonObject events = Read(eventTable, 30);
    const QJsonObject summary = Read(traceSummary, 100);
    // What was assembled, before comparing readers.
    EXPECT_EQ(events["cells"].toObject()["D3"].toString(), "ql__pair_A_to_B_1550.sor");
    EXPECT_EQ(events["cells"].toObject()["L3"].toString(), "ql__pair_B_to_A_1550.sor");
    EXPECT_EQ(events["cells"].toObject()["B16"].toString(), "01");
    EXPECT_EQ(events["cells"].toObject()["J16"].toString(), "01");
    EXPECT_EQ(summary["cells"].toObject()["B7"].toString(), "ql__pair_A_to_B_1550.sor");
    EXPECT_EQ(summary["cells"].toObject()["B52"].toString(), "ql__pair_B_to_A_1550.sor");
    EXPECT_EQ(summary["breaks"].toArray(), QJsonArray{46});

    excel_testing::ExpectOpenpyxlReads(dir.path(), QJsonObject{{eventTable, events}, {traceSummary, summary}});
}

TEST_F(ReportReadersTest, LibreOfficeConvertsTheReportWorkbooksToPdf) {
    if (!excel_testing::HaveSoffice()) GTEST_SKIP() << excel_testing::kNoSoffice;
    for (const QString& report : {eventTable, traceSummary})
        ASSERT_NO_FATAL_FAILURE(excel_testing::ExpectLibreOfficeConverts(dir.path(), report));
}

}  // namespace
