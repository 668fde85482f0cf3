/*
 * Runs whole report jobs through RunReportJob and checks how each one ends: the cancel flag, the
 * outcome, the messages shown, what became of the pages or workbook, and whether the file lists
 * were kept. The fixture seeds the workspace with recognisable display data; Take copies its bytes
 * and ExpectGivenBack compares a second copy after the run, so the first has to be taken after
 * set-up and before the job. Failures are injected through the steps of outputs and through
 * failReads. The last test drives ReportProgress alone, without a job.
 */
#include <cstring>
#include <functional>

#include "job_fixture.h"
#include "libs/tracestore/tracestore.h"

namespace reportrun_testing {
namespace {

// The bytes of what the job must give back.
struct Snapshot {
    // Take puts 26 arrays here: three for each of eight waves, then the records of Cur() and
    // Both(). They are compared by position, so a new part has to go into Take, where both
    // snapshots get it in the same order.
    QList<QByteArray> parts;
    model::SelStateBlock sel;
    bool operator==(const Snapshot&) const = default;
};

// Copies the raw memory of v, padding included. Data behind a pointer would not be compared, so T
// has to hold its contents in place.
template <class T>
QByteArray Bytes(const T& v) {
    return QByteArray(reinterpret_cast<const char*>(&v), static_cast<qsizetype>(sizeof(T)));
}

class ReportJobTest : public JobTest {
protected:
    // Gives each slot its own values, so that a slot restored from the wrong copy shows up. Slot
    // 3, for example, gets wavelength 1303, event count 3, 103 in Data16 and -3 in Data32.
    ReportJobTest() {
        for (int a = 0; a < 8; ++a) {
            model::TraceSlot& s = ws->Wave(a);
            model::StrToByte(QStringLiteral("display%1.sor").arg(a), s.Rec.FileName);
            s.Rec.Wavelength = 1300 + a;
            s.Rec.EventCount = static_cast<std::int16_t>(a);
            s.Data16[17] = static_cast<std::uint16_t>(100 + a);
            s.Data32[50000] = -a;
        }
        ws->CurWaveRec().Wavelength = 42;
        ws->BothWaveRec().EventCount = 3;
        ws->SelState.WaveCount = 8;
        ws->SelState.CurWave = {2, 1};
        ws->SelState.WaveNoA = 6;
    }

    Snapshot Take() const {
        Snapshot s;
        for (int a = 0; a < 8; ++a) {
            s.parts << Bytes(ws->Wave(a).Rec) << Bytes(ws->Wave(a).Data16) << Bytes(ws->Wave(a).Data32);
        }
        s.parts << Bytes(ws->Cur().Rec) << Bytes(ws->Both().Rec);
        s.sel = ws->SelState;
        return s;
    }

    // Equal bytes are not enough: the trace store must also point at the workspace's own records
    // and data again, not at storage the job used. ASSERT_NE leaves only this helper, so the
    // calling test goes on with its next case.
    void ExpectGivenBack(const Snapshot& before) {
        EXPECT_TRUE(Take() == before);
        for (int a = 0; a < 8; ++a) {
            const tracestore::Registration* r = tracestore::Registered(a);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->Rec, &ws->WaveRec(a));
            EXPECT_EQ(r->Data16, ws->Wave(a).Data16.data());
        }
        // A number above the eight waves may be unregistered or registered with a null Rec; both
        // count as free.
        for (int n = 8; n <= 21; ++n) {
            const tracestore::Registration* r = tracestore::Registered(n);
            EXPECT_TRUE(!r || !r->Rec) << n;
        }
        EXPECT_EQ(ws->FiberCount(), 1);
    }

