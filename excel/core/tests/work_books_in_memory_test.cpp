// A report job that keeps its work workbooks in memory and copies its
// template read once, as the program runs it, against one that writes them
// as files of its work folder and reads the template file at every open:
// every kind gives the same report workbooks byte for byte, and no work
// workbook reaches the folder. The report workbooks delivered are flushed each, and
// their folder once at the end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "excel/core/excel_link.h"
#include "excel/core/excel_reports.h"
#include "excel/core/job_workbooks.h"
#include "excel/core/report_divide.h"
#include "excel/core/tests/excel_fixture.h"
#include "excel/core/tests/scripted_progress.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "slots/slot_ops.h"
#include "testsupport/qt_app.h"

namespace {

// The program's copier, recording what it is asked to do.
class RecordingCopier : public excel::WholeFileCopier {
public:
    int CopyFile(const QString& source, const QString& target) override {
        Calls << QStringLiteral("copy %1%2").arg(QFileInfo(target).fileName(), FolderFlushLater ? " later" : "");
        return WholeFileCopier::CopyFile(source, target);
    }
    int FlushFolder(const QString& folder) override {
        Calls << QStringLiteral("flush ") + QDir(folder).dirName();
        return FlushError ? FlushError : WholeFileCopier::FlushFolder(folder);
    }
    QStringList Calls;
    int FlushError = 0;
};

class JobBooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("templates")));
        ASSERT_TRUE(excel_testing::MakeTemplates(dir_.filePath(QStringLiteral("templates"))));
        const QDir samples(QStringLiteral(QL_SAMPLES_DIR));
        for (const char* name : {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor", "sid5432__demo_ab.sor",
                                 "fabry44__F1_TT07_FO_004_1310_OE.sor"})
            ASSERT_TRUE(QFile::copy(samples.filePath(QLatin1String(name)), dir_.filePath(QLatin1String(name))));
    }

    // The report workbooks of the job of the kind, by name with their bytes;
    // workFiles counts the work workbooks seen in the work folder meanwhile.
    // inMemory runs the job as the program does; without it, the work
    // workbooks are files and every open reads the template file.
    std::map<QString, QByteArray> Run(int kind, bool inMemory, int& workFiles, excel::FileCopier* copier = nullptr,
                                      bool delivered = true) {
        const QString out = dir_.filePath(inMemory ? QStringLiteral("memory") : QStringLiteral("files"));
        EXPECT_TRUE(QDir().mkpath(out));
        model::Workspace ws;
        model::RegisterDisplaySlots(ws);
        ws.Units.DistUnit = 0;
        model::SetUnitFormat(ws);
        mainwindow::MainSettingsState settings;
        const QString ini = dir_.filePath(QStringLiteral("QL518300C.INI"));
        model::StrToByte(ini, settings.IniData.IniPath);
        report::ReportState st(ws, settings);
        st.Clock = [] { return 46000.5; };
        print::PrintEngine engine(print::PrintHost::None());
        reportrun::ReportJob job(ws, st, engine);

        excel::ExcelServices services;
        services.SettingsPath = ini;
        services.TemplatesFolder = dir_.filePath(QStringLiteral("templates"));
        services.TempRoot = dir_.path();
        services.WorkBooksInMemory = inMemory;
        services.TemplateReadOnce = inMemory;
        if (copier) services.Copier = copier;
        excel::ExcelLink link(services);
        if (keptLimit_ >= 0) link.Folder.KeptResultLimit = keptLimit_;
        excel_testing::ScriptedProgress progress;
        progress.CancelStep = [&] {
            const QDir work(link.Folder.GetWorkFolder());
            workFiles += static_cast<int>(work.entryList({QStringLiteral("WorkFile*")}, QDir::Files).size());
            resultFiles_ = std::max(resultFiles_,
                                    static_cast<int>(work.entryList({QStringLiteral("*.xlsx")}, QDir::Files).size()));
            return false;
        };
        excel::ExcelReports reports(link, st, progress);
        excel::ReportDivide divide(link, st, progress);
        excel::JobWorkbooks workbooks(reports, divide, job);
        job.AttachWorkbooks(workbooks);

        report::ReportOutputParamVars& p = st.ReportOutputParam;
        const bool oneWay =
            kind == report::kKindTraceSummary || kind == report::kKindSpliceSummary || kind == report::kKindEventTable;
        p.Direction = oneWay ? 0 : 1;
        p.NumOfWave = 1;
        p.ReportDevice = 1;
        p.OutputReportOn = -1;
        p.OutputWaveOn = 0;
        p.OutputReportType = kind;
        p.InkeepSelectFiles = -1;
        const QString a = dir_.filePath(QStringLiteral("ql__pair_A_to_B_1550.sor"));
        const QString b = dir_.filePath(QStringLiteral("ql__pair_B_to_A_1550.sor"));
        for (int d = 1; d <= (oneWay ? 1 : 2); ++d) {
            report::ReportFileList& list = st.FileList(1, d);
            list.RefFile = d == 1 ? a : b;
            list.FileNames = {d == 1 ? a : b, d == 1 ? b : a};
            if (oneWay && kind != report::kKindSpliceSummary)
                for (const char* name : {"sid5432__demo_ab.sor", "fabry44__F1_TT07_FO_004_1310_OE.sor"})
                    list.FileNames.push_back(dir_.filePath(QLatin1String(name)));
            list.Count = static_cast<std::int16_t>(list.FileNames.size());
            list.FileInfo.assign(list.FileNames.size(), report::ReportFileInfo{});
        }
        st.Job.ReportOutFile = out + QStringLiteral("/report.xlsx");
        job.RunReportJob();
        EXPECT_EQ(engine.CancelFlag, delivered ? 0 : 1);
        EXPECT_EQ(job.LastResult, -1);
        std::map<QString, QByteArray> books;
        for (const QString& name : QDir(out).entryList(QDir::Files)) {
            QFile f(out + QLatin1Char('/') + name);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            books[name] = f.readAll();
        }
        return books;
    }

    QTemporaryDir dir_;
    qsizetype keptLimit_ = -1;  // the bound of the report workbooks kept in memory; -1: as the program's
    int resultFiles_ = 0;       // the most report workbook files seen in the work folder
};

