/*
 * Runs the loops of the report kinds through RunOfKind and checks what goes out and in which
 * order. The output steps add marks to a log: R with the files a report shows, G for a graph and P
 * for the end of a page. A test fills the lists, chooses the kind, calls StartRun, runs, and
 * closes with ReportOutputEnd. RunOfKind returns 0 when an output step fails; after a cancel or an
 * unreadable file it still returns -1, and CancelFlag or BackToOutputPage tells the difference.
 */
#include "job_fixture.h"
#include "libs/analysis/combine.h"

namespace reportrun_testing {
namespace {

class ReportRunsTest : public JobTest {
protected:
    // Switches are -1 for on and 0 for off. Only these three fields are set, so a test that needs
    // another device or error setting has to set it itself.
    void Kind(std::int32_t kind, bool report, bool graphs) {
        report::ReportOutputParamVars& p = st->ReportOutputParam;
        p.OutputReportType = kind;
        p.OutputReportOn = report ? -1 : 0;
        p.OutputWaveOn = graphs ? -1 : 0;
    }
    QString Log() const { return log.join(QLatin1Char(' ')); }
};

TEST_F(ReportRunsTest, EventTablePairsFibersOnAPageAndTheLastOddFiberAlone) {
    SetupLists(5, 0, false);
    Kind(report::kKindEventTable, true, false);
    StartRun();
    EXPECT_EQ(job->RunOfKind(), -1);
    // Five fibres make 2 + 2 + 1, so three pages. The odd one waits for a partner until the list
    // ends and is then printed.
    EXPECT_EQ(Log(), QStringLiteral("R:f1w1AB|f2w1AB P R:f3w1AB|f4w1AB P R:f5w1AB P"));
    EXPECT_EQ(st->ReportOutputParam.Direction, 0);
    job->ReportOutputEnd();
}

TEST_F(ReportRunsTest, EventTableFiberWaitingForAFailedPartnerIsPrintedAlone) {
    SetupLists(2, 0, false);
    Kind(report::kKindEventTable, true, false);
    st->ReportOutputParam.ErrorOperation = 1;
    StartRun();
    // Set after StartRun, so that only the reads of RunOfKind can meet the failure.
    failReads[QStringLiteral("f2w1AB.dat")] = 1;
    EXPECT_EQ(job->RunOfKind(), -1);
    EXPECT_EQ(Log(), QStringLiteral("R:f1w1AB P"));
    job->ReportOutputEnd();
}

TEST_F(ReportRunsTest, EventTableOneWayPairsWavelengthsOneAndTwoAndPutsTheDirectionBack) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        SetupLists(1, 3, false);
        Kind(report::kKindEventTable, true, false);
        log.clear();
        engine.CancelFlag = 0;
        StartRun();
        // The second check point is the one of wavelength 2, after the
        // pairing of wavelength 1 set the direction.
        int checks = 0;
        // On cancel the first wavelength is still waiting for its partner, so nothing has been
        // printed and the log stays empty.
        outputs.ProcessEventsStep = [&] {
            if (cancel && ++checks == 2) engine.CancelFlag = 1;
        };
        EXPECT_EQ(job->RunOfKind(), -1);
        EXPECT_EQ(Log(), cancel ? QString() : QStringLiteral("R:f1w1AB|f1w2AB R:f1w3AB P"));
        // Pairing changes Direction for the time of the report. It has to be 0 again on both ways
        // out, or later code would see a direction the user did not choose.
        EXPECT_EQ(st->ReportOutputParam.Direction, 0);
        // The step refers to checks, which ends with this pass of the loop, so it must be removed
        // before then.
        outputs.ProcessEventsStep = nullptr;
        job->ReportOutputEnd();
    }
}

