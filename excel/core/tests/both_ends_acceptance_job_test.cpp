// The report job's runs of kinds 1, 3 and 6 writing through the sheet
// writers: two synthetic fibres measured both ways give the work workbooks
// the assembly then finds in the work folder (one per splice for kind 6).
#include <QDir>

#include "excel/core/tests/workbook_job_fixture.h"

namespace {

using excel::kTrue;

class WorkbookJobTest : public excel_testing::WorkbookJobFixture {
protected:
    WorkbookJobTest() {
        // The assembly's place: what the work folder holds, sheet by sheet.
        workbooks->DivideStep = [this](std::int32_t) {
            const QDir folder(link->Folder.GetWorkFolder());
            for (const QString& name : folder.entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name)) {
                workbook::Application app;
                workbook::Workbook book = app.Open(folder.filePath(name));
                const workbook::Worksheet s = book.Worksheets(1);
                sheets << name + QLatin1Char(':') + s.Name() + QLatin1Char(':') + Probe(s);
                QFile::remove(folder.filePath(name));
            }
            return std::int16_t{-1};
        };
    }
    // A few cells that tell the sheet's fibres apart.
    static QString Probe(const workbook::Worksheet& s) {
        if (s.Name() == QLatin1String("BothEndsMeasurement")) return s.GetRange("RP01.FILENAME.A_B").Text();
        if (s.Name() == QLatin1String("FiberAcceptance")) return s.Cells(9, 2).Text() + "," + s.Cells(10, 2).Text();
        return s.GetRange("RP06.SPLICENO").Text() + "," + s.Cells(11, 2).Text() + "," + s.Cells(12, 2).Text();
    }

    void Run(std::int32_t kind) {
        SetupLists(2, 1, true);
        report::ReportOutputParamVars& p = st->ReportOutputParam;
        p.OutputReportType = kind;
        p.OutputReportOn = -1;
        p.OutputWaveOn = 0;
        p.ReportDevice = 1;
        StartRun();
    }

    QStringList sheets;
};

TEST_F(WorkbookJobTest, BothEndsMeasurementWritesOneSheetPerFibre) {
    Run(report::kKindBothEnds);
    EXPECT_EQ(job->RunOfKind(), -1);
    EXPECT_EQ(sheets, (QStringList{"WorkFile1_0001.tmp:BothEndsMeasurement:f1w1AB.dat",
                                   "WorkFile1_0001.tmp:BothEndsMeasurement:f2w1AB.dat"}));
    job->ReportOutputEnd();
}

TEST_F(WorkbookJobTest, FiberAcceptanceAndSpliceLossWriteTheFibresOfTheWavelength) {
    Run(report::kKindFiberAcceptance);
    EXPECT_EQ(job->RunOfKind(), -1);
    EXPECT_EQ(sheets, QStringList{"WorkFile1_0001.tmp:FiberAcceptance:f1w1AB.dat,f2w1AB.dat"});
    job->ReportOutputEnd();

    sheets.clear();
    Run(report::kKindBothEndsSpliceLoss);
    EXPECT_EQ(job->RunOfKind(), -1);
    ASSERT_FALSE(sheets.isEmpty());
    for (int i = 0; i < sheets.size(); ++i) {
        EXPECT_EQ(sheets[i], QStringLiteral("WorkFile1_%1.tmp:B-SpliceLossReport:%2,f1w1AB.dat,f2w1AB.dat")
                                 .arg(i + 1, 4, 10, QLatin1Char('0'))
                                 .arg(i + 1));
    }
    job->ReportOutputEnd();
}

}  // namespace