class WorkBooksInMemoryTest : public JobBooksTest, public ::testing::WithParamInterface<int> {};

TEST_P(WorkBooksInMemoryTest, TheReportWorkbooksAreThoseOfWorkFilesAndNoneIsWritten) {
    int written = 0, kept = 0;
    const std::map<QString, QByteArray> files = Run(GetParam(), false, written);
    const std::map<QString, QByteArray> memory = Run(GetParam(), true, kept);
    ASSERT_FALSE(files.empty());
    EXPECT_GT(written, 0);  // the folder was looked at while work workbooks were in it
    EXPECT_EQ(kept, 0);
    ASSERT_EQ(memory.size(), files.size());
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(memory.count(name));
        EXPECT_TRUE(memory.at(name) == bytes);
    }
}

TEST_F(JobBooksTest, EachWorkbookDeliveredIsFlushedAndItsFolderOnceAtTheEnd) {
    RecordingCopier copier;
    int kept = 0;
    const std::map<QString, QByteArray> books = Run(report::kKindEventTable, true, kept, &copier);
    ASSERT_FALSE(books.empty());
    QStringList expected;
    for (const auto& [name, bytes] : books) expected << QStringLiteral("copy %1 later").arg(name);
    expected << QStringLiteral("flush memory");
    EXPECT_EQ(copier.Calls, expected);

    // A folder that cannot be flushed fails the delivery.
    RecordingCopier failing;
    failing.FlushError = EIO;
    Run(report::kKindEventTable, true, kept, &failing, false);
    ASSERT_FALSE(failing.Calls.isEmpty());
    EXPECT_EQ(failing.Calls.back(), QStringLiteral("flush memory"));
}

TEST_F(JobBooksTest, ReportWorkbooksStayInMemoryUpToTheirBoundAndAreDeliveredTheSame) {
    int seen = 0;
    const std::map<QString, QByteArray> files = Run(report::kKindEventTable, false, seen);
    ASSERT_GT(files.size(), 1u);
    EXPECT_GT(resultFiles_, 0);
    // No bound reached: no report workbook is a file of the work folder. A
    // bound of about one workbook: the first is kept, the rest are files;
    // none kept: all are files. The delivered workbooks are the same.
    for (const qsizetype limit : {qsizetype{-1}, files.begin()->second.size() + 100, qsizetype{0}}) {
        SCOPED_TRACE(limit);
        keptLimit_ = limit;
        resultFiles_ = 0;
        EXPECT_EQ(Run(report::kKindEventTable, true, seen), files);
        if (limit < 0)
            EXPECT_EQ(resultFiles_, 0);
        else
            EXPECT_GT(resultFiles_, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WorkBooksInMemoryTest,
                         ::testing::Values(report::kKindBothEnds, report::kKindTraceSummary,
                                           report::kKindFiberAcceptance, report::kKindBothEndsSpliceSummary,
                                           report::kKindSpliceSummary, report::kKindBothEndsSpliceLoss,
                                           report::kKindEventTable));

}  // namespace