TEST_F(ReportRunsTest, TraceSummaryEndsAPageAfterEverySecondGraph) {
    SetupLists(3, 1, true);
    Kind(report::kKindTraceSummary, true, true);
    st->ReportOutputParam.OutputWaveNumber = 1;  // 2 graphs a page
    StartRun();
    EXPECT_EQ(job->RunOfKind(), -1);
    // The first number of a graph is its wavelength, the second its place on the page, which
    // starts again at 1 after each P. Three fibres in two directions give six graphs on three
    // pages; the summary follows and names only the files read last, although it has six rows.
    EXPECT_EQ(Log(), QStringLiteral("G1.1 G1.2 P G1.1 G1.2 P G1.1 G1.2 P R:f3w1AB|f3w1BA"));
    EXPECT_EQ(st->GetTraceSummaryRowCount(), 6);
    job->ReportOutputEnd();
}

TEST_F(ReportRunsTest, AbortStopsAtTheFailedFibreRetryReadsItAgain) {
    for (const int answer : {platform::MsgAbort, platform::MsgRetry}) {
        SCOPED_TRACE(answer);
        SetupLists(3, 1, false);
        Kind(report::kKindEventTable, true, false);
        st->ReportOutputParam.NumOfWave = 1;
        st->ReportOutputParam.OutputFiberNameToFileNameMap = -1;
        log.clear();
        shown.clear();
        StartRun();
        reads.clear();
        // The count is the number of reads that fail: the first read of this file fails and a
        // retry succeeds.
        failReads[QStringLiteral("f2w1AB.dat")] = 1;
        answers = {answer};
        EXPECT_EQ(job->RunOfKind(), -1);
        EXPECT_TRUE(
            shown.value(0).startsWith(dir.filePath(QStringLiteral("f2w1AB.dat")) + QStringLiteral("cannot be read.")));
        if (answer == platform::MsgAbort) {
            // The result is -1 for both answers; only BackToOutputPage tells an abort from a
            // finished run. The page of fibre 1 has already gone out by then.
            EXPECT_TRUE(job->BackToOutputPage());
            EXPECT_EQ(Log(), QStringLiteral("R:f1w1AB P"));
        } else {
            EXPECT_FALSE(job->BackToOutputPage());
            EXPECT_EQ(reads.count(QStringLiteral("f2w1AB.dat")), 2);
            // After a retry the run reaches its end, so the name map switched on above goes out
            // last, as the T. An abort leaves it out.
            EXPECT_EQ(Log(), QStringLiteral("R:f1w1AB P R:f2w1AB P R:f3w1AB P P T"));
        }
        job->ReportOutputEnd();
    }
}

