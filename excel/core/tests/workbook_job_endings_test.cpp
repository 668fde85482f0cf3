// How a workbook report job ends, through the real link, writers and
// assembly: a user's stop delivers what was assembled and reports nothing
// when nothing was; a report workbook that cannot be saved fails the job
// once, with the one message; the fibre-name map goes out only with the
// report workbooks.
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <functional>

#include "excel/core/report_divide.h"
#include "excel/core/tests/workbook_job_fixture.h"
#include "testsupport/qstring_print.h"

namespace {

class WorkbookJobEndings : public excel_testing::WorkbookJobFixture {
protected:
    WorkbookJobEndings() {
        divideProgress.CancelStep = [this] {
            if (rowsBefore > 0 && divide->D.DstBook && divide->D.DstRow < rowsBefore) divide->D.DstRow = rowsBefore;
            return job->Cancelled();
        };
        // The first report workbook's place is taken by a folder when asked.
        workbooks->AfterStart = [this] {
            if (blockFirstBook) {
                EXPECT_TRUE(QDir().mkpath(link->Folder.GetWorkFolder() + link->Folder.WorkFolderName +
                                          QStringLiteral("_a.xlsx")));
            }
        };
        st->Job.ReportOutFile = out.filePath(QStringLiteral("a.xlsx"));
    }

    // A job of two fibres one way, tables only unless `kind` is 0.
    void Run(std::int32_t kind) {
        SetupLists(2, 1, false);
        report::ReportOutputParamVars& p = st->ReportOutputParam;
        p.OutputReportType = kind;
        p.OutputReportOn = kind == report::kKindTracesOnly ? 0 : -1;
        p.OutputWaveOn = kind == report::kKindTracesOnly ? -1 : 0;
        p.ReportDevice = 1;
        engine.CancelFlag = 0;
        job->RunReportJob();
    }

    int ExcelErrors() const { return static_cast<int>(shown.count(QStringLiteral("Report Output Excel Error"))); }
    QStringList Delivered() const { return QDir(out.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir out;
    bool blockFirstBook = false;
    // The report sheet taken as grown to this row once its workbook is open.
    double rowsBefore = 0;
};

TEST_F(WorkbookJobEndings, AnAbortBeforeAnyWorkbookShowsTheOutputPageAgainWithoutAnExcelError) {
    struct Case {
        std::int32_t kind;
        const char* failing;  // the fibre whose file cannot be read
        QStringList delivered;
    };
    const Case cases[] = {
        {report::kKindEventTable, "f1w1AB.dat", {}},
        {report::kKindTraceSummary, "f2w1AB.dat", {}},
        {report::kKindTracesOnly, "f1w1AB.dat", {}},
        // Fibre 1's workbook was assembled: the stop delivers it.
        {report::kKindEventTable, "f2w1AB.dat", {QStringLiteral("a.xlsx")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, %2").arg(c.kind).arg(QLatin1String(c.failing)).toStdString());
        for (const QString& f : Delivered()) QFile::remove(out.filePath(f));
        shown.clear();
        failReads = {{QString::fromLatin1(c.failing), 1}};
        answers = {platform::MsgAbort};
        Run(c.kind);
        EXPECT_EQ(job->Outcome(), report::JobOutcome::BackToOutputPage);
        EXPECT_EQ(engine.CancelFlag, 0);
        EXPECT_EQ(ExcelErrors(), 0) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Delivered(), c.delivered);
    }
}

TEST_F(WorkbookJobEndings, AWorkbookThatCannotBeSavedFailsTheJobOnce) {
    struct Case {
        const char* name;
        std::int32_t kind;
        double rowsBefore;
    };
    const Case cases[] = {{"traces only", report::kKindTracesOnly, 0},
                          {"event table", report::kKindEventTable, 0},
                          {"divided", report::kKindFiberAcceptance, 9991}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        blockFirstBook = true;
        rowsBefore = c.rowsBefore;
        Run(c.kind);
        EXPECT_EQ(engine.CancelFlag, 1);
        EXPECT_EQ(job->Outcome(), report::JobOutcome::Failed);
        EXPECT_EQ(ExcelErrors(), 1) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(Delivered().isEmpty()) << Delivered().join(QLatin1Char(' ')).toStdString();
    }
}

// The copies into the user's folder as the program makes them, but those the
// test fails.
class FailingCopier : public excel::FileCopier {
public:
    std::function<int(const QString& target)> Error;
    int CopyFile(const QString& source, const QString& target) override {
        if (const int e = Error ? Error(target) : 0; e != 0) return e;
        return excel::WholeFileCopier::Instance().CopyFile(source, target);
    }
};

// The fibre-name map (Mapping.xlsx) goes out with the report workbooks once
// they are delivered; where their delivery fails (the disk full), it is not
// left in the folder beside the workbooks missing.
TEST_F(WorkbookJobEndings, TheFibreNameMapGoesOutOnlyWithTheReportWorkbooks) {
    FailingCopier copier;
    link->Services.Copier = &copier;
    st->ReportOutputParam.OutputFiberNameToFileNameMap = -1;
    Run(report::kKindEventTable);
    EXPECT_EQ(job->Outcome(), report::JobOutcome::Done) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Delivered(), (QStringList{"Mapping.xlsx", "a_0001.xlsx", "a_0002.xlsx"}));

    for (const QString& f : Delivered()) QFile::remove(out.filePath(f));
    shown.clear();
    // The first fibre's workbook goes out, the second's finds the disk full.
    copier.Error = [](const QString& target) { return target.endsWith(QLatin1String("/a_0002.xlsx")) ? ENOSPC : 0; };
    Run(report::kKindEventTable);
    EXPECT_EQ(job->Outcome(), report::JobOutcome::Failed);
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Disk Full."))) << shown[0].toStdString();
    EXPECT_EQ(Delivered(), QStringList{"a_0001.xlsx"});
}

}  // namespace
