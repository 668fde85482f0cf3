/*
 * Checks how a report job loads traces: the reference first, then one fibre at a time, with the
 * analysis settings of each wavelength applied. The tests start the output, read the reference,
 * read fibres and end the output, since fibre reads lean on the reference records kept in the job
 * state. Traces land in the workspace by slot, A->B from 0 and B->A from 4. A failed read returns
 * 0 and leaves a code, a slot and a file name, which the failure tests compare.
 */
#include "job_fixture.h"
#include "libs/analysis/combine.h"
#include "model/trace_slots.h"

namespace reportrun_testing {
namespace {

using FiberReadingTest = JobTest;

TEST_F(FiberReadingTest, BothWaysFillSlotsAndCombineTheReferenceOneWayReadsOnlyAToB) {
    // The two-way pass comes first, so the one-way pass also shows that its leftover B->A lists
    // are not read and its combined events do not stay in RepBothSpliceRec.
    for (const bool both : {true, false}) {
        SCOPED_TRACE(both);
        SetupLists(2, 3, both);
        st->ReportOutputParam.OutputReportOn = -1;
        st->ReportOutputParam.OutputReportType = report::kKindEventTable;
        job->ReportOutputStart();
        job->InitReportOutput();
        ASSERT_EQ(job->ReadReferenceFiber(), -1);
        for (int w = 1; w <= 3; ++w)
            EXPECT_EQ(st->Job.RepBothSpliceRec[static_cast<std::size_t>(w)].EventCount > 0, both) << w;
        // Drops the names logged while the reference was read, so the count below covers fibre 2
        // alone.
        reads.clear();
        ASSERT_EQ(job->ReadFiberFiles(2), -1);
        for (int w = 1; w <= 3; ++w) {
            EXPECT_EQ(NameOf(ws->WaveRec(w - 1)), QStringLiteral("f2w%1AB").arg(w));
            if (both) {
                // Wavelength w counts from 1 and the B->A slots start at 4, so wavelength 3 is in
                // slot 6.
                EXPECT_EQ(NameOf(ws->WaveRec(w + 3)), QStringLiteral("f2w%1BA").arg(w));
            }
        }
        EXPECT_EQ(reads.size(), both ? 6 : 3);
        EXPECT_EQ(st->FiberNameOf(0), QStringLiteral("f2w1AB.dat"));
        job->ReportOutputEnd();
    }
}

TEST_F(FiberReadingTest, ReSearchThresholdsAndReferenceEvents) {
    SetupLists(1, 1, false);
    st->ReportOutputParam.OutputReportOn = -1;
    st->ReportOutputParam.OutputReportType = report::kKindEventTable;
    job->ReportOutputStart();
    job->InitReportOutput();
    ASSERT_EQ(job->ReadReferenceFiber(), -1);
    // The reference's events, moved so that a copy is told from a search.
    model::TraceRecord& ref = st->Job.RepWaveRec[0];
    // Both files are copies of one base trace, so without the shift of 400 a copied event and a
    // searched one could sit at the same position.
    ref.EventCount = 2;
    ref.Events[0].Position[0] += 400;
    const std::int32_t refPos = ref.Events[0].Position[0];

    // A splice of -1 means that the case does not check the three thresholds.
    struct Case {
        bool reSearch;
        bool useReference;
        std::int16_t endDb;
        std::int32_t splice, refl, end;
        std::int16_t fixed;
    };
    // Thresholds are kept in thousandths: 0.35 becomes 350, 55.0 becomes 55000, and an end of 40
    // becomes 40000, which a 16-bit integer cannot hold.
    const Case cases[] = {
        {true, false, 5, 350, 55000, 5000, 0},
        {true, false, 40, 350, 55000, 40000, 0},  // above 32 dB, formed in 32 bits
        {false, true, 5, -1, -1, -1, 1},
        {true, true, 5, 350, 55000, 5000, 0},  // the thresholds win
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endDb * 10 + c.useReference);
        report::ReportWaveSettingRec& set = st->ReportWaveSetting(1);
        set.ReSearch = c.reSearch;
        set.UseReference = c.useReference;
        set.ReSearchSpliceLoss = 0.35;
        set.ReSearchReturnLoss = 55.0;
        set.ReSearchFiberEnd = c.endDb;
        ASSERT_EQ(job->ReadFiberFiles(1), -1);
        const model::TraceRecord& r = ws->WaveRec(0);
        if (c.splice >= 0) {
            EXPECT_EQ(r.SpliceThreshold, c.splice);
            EXPECT_EQ(r.ReflThreshold, c.refl);
            EXPECT_EQ(r.EndThreshold, c.end);
        }
        EXPECT_EQ(r.AnalysisMode, 1);
        EXPECT_EQ(r.MarkerMode, 0);
        EXPECT_EQ(r.FixedEvents, c.fixed);
        EXPECT_EQ(r.Events[0].Position[0] == refPos, c.useReference && !c.reSearch);
    }
    // The index of refraction of the settings replaces the trace's.
    st->ReportWaveSetting(1).IorOn = -1;
    // Scaled by 1,000,000 this is 1468250.5; the record must hold 1468250, not 1468251.
    st->ReportWaveSetting(1).IorValue = 1.4682505;
    ASSERT_EQ(job->ReadFiberFiles(1), -1);
    EXPECT_EQ(ws->WaveRec(0).IOR, 1468250);
    job->ReportOutputEnd();
}

TEST_F(FiberReadingTest, BothEndsStepResultsAndPatchCord) {
    SetupLists(1, 1, true);
    st->ReportOutputParam.OutputReportOn = -1;
    st->ReportOutputParam.OutputReportType = report::kKindEventTable;
    StartRun();
    ASSERT_EQ(job->ReadFiberFiles(1), -1);
    struct Case {
        int lib;
        std::int16_t result, code;
        bool bothFlag;
    };
    // The last row is a result outside the named ones: the step still fails, but sets no code.
    const Case cases[] = {{analysis::kBothOk, -1, 0, false},
                          {analysis::kBothNoMemory, 0, 5, false},
                          {analysis::kBothWrongPair, 0, 4, true},
                          {analysis::kBothNoFiberEnd, 0, 2, true},
                          {7, 0, 0, false}};
    model::TraceRecord out{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lib);
        library.AutoBothExeStep = [&c](int, int, int) { return c.lib; };
        // Without this reset the code 2 of the row before would still stand when the last row
        // expects 0.
        st->Job.ReportErrorCode = 0;
        EXPECT_EQ(job->MakeBothEndsTrace(0, 0, 0, out), c.result);
        EXPECT_EQ(st->Job.ReportErrorCode, c.code);
        EXPECT_EQ(job->ReportErrBothFlag, c.bothFlag);
        if (c.result == 0) {
            EXPECT_EQ(job->ReportErrSlot, 0);
            EXPECT_TRUE(job->ReportErrFileName.endsWith(QStringLiteral("f1w1AB.dat")));
        }
    }
    // A patch-cord event at the event count fails with code 3 and names
    // that trace.
    const std::int16_t count = ws->WaveRec(4).EventCount;
    // Events count from 0, so the count itself is one past the last. The scripted library still
    // answers 7, which sets no code, so code 3 can only come from the event check.
    EXPECT_EQ(job->MakeBothEndsTrace(0, 0, count, out), 0);
    EXPECT_EQ(st->Job.ReportErrorCode, report::kErrPatchCordEvent);
    EXPECT_EQ(job->ReportErrSlot, 4);
    EXPECT_TRUE(job->ReportErrFileName.endsWith(QStringLiteral("f1w1BA.dat")));
    job->ReportOutputEnd();
}