TEST_F(ReportRunsTest, BothEndsFailureMarksBothFilesByErrorOperation) {
    struct Case {
        // With 2 a failure is marked in the lists without a message; with 0 the user is asked and,
        // on ignore, nothing is marked.
        std::int32_t operation;
        int lib;  // the both-ends result of fibre 3, wavelength 2
        std::int16_t code;
        int markedLists;  // lists (2, 1) .. (2, markedLists) carry the mark
        bool backToOutputPage;
    };
    const Case cases[] = {{2, analysis::kBothWrongPair, report::kErrBothEndsTable, 2, false},
                          {0, analysis::kBothWrongPair, report::kErrBothEndsTable, 0, false},
                          // A memory error stops the job whatever the setting.
                          {2, analysis::kBothNoMemory, report::kErrMemory, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation * 10 + c.lib);
        SetupLists(3, 2, true);
        Kind(report::kKindBothEnds, true, false);
        st->ReportOutputParam.ErrorOperation = c.operation;
        shown.clear();
        answers = {platform::MsgIgnore};
        StartRun();
        // Fails for one pair only, fibre 3 at wavelength 2. The qualified call runs the base class
        // version directly; going through the overriding method would lead back into this step.
        library.AutoBothExeStep = [&](int a, int b, int out) {
            return NameOf(ws->WaveRec(a)) == QStringLiteral("f3w2AB") ? c.lib
                                                                      : library.ReportLibrary::AutoBothExe(a, b, out);
        };
        EXPECT_EQ(job->RunOfKind(), -1);
        EXPECT_EQ(job->BackToOutputPage(), c.backToOutputPage);
        for (int w = 1; w <= 2; ++w)
            for (int d = 1; d <= 2; ++d)
                for (int f = 1; f <= 3; ++f) {
                    // Fibres count from 1, FileInfo from 0.
                    const report::ReportFileInfo& info = st->FileList(w, d).FileInfo[static_cast<std::size_t>(f - 1)];
                    const bool expected = w == 2 && f == 3 && d <= c.markedLists;
                    EXPECT_EQ(info.ErrorFlag != 0, expected) << w << d << f;
                    if (expected) {
                        EXPECT_EQ(info.ErrorCode, c.code);
                    }
                }
        QString name;
        // The arguments after the code are wavelength, fibre and direction. The result is -1 with
        // the file name only if that entry carries exactly this code.
        EXPECT_EQ(job->GetErrorFileName(c.code, 2, 3, 2, name), c.markedLists == 2 ? -1 : 0);
        EXPECT_EQ(name.endsWith(QStringLiteral("f3w2BA.dat")), c.markedLists == 2);
        // The entry may be marked, but with another code, so it does not match, and the name left
        // from the call before is cleared.
        EXPECT_EQ(job->GetErrorFileName(report::kErrNoFiberEnd, 2, 3, 1, name), 0);
        EXPECT_TRUE(name.isEmpty());
        if (c.lib == analysis::kBothNoMemory) {
            EXPECT_EQ(shown, QStringList{QStringLiteral("Memory error")});
        } else if (c.operation == 0) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(
                shown[0].startsWith(dir.filePath(QStringLiteral("f3w2AB.dat")) + QStringLiteral("cannot be read.")));
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
        // The error list goes out at the end with operation 2.
        log.clear();
        job->OutputErrorFileList();
        // The memory error also uses operation 2 and marks one file, yet its list does not go out,
        // because that job was stopped.
        EXPECT_EQ(Log(), c.markedLists == 2 ? QStringLiteral("P E") : QString());
        // The step holds the loop's case by reference and must not outlive it.
        library.AutoBothExeStep = nullptr;
        job->ReportOutputEnd();
    }
}

// The printed report and the workbook sheet each get the wave they report as
// an argument.
TEST_F(ReportRunsTest, PrintedReportsAndWorkbookSheetsTakeTheirWave) {
    SetupLists(1, 2, false);
    Kind(report::kKindBothEnds, true, false);
    std::vector<int> printed;
    outputs.PrintReportStep = [&](std::int16_t wave) { printed.push_back(wave); };
    StartRun();
    EXPECT_EQ(job->RunOfKind(), -1);
    // Waves are passed counting from 0, so wavelengths 1 and 2 arrive as 0 and 1.
    EXPECT_EQ(printed, (std::vector<int>{0, 1}));
    job->ReportOutputEnd();

    SetupLists(1, 2, false);
    st->ReportOutputParam.ReportDevice = 1;
    std::vector<int> sheets;
    outputs.ExcelOutReportStep = [&](std::int16_t, std::int16_t wave) {
        sheets.push_back(wave);
        return std::int16_t{-1};
    };
    StartRun();
    EXPECT_EQ(job->RunOfKind(), -1);
    EXPECT_EQ(sheets, (std::vector<int>{0, 1}));
    job->ReportOutputEnd();
}

TEST_F(ReportRunsTest, TracesOnlyOffersAFailedFibreOncePerWavelength) {
    SetupLists(2, 2, false);
    // The kind is still the event table; it is the report switch being off that makes this a run
    // of traces only.
    Kind(report::kKindEventTable, false, true);
    StartRun();
    failReads[QStringLiteral("f1w1AB.dat")] = 1;
    answers = {platform::MsgIgnore, platform::MsgIgnore};
    EXPECT_EQ(job->RunOfKind(), -1);
    EXPECT_EQ(shown.size(), 2);
    // Fibre 2's graphs, one a page.
    EXPECT_EQ(Log(), QStringLiteral("G1.1 P G2.1 P"));
    // The count takes in the fibre that could not be read.
    EXPECT_EQ(st->ReportFiberCount, 2);
    job->ReportOutputEnd();
}