    bool Called(const QString& what) const {
        for (const auto& c : rec->Calls)
            if (c.What == what) return true;
        return false;
    }
};

TEST_F(ReportJobTest, FourEndingsGiveTheDisplayBackAndTellTheWizard) {
    struct Case {
        const char* name;
        // Runs after the shared state has been reset, so what it changes overrides the defaults of
        // the loop.
        std::function<void()> setup;
        std::int16_t cancel;         // CancelFlag afterwards
        report::JobOutcome outcome;  // what the wizard is told
        bool endDoc;                 // the printed pages ended (else discarded)
        bool listsKept;              // the file selection kept
        QString message;             // the first message shown
        bool referenceRead;          // ExecReportOutput ran
    };
    // The message carries the full path, while failReads is keyed by the bare file name.
    const QString unreadable = dir.filePath(QStringLiteral("refw1AB.dat"));
    const Case cases[] = {
        {"finished", [] {}, 0, report::JobOutcome::Done, true, false, QString(), true},
        {"reference unreadable", [this] { failReads[QStringLiteral("refw1AB.dat")] = 1; }, 1,
         report::JobOutcome::BackToOutputPage, false, true, QStringLiteral("Can't read file: \"%1\"").arg(unreadable),
         true},
        {"cancel in printer set-up",
         [this] {
             // The counter must outlive this set-up lambda, so the stored step shares ownership of
             // it. The first call passes and the second sets the flag, which is early enough that
             // no file has been read.
             auto n = std::make_shared<int>(0);
             outputs.ProcessEventsStep = [this, n] {
                 if (++*n == 2) engine.CancelFlag = 1;
             };
         },
         1, report::JobOutcome::Failed, false, false, QString(), false},
        {"exception",
         [this] { outputs.PrintReportStep = [](std::int16_t) { throw platform::PrinterError("no paper"); }; }, 1,
         report::JobOutcome::Failed, false, false, QStringLiteral("Report Output Print Error"), true},
        {"workbook not delivered",
         [this] {
             st->ReportOutputParam.ReportDevice = 1;
             // The bool is left untouched, so the job shows its own message for the failed
             // delivery. The next test sets it and expects silence.
             outputs.CopyResultFilesStep = [](bool&) { return std::int16_t{0}; };
         },
         1, report::JobOutcome::Failed, false, false, QStringLiteral("Report Output Excel Error"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupLists(1, 1, false);
        st->ReportOutputParam.ReportDevice = 0;
        st->ReportOutputParam.OutputReportOn = -1;
        st->ReportOutputParam.OutputReportType = report::kKindEventTable;
        LogOutputs();
        outputs.ProcessEventsStep = nullptr;
        reads.clear();
        shown.clear();
        failReads.clear();
        // Assigning the new printer destroys the old one and its backend, so rec and engine.Prn
        // both have to be renewed before the job runs. rec is taken before the move, because
        // backend is empty afterwards.
        auto backend = std::make_unique<platform::RecordingPrinterBackend>();
        rec = backend.get();
        printer = std::make_unique<platform::Printer>(std::move(backend));
        engine.Prn = printer.get();
        engine.CancelFlag = 0;
        c.setup();
        // Taken after setup, so that the comparison covers only what the job itself changes.
        const Snapshot before = Take();

        job->RunReportJob();

        EXPECT_EQ(engine.CancelFlag, c.cancel);
        EXPECT_EQ(job->Outcome(), c.outcome);
        EXPECT_EQ(Called(QStringLiteral("EndDoc")), c.endDoc && st->ReportOutputParam.ReportDevice == 0);
        // Without EndDoc the document must either have been ended another way or never have been
        // started; it may not stay open.
        if (!c.endDoc) {
            EXPECT_TRUE(printer->Ended() || !Called(QStringLiteral("Start")));
        }
        EXPECT_EQ(st->FileList(1, 1).Count, c.listsKept ? 1 : 0);
        // value(0) gives a null string for an empty list, which equals the QString() of the silent
        // cases.
        EXPECT_EQ(shown.value(0), c.message);
        EXPECT_EQ(!reads.isEmpty(), c.referenceRead);
        ExpectGivenBack(before);
    }
}

// Here the copy step reports that it has already told the user, so the job fails with the flag set
// but adds no message of its own.
TEST_F(ReportJobTest, WorkbookJobsEndTheLinkAndAStepWithItsOwnMessageAddsNone) {
    SetupLists(1, 1, false);
    st->ReportOutputParam.ReportDevice = 1;
    st->ReportOutputParam.OutputReportOn = -1;
    st->ReportOutputParam.OutputReportType = report::kKindEventTable;
    int ends = 0;
    outputs.ExcelOutputEndStep = [&ends] { ++ends; };
    outputs.CopyResultFilesStep = [](bool& own) {
        own = true;
        return std::int16_t{0};
    };
    job->RunReportJob();
    EXPECT_EQ(engine.CancelFlag, 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(ends, 1);
    // A start that fails ends the job quietly, without reading a file.
    SetupLists(1, 1, false);
    reads.clear();
    outputs.ExcelOutputStartStep = [] { return std::int16_t{0}; };
    engine.CancelFlag = 0;
    job->RunReportJob();
    EXPECT_EQ(engine.CancelFlag, 1);
    EXPECT_TRUE(reads.isEmpty());
    // The counter still holds the 1 of the first job, so 2 means one more call: the end step runs
    // even when the start step returned 0.
    EXPECT_EQ(ends, 2);
}

// A graph picture that cannot be written into the work folder (the
// temporary folder full) fails a workbook job of any kind, told once as a
// work sheet that cannot be saved is, with nothing delivered.
TEST_F(ReportJobTest, AGraphPictureThatCannotBeWrittenFailsTheJobAndIsTold) {
    struct Case {
        std::int32_t kind;
        bool both;
    };
    const Case cases[] = {{report::kKindTraceSummary, false},    {report::kKindTraceSummary, true},
                          {report::kKindEventTable, false},      {report::kKindBothEnds, true},
                          {report::kKindFiberAcceptance, false}, {report::kKindTracesOnly, false}};
    // Both steps hold these by reference, so resetting them in the loop is enough and the steps
    // need not be set again.
    int graphs = 0, copies = 0;
    outputs.MakeReportWaveMetaFileStep = [&](std::int16_t, bool, std::int16_t, std::int16_t) {
        ++graphs;
        return std::int16_t{0};
    };
    outputs.CopyResultFilesStep = [&](bool&) {
        ++copies;
        return std::int16_t{-1};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.both ? ", both ways" : ""));
        SetupLists(2, 1, c.both);
        report::ReportOutputParamVars& p = st->ReportOutputParam;
        p.ReportDevice = 1;
        p.OutputReportType = c.kind;
        // The traces-only kind runs with the report switched off; the other kinds print both
        // report and graphs, so the failing picture is met on each path.
        p.OutputReportOn = c.kind == report::kKindTracesOnly ? 0 : -1;
        p.OutputWaveOn = -1;
        engine.CancelFlag = 0;
        shown.clear();
        graphs = copies = 0;
        job->RunReportJob();
        // Two fibres are listed, so a count of 1 shows that the job stops at the first picture
        // that fails and does not try the next.
        EXPECT_EQ(graphs, 1);
        EXPECT_EQ(shown, QStringList{job->Res(6912)});
        EXPECT_EQ(job->Outcome(), report::JobOutcome::Failed);
        EXPECT_EQ(copies, 0);
    }
}

TEST_F(ReportJobTest, ProgressOpensWithTheFirstFibreByKindAndMedium) {
    SetupLists(1, 2, true);
    struct Case {
        std::int32_t kind, device;
        const char* message;
        bool allLists;
    };
    // Kinds 7 and 1 label the files of both wavelengths from the start; kinds 2 and 6 label only
    // the pair of the first wavelength, which leaves label 3 empty.
    const Case cases[] = {{7, 0, "Now Printing Report...", true},
                          {1, 1, "Now Outputting Report...", true},
                          {2, 0, "Now Reading Files...", false},
                          {6, 1, "Now Reading Files...", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        reportrun::ReportProgress p(&st->FileLists, 20000);
        p.Start(c.kind, c.device);
        EXPECT_EQ(p.ProgressText, QStringLiteral("(0001/0001)"));
        EXPECT_EQ(p.Message, QString::fromLatin1(c.message));
        EXPECT_EQ(p.FileLabels[0], QStringLiteral("f1w1AB.dat"));
        EXPECT_EQ(p.FileLabels[1], QStringLiteral("f1w1BA.dat"));
        EXPECT_EQ(p.FileLabels[3], c.allLists ? QStringLiteral("f1w2BA.dat") : QString());
        // The counter does not run past the total.
        p.IncrementFile();
        EXPECT_EQ(p.ProgressText, QStringLiteral("(0001/0001)"));
        // There is one fibre only, so after the step no next file is left to name and the label is
        // cleared.
        EXPECT_EQ(p.FileLabels[0], QString());
    }
}

}  // namespace
}  // namespace reportrun_testing