TEST_F(FiberReadingTest, EveryFailingStepNamesCodeSlotAndFileAndTheNextReadStartsClean) {
    SetupLists(2, 2, true);
    st->ReportOutputParam.OutputReportOn = -1;
    st->ReportOutputParam.OutputReportType = report::kKindEventTable;
    StartRun();
    // Unreadable B->A file of wavelength 2.
    failReads[QStringLiteral("f1w2BA.dat")] = 1;
    // Slot 5 is wavelength 2 (index 1) plus the B->A offset of 4.
    EXPECT_EQ(job->ReadFiberFiles(1), 0);
    EXPECT_EQ(st->Job.ReportErrorCode, report::kErrUnreadable);
    EXPECT_EQ(job->ReportErrSlot, 5);
    EXPECT_TRUE(job->ReportErrFileName.endsWith(QStringLiteral("f1w2BA.dat")));
    EXPECT_EQ(job->ReadFiberFiles(2), -1);
    EXPECT_EQ(st->Job.ReportErrorCode, 0);
    EXPECT_TRUE(job->ReportErrFileName.isEmpty() || job->ReportErrFileName.endsWith(QStringLiteral("f2w2BA.dat")));
    // A failing recall of the search settings counts as unreadable.
    library.SearchRecallIniStep = [](int slot) { return slot == 1 ? -1 : 0; };
    // The single scripted read failure was used up above, so f1w2BA.dat reads normally now and
    // only the recall for slot 1 can fail.
    EXPECT_EQ(job->ReadFiberFiles(1), 0);
    EXPECT_EQ(st->Job.ReportErrorCode, report::kErrUnreadable);
    EXPECT_EQ(job->ReportErrSlot, 1);
    EXPECT_TRUE(job->ReportErrFileName.endsWith(QStringLiteral("f1w2AB.dat")));
    job->ReportOutputEnd();
}

TEST_F(FiberReadingTest, ReferenceFailures) {
    // An unreadable reference of wavelength 1 stops before wavelength 2.
    SetupLists(1, 2, false);
    st->ReportOutputParam.OutputReportOn = -1;
    st->ReportOutputParam.OutputReportType = report::kKindSpliceSummary;
    // StartRun is not used here because it asserts that the reference is read.
    job->ReportOutputStart();
    job->InitReportOutput();
    failReads[QStringLiteral("refw1AB.dat")] = 1;
    EXPECT_EQ(job->ReadReferenceFiber(), 0);
    EXPECT_EQ(reads, QStringList{QStringLiteral("refw1AB.dat")});
    EXPECT_EQ(st->Job.ReportErrorCode, report::kErrUnreadable);
    // A reference without events stops a splice summary, not an event table.
    library.ReSearchExecStep = [](int) { return 0; };
    // Replaces the fixture's reader, so no file is opened and each record comes back without
    // events; the re-search step above is scripted too, so it adds none.
    library.DataFileReadStep = [](model::TraceRecord& r) {
        r.EventCount = 0;
        r.TORLFlag = 1;
        return 0;
    };
    EXPECT_EQ(job->ReadReferenceFiber(), 0);
    EXPECT_EQ(st->Job.ReportErrorCode, report::kErrNoReferenceEvent);
    // Only the kind changes, so the same empty reference is now accepted.
    st->Job.ReportKind = report::kKindEventTable;
    EXPECT_EQ(job->ReadReferenceFiber(), -1);
    job->ReportOutputEnd();
}

}  // namespace
}  // namespace reportrun_testing