TEST_F(ReportRunsTest, WorkbookEventTableMergesEachFiberAndAFailedSheetEndsTheRun) {
    SetupLists(2, 1, true);
    Kind(report::kKindEventTable, true, false);
    st->ReportOutputParam.ReportDevice = 1;
    int sheetsLeft = 100;
    outputs.ExcelOutReportStep = [&](std::int16_t w, std::int16_t) {
        log << QStringLiteral("X%1:%2").arg(w).arg(NameOf(ws->WaveRec(w - 1)));
        // The count goes down before it is tested, so with 1 left the very first sheet returns 0,
        // while 100 is never used up here.
        return std::int16_t(--sheetsLeft > 0 ? -1 : 0);
    };
    outputs.ExecReportDivideExcelStep = [&](std::int32_t kind) {
        log << QStringLiteral("D%1").arg(kind);
        return std::int16_t{-1};
    };
    StartRun();
    EXPECT_EQ(job->RunOfKind(), -1);
    // Each fibre's sheet is followed at once by its own divide step, which gets the report kind,
    // 7.
    EXPECT_EQ(Log(), QStringLiteral("X1:f1w1AB D7 X1:f2w1AB D7"));
    log.clear();
    sheetsLeft = 1;
    EXPECT_EQ(job->RunOfKind(), 0);
    // After the failed sheet there is neither a divide step nor a second fibre.
    EXPECT_EQ(Log(), QStringLiteral("X1:f1w1AB"));
    job->ReportOutputEnd();
}

TEST_F(ReportRunsTest, SummaryKindsNumberTheFibresOfEachWavelengthFromOne) {
    SetupLists(2, 2, false);
    Kind(report::kKindSpliceSummary, true, false);
    StartRun();
    QStringList names;
    // The rows are read inside the print step, while they still belong to the wavelength being
    // reported. This step takes the place of the logging one, so the log below holds page ends
    // only.
    outputs.PrintReportStep = [&](std::int16_t) {
        for (int n = 1; n <= st->GetSpliceLossSummaryRowCount(); ++n) {
            report::SpliceLossSummaryRow row;
            st->GetSpliceLossSummaryRow(n, row);
            names << row.FiberName;
        }
    };
    st->ReportOutputParam.FiberNameSelectItem = 1;
    st->ReportOutputParam.FIBERNO = 1;
    EXPECT_EQ(job->RunOfKind(), -1);
    // The second wavelength starts again at 001; a number that ran on would give 003 and 004.
    EXPECT_EQ(names, (QStringList{"001", "002", "001", "002"}));
    EXPECT_EQ(Log(), QStringLiteral("P P"));
    job->ReportOutputEnd();
}

TEST_F(ReportRunsTest, WorkbookGraphFileThatCannotBeWrittenEndsTheRunAsFailed) {
    SetupLists(2, 1, false);
    Kind(report::kKindEventTable, false, true);
    st->ReportOutputParam.ReportDevice = 1;
    int made = 0;
    outputs.MakeReportWaveMetaFileStep = [&](std::int16_t, bool, std::int16_t, std::int16_t) {
        ++made;
        return std::int16_t{0};
    };
    StartRun();
    // Unlike an unreadable trace file, a picture that cannot be written makes the run itself
    // return 0, and fibre 2 is not tried.
    EXPECT_EQ(job->RunOfKind(), 0);
    EXPECT_EQ(made, 1);
    job->ReportOutputEnd();
}

}  // namespace
}  // namespace reportrun_testing
