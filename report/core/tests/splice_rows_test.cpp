// The three splice-loss kinds and the header parts' site names.
#include <cmath>

#include "libs/analysis/combine.h"
#include "model/trace_slots.h"
#include "model/units.h"
#include "testsupport/sample_files.h"
#include "report/core/tests/report_fixture.h"
#include "report/core/tests/trace_builders.h"

namespace {

using report::kNoValueD;
using report_testing::Ev;
using report_testing::Pos;
using report_testing::ReportTest;
using report_testing::SetTrace;

// Checks the splice-loss rows for one direction, for the both-ends summary and for both directions
// side by side, along with the site names in the report headers. Reference traces in state->Job
// decide which splice columns exist, and measured traces supply the losses that are matched to
// them by distance. Adding a row also updates the splice count of its kind, and statistics are
// folded from the rows already added. The last test runs the same path on a real pair of trace
// files combined by the analysis library.
class SpliceRowsTest : public ReportTest {
protected:
    // Distances are expected in km, and the eight slots share one fibre name unless a test sets
    // another.
    SpliceRowsTest() {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        state->ReportFiberName.assign(8, QStringLiteral("F1"));
    }
    // Gives the reference trace of a slot itself, not a copy, so writing to it changes the job.
    model::TraceRecord& Ref(int slot) { return state->Job.RepWaveRec[static_cast<std::size_t>(slot)]; }
    // Reads the newest row, whose index equals the count because rows are numbered from 1. The
    // result is a copy and stays usable after more rows are added. EXPECT is used because the
    // fatal ASSERT form needs a function that returns nothing.
    report::SpliceLossSummaryRow LastSummaryRow() {
        report::SpliceLossSummaryRow row;
        EXPECT_TRUE(state->GetSpliceLossSummaryRow(state->GetSpliceLossSummaryRowCount(), row));
        return row;
    }
};

TEST_F(SpliceRowsTest, SpliceColumnsAreTheReferenceEventsInsideTheFibre) {
    // The event at the start and the fibre end give no column, which leaves the splices at 2 km
    // and 5 km.
    SetTrace(Ref(0), {{0.0}, {2.0}, {5.0}, {9.0, 4}}, 9.0);
    // The first event lies 0.05 km from its splice, inside the window of 4 % of 2 km = 0.08 km.
    SetTrace(ws->WaveRec(0), {{2.05, 0, 0.10}, {5.0, 0, 0.30}, {9.0, 4}}, 9.0, 3.2);
    state->AddSpliceLossSummaryRow(0);
    report::SpliceLossSummaryRow row = LastSummaryRow();
    EXPECT_EQ(row.WaveNo, 1);
    EXPECT_EQ(row.FiberName, QStringLiteral("F1"));
    // LastColumn is the last index counted from 0, so 1 means two columns, while the splice count
    // is 2. The splice numbers in the row start at 1.
    EXPECT_EQ(row.LastColumn, 1);
    EXPECT_EQ(state->GetSpliceLossSummarySpliceCount(), 2);
    EXPECT_EQ(row.SpliceNo[0], 1);
    EXPECT_EQ(row.SpliceNo[1], 2);
    EXPECT_NEAR(row.Distance[0], 2.0, 1e-3);
    EXPECT_NEAR(row.Distance[1], 5.0, 1e-3);
    EXPECT_DOUBLE_EQ(row.Loss[0], 0.10);
    EXPECT_DOUBLE_EQ(row.Loss[1], 0.30);
    // Cells after LastColumn hold 0.0 and not the no-value, so a reader must stop at LastColumn or
    // take them for real losses.
    EXPECT_EQ(row.Loss[2], 0.0);
    EXPECT_DOUBLE_EQ(row.TotalLoss, 3.2);

    // 2.10 km is outside the 4 % window of the splice at 2 km.
    SetTrace(ws->WaveRec(0), {{2.10, 0, 0.10}, {5.0, 0, 0.30}, {9.0, 4}}, 9.0);
    state->AddSpliceLossSummaryRow(0);
    row = LastSummaryRow();
    EXPECT_EQ(row.Loss[0], kNoValueD);
    // The missing loss is left out, so average, minimum and maximum all rest on the one splice
    // that was found.
    EXPECT_DOUBLE_EQ(row.Average, 0.30);
    EXPECT_DOUBLE_EQ(row.Min, 0.30);
    EXPECT_DOUBLE_EQ(row.Max, 0.30);
    // This trace was built without a total loss, and the value of the previous row must not carry
    // over.
    EXPECT_EQ(row.TotalLoss, kNoValueD);

    // A patch cord ending at the reference's third event: its fourth event is column 1.
    SetTrace(Ref(1), {{0.5}, {1.0}, {1.5}, {3.5}, {6.0}, {9.0, 4}}, 9.0);
    // Must follow SetTrace, as it takes the stored position of the third event, 1.5 km.
    Ref(1).ZeroOffset = Ref(1).Events[2].Position[0];
    // Column distances count from the moved start: 3.5 - 1.5 = 2.0 and 6.0 - 1.5 = 4.5. The
    // measured events at those distances match, while the one at 6 km belongs to no column.
    SetTrace(ws->WaveRec(1), {{2.0, 0, 0.10}, {4.5, 0, 99.0}, {6.0, 0, 0.30}, {9.0, 4}}, 9.0);
    state->AddSpliceLossSummaryRow(1);
    row = LastSummaryRow();
    EXPECT_EQ(row.WaveNo, 2);
    EXPECT_EQ(row.LastColumn, 1);
    EXPECT_NEAR(row.Distance[0], 2.0, 1e-3);
    EXPECT_DOUBLE_EQ(row.Loss[0], 0.10);
    EXPECT_EQ(row.Loss[1], kNoValueD);  // matched, but the event has no loss
}

TEST_F(SpliceRowsTest, RowValuesAndStatisticsSkipTheNoValue) {
    SetTrace(Ref(0), {{1.0}, {2.0}, {3.0}, {4.0, 4}}, 4.0);
    // The trace has no event at 2 km, so the second column is empty and the average is (0.1 + 0.3)
    // / 2 = 0.2.
    SetTrace(ws->WaveRec(0), {{1.0, 0, 0.10}, {3.0, 0, 0.30}, {4.0, 4}}, 4.0, 1.0);
    state->AddSpliceLossSummaryRow(0);
    const report::SpliceLossSummaryRow first = LastSummaryRow();
    EXPECT_DOUBLE_EQ(first.Average, 0.2);
    EXPECT_DOUBLE_EQ(first.Min, 0.1);
    EXPECT_DOUBLE_EQ(first.Max, 0.3);
    EXPECT_EQ(first.Loss[1], kNoValueD);

    // The second row is complete. Its average is (0.3 + 0.2 + 0.5) / 3 = 1/3.
    SetTrace(ws->WaveRec(0), {{1.0, 0, 0.30}, {2.0, 0, 0.20}, {3.0, 0, 0.50}, {4.0, 4}}, 4.0, 2.0);
    state->AddSpliceLossSummaryRow(0);
    report::SpliceLossSummaryStatRows stats;
    state->AddSpliceLossSummaryStatRows(0, stats);
    EXPECT_EQ(stats.WaveNo, 1);
    // The order here is Average, Min, Max, unlike the Fiber Acceptance statistics.
    const report::SpliceLossSummaryRow& avg = stats.Rows[0];
    const report::SpliceLossSummaryRow& mn = stats.Rows[1];
    const report::SpliceLossSummaryRow& mx = stats.Rows[2];
    EXPECT_EQ(avg.FiberName, QStringLiteral("Average"));
    EXPECT_EQ(mn.FiberName, QStringLiteral("Min"));
    EXPECT_EQ(mx.FiberName, QStringLiteral("Max"));
    // Statistics run down each column over both rows: 0.10 and 0.30 in the first one.
    EXPECT_DOUBLE_EQ(avg.Loss[0], 0.2);
    EXPECT_DOUBLE_EQ(mn.Loss[0], 0.1);
    EXPECT_DOUBLE_EQ(mx.Loss[0], 0.3);
    EXPECT_DOUBLE_EQ(avg.Loss[1], 0.2);  // one value in the column
    EXPECT_DOUBLE_EQ(mn.Min, 0.1);
    EXPECT_DOUBLE_EQ(mx.Max, 0.5);
    EXPECT_DOUBLE_EQ(avg.TotalLoss, 1.5);
    EXPECT_DOUBLE_EQ(mn.TotalLoss, 1.0);
    EXPECT_DOUBLE_EQ(mx.TotalLoss, 2.0);
    // This is the mean of the two row averages, about 0.267. The mean of the five single losses
    // would be 0.28.
    EXPECT_NEAR(avg.Average, (0.2 + 1.0 / 3.0) / 2.0, 1e-12);

    // The loss-column heading comes before the statistics rows' labels.
    std::array<QString, 19> h;
    state->GetSpliceLossSummaryHeadings(h);
    EXPECT_EQ(h[1], QStringLiteral("File"));
    EXPECT_EQ(h[3], QStringLiteral("Splice No."));
    EXPECT_EQ(h[6], QStringLiteral("AVG"));
    EXPECT_EQ(h[11], QStringLiteral("A->B"));
    EXPECT_EQ(h[12], QStringLiteral("(dB)"));
    EXPECT_EQ(h[13], QStringLiteral("Average"));
    EXPECT_EQ(h[17], QStringLiteral("Max"));
    EXPECT_TRUE(h[14].isEmpty());

    // Clearing drops the rows but leaves the splice count of the last added row.
    state->ClearSpliceLossSummaryRows();
    report::SpliceLossSummaryStatRows empty;
    // Without rows the wavelength number is still set, here 2 for slot 5, but the labels and
    // values stay as the caller left them.
    empty.Rows[0].FiberName = QStringLiteral("kept");
    state->AddSpliceLossSummaryStatRows(5, empty);
    EXPECT_EQ(empty.WaveNo, 2);
    EXPECT_EQ(empty.Rows[0].FiberName, QStringLiteral("kept"));
    EXPECT_EQ(state->GetSpliceLossSummarySpliceCount(), 3);  // kept by the clear
}

// A reference without a splice column, or without any event beyond its
// start, gives rows without columns and statistics without values.
TEST_F(SpliceRowsTest, NoSpliceColumnsGiveNoValues) {
    struct Case {
        const char* what;
        std::initializer_list<Ev> events;
        std::int32_t zero;
    };
    // In the second case the start lies exactly on the last event. An event at the start does not
    // count as beyond it, so no column remains.
    const Case cases[] = {
        {"fibre end right after the start", {{0.0}, {4.0, 4}}, 0},
        {"no event beyond the start", {{0.0}, {1.0}}, Pos(1.0)},
        {"no events", {}, 0},
    };
    for (const Case& c : cases) {
        state->ClearSpliceLossSummaryRows();
        SetTrace(Ref(0), c.events, 4.0);
        // Set after SetTrace, so that the builder cannot change the start of this case.
        Ref(0).ZeroOffset = c.zero;
        SetTrace(ws->WaveRec(0), {{1.0, 0, 0.1}, {4.0, 4}}, 4.0, 1.0);
        // Two equal rows are added, so the statistics have to fold no-values with no-values and
        // still average the total loss to 1.0.
        state->AddSpliceLossSummaryRow(0);
        state->AddSpliceLossSummaryRow(0);
        const report::SpliceLossSummaryRow row = LastSummaryRow();
        EXPECT_EQ(row.LastColumn, -1) << c.what;
        EXPECT_EQ(state->GetSpliceLossSummarySpliceCount(), 0) << c.what;
        EXPECT_EQ(row.Average, kNoValueD) << c.what;
        EXPECT_EQ(row.Min, kNoValueD) << c.what;
        EXPECT_EQ(row.Max, kNoValueD) << c.what;
        // The measured event at 1 km gets no column, since columns come from the reference alone.
        // The unused cell keeps 0.0.
        EXPECT_EQ(row.Loss[0], 0.0) << c.what;
        report::SpliceLossSummaryStatRows stats;
        state->AddSpliceLossSummaryStatRows(0, stats);
        EXPECT_EQ(stats.Rows[1].Min, kNoValueD) << c.what;
        EXPECT_EQ(stats.Rows[2].Max, kNoValueD) << c.what;
        EXPECT_EQ(stats.Rows[0].Average, kNoValueD) << c.what;
        // The total loss belongs to the trace and not to a splice, so it remains when there are no
        // columns.
        EXPECT_DOUBLE_EQ(stats.Rows[0].TotalLoss, 1.0) << c.what;
    }
}

TEST_F(SpliceRowsTest, BothEndsSummaryCountsDistancesFromBothSites) {
    // The both-ends records are indexed by wavelength number from 1, so slot 0 uses entry 1. This
    // one defines the columns at 2 km and 5 km.
    SetTrace(state->Job.RepBothSpliceRec[1], {{2.0}, {5.0}, {9.0, 4}}, 9.0);
    model::TraceRecord& both = state->Job.RepBothMeasRec[1];
    // The measured trace lacks the splice at 5 km, so the second loss is missing while its
    // distances are still filled.
    SetTrace(both, {{2.0, 0, 0.10}, {9.0, 4}}, 9.0, 2.5);
    SetTrace(ws->WaveRec(0), {}, 9.0);
    SetTrace(ws->WaveRec(4), {}, 9.0);
    state->AddBothEndsMeasSpliceLossSummaryRow(0);
    report::BothEndsMeasSpliceLossSummaryRow row;
    ASSERT_TRUE(state->GetBothEndsMeasSpliceLossSummaryRow(1, row));
    EXPECT_EQ(row.WaveNo, 1);
    EXPECT_EQ(row.LastColumn, 1);
    EXPECT_EQ(state->GetBothEndsMeasSpliceLossSummarySpliceCount(), 2);
    EXPECT_NEAR(row.DistanceA[0], 2.0, 1e-3);
    EXPECT_NEAR(row.DistanceA[1], 5.0, 1e-3);
    // The distance from Site B is the fibre end less the distance from Site A: 9 - 2 = 7 and 9 - 5
    // = 4.
    EXPECT_NEAR(row.DistanceB[0], 7.0, 1e-3);
    EXPECT_NEAR(row.DistanceB[1], 4.0, 1e-3);
    EXPECT_DOUBLE_EQ(row.Loss[0], 0.10);
    EXPECT_EQ(row.Loss[1], kNoValueD);
    EXPECT_DOUBLE_EQ(row.Average, 0.10);
    EXPECT_DOUBLE_EQ(row.Min, 0.10);
    EXPECT_DOUBLE_EQ(row.Max, 0.10);
    // The total comes from the both-ends trace, as the traces in slots 0 and 4 were built without
    // one.
    EXPECT_DOUBLE_EQ(row.TotalLoss, 2.5);

    // Without a fibre end of the both-ends trace there is no distance from Site B.
    both.FiberEndPos = model::kNoValue;
    // The row is added as number 2. Distances from Site A do not need the fibre end and remain.
    state->AddBothEndsMeasSpliceLossSummaryRow(0);
    ASSERT_TRUE(state->GetBothEndsMeasSpliceLossSummaryRow(2, row));
    EXPECT_EQ(row.DistanceB[0], kNoValueD);
    EXPECT_NEAR(row.DistanceA[0], 2.0, 1e-3);

    // No splice column: no values at all.
    SetTrace(state->Job.RepBothSpliceRec[1], {{9.0, 4}}, 9.0);
    state->AddBothEndsMeasSpliceLossSummaryRow(0);
    ASSERT_TRUE(state->GetBothEndsMeasSpliceLossSummaryRow(3, row));
    EXPECT_EQ(row.LastColumn, -1);
    EXPECT_EQ(row.Min, kNoValueD);
    EXPECT_EQ(row.Max, kNoValueD);
    EXPECT_EQ(row.Average, kNoValueD);
    // The count follows the row added last, although the earlier rows had two columns.
    EXPECT_EQ(state->GetBothEndsMeasSpliceLossSummarySpliceCount(), 0);
    state->AddBothEndsMeasSpliceLossSummaryRow(4);  // A->B slots only
    EXPECT_EQ(state->GetBothEndsMeasSpliceLossSummaryRowCount(), 3);

    std::array<QString, 19> h;
    state->ReportOutputParam.FiberNameSelectItem = 1;
    state->GetBothEndsMeasSpliceLossSummaryHeadings(h);
    EXPECT_EQ(h[1], QStringLiteral("Fiber"));
    EXPECT_EQ(h[2], QStringLiteral("No."));
    EXPECT_EQ(h[11], QStringLiteral("Average"));
    EXPECT_EQ(h[17], QStringLiteral("A<->B"));
}

TEST_F(SpliceRowsTest, BothEndsSpliceLossMatchesEachDirection) {
    // Adds the row of one fibre with a splice at 3 km of 10 km. With withAB false the A->B trace
    // has just its end, and lossAB is not used.
    const auto fiber = [&](double lossAB, bool withAB) {
        SetTrace(state->Job.RepBothSpliceRec[1], {{3.0}, {10.0, 4}}, 10.0);
        if (withAB)
            SetTrace(ws->WaveRec(0), {{3.0, 0, lossAB}, {10.0, 4}}, 10.0);
        else
            SetTrace(ws->WaveRec(0), {{10.0, 4}}, 10.0);
        // Measured from Site B: the splice lies 7 km from its start.
        SetTrace(ws->WaveRec(4), {{7.0, 0, 0.20}, {10.0, 4}}, 10.0);
        // The average column is read from this combined trace. It stays 0.15 even for a fibre
        // whose A->B loss is missing, so it is not computed from the two directions.
        SetTrace(state->Job.RepBothMeasRec[1], {{3.0, 0, 0.15}, {10.0, 4}}, 10.0);
        state->AddBothEndsMeasSpliceLossRow(0);
    };
    // The name has to be set before the row is added, because the row takes it at that moment. Row
    // 1 keeps A after the entry changes to B.
    state->ReportFiberName[0] = QStringLiteral("A");
    fiber(0.10, true);
    state->ReportFiberName[0] = QStringLiteral("B");
    fiber(0.30, true);
    report::BothEndsMeasSpliceLossRow row;
    ASSERT_TRUE(state->GetBothEndsMeasSpliceLossRow(1, row));
    EXPECT_EQ(row.FiberName, QStringLiteral("A"));
    EXPECT_EQ(row.WaveNo, 1);
    EXPECT_EQ(row.LastColumn, 0);
    EXPECT_NEAR(row.DistanceA[0], 3.0, 1e-3);
    // Site B sees the splice at 10 - 3 = 7 km, which is where the trace in slot 4 has its event.
    EXPECT_NEAR(row.DistanceB[0], 7.0, 1e-3);
    EXPECT_DOUBLE_EQ(row.LossAtoB[0], 0.10);
    EXPECT_DOUBLE_EQ(row.LossBtoA[0], 0.20);
    EXPECT_DOUBLE_EQ(row.LossAverage[0], 0.15);
    EXPECT_EQ(state->GetBothEndsMeasSpliceLossSpliceCount(), 1);

    // The statistics cover the fibre rows, also at a second call.
    for (int call = 0; call < 2; ++call) {
        state->AddBothEndsMeasSpliceLossStatRows();
        // Two fibre rows and three statistics rows make five. The second call must replace the old
        // statistics rows; adding to them would give eight.
        EXPECT_EQ(state->GetBothEndsMeasSpliceLossRowCount(), 5);
        const char* names[] = {"Average", "Min", "Max"};
        // From the losses 0.10 and 0.30 come the average 0.2, the minimum 0.1 and the maximum 0.3.
        // These rows follow the fibres, at numbers 3 to 5.
        const double values[] = {0.2, 0.1, 0.3};
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(state->GetBothEndsMeasSpliceLossRow(3 + k, row));
            EXPECT_EQ(row.FiberName, QString::fromLatin1(names[k]));
            EXPECT_NEAR(row.LossAtoB[0], values[k], 1e-12) << call;
            // Both fibres have the same B->A loss, so all three statistics agree.
            EXPECT_DOUBLE_EQ(row.LossBtoA[0], 0.20);
            EXPECT_NEAR(row.DistanceB[0], 7.0, 1e-3);
        }
    }

    std::array<QString, 10> h;
    state->GetBothEndsMeasSpliceLossHeadings(h);
    EXPECT_EQ(h[3], QStringLiteral("Distance to Splice from Site A:"));
    EXPECT_EQ(h[5], QStringLiteral("Splice Loss(dB)"));
    EXPECT_EQ(h[8], QStringLiteral("Average"));
    EXPECT_EQ(h[9], QStringLiteral("Loss(dB)"));

    // A fibre whose A->B trace misses the splice: only LossAtoB goes.
    state->ClearBothEndsMeasSpliceLossRows();
    // With no fibre rows there is nothing to fold, and no statistics rows are added.
    state->AddBothEndsMeasSpliceLossStatRows();
    EXPECT_EQ(state->GetBothEndsMeasSpliceLossRowCount(), 0);
    fiber(0.0, false);
    ASSERT_TRUE(state->GetBothEndsMeasSpliceLossRow(1, row));
    EXPECT_EQ(row.LossAtoB[0], kNoValueD);
    EXPECT_DOUBLE_EQ(row.LossBtoA[0], 0.20);
    EXPECT_DOUBLE_EQ(row.LossAverage[0], 0.15);
    // The row is then added directly, because fiber() would build the trace again and restore its
    // end.
    state->Job.RepBothMeasRec[1].FiberEndPos = model::kNoValue;
    state->AddBothEndsMeasSpliceLossRow(0);
    ASSERT_TRUE(state->GetBothEndsMeasSpliceLossRow(2, row));
    EXPECT_EQ(row.DistanceB[0], kNoValueD);
}

// Header parts choose site names by each site's UseSiteInfo and leave a
// field for any other value.
TEST_F(SpliceRowsTest, HeaderPartsPickSiteNamesBySetting) {
    // Each source of a site name gets its own text, so a header field shows which source was used.
    state->ReportOutputParam.Direction = 1;
    model::StrToByte(QStringLiteral("fileA"), ws->WaveRec(0).OrgLocation);
    model::StrToByte(QStringLiteral("fileB"), ws->WaveRec(4).OrgLocation);
    model::StrToByte(QStringLiteral("refA"), Ref(0).OrgLocation);
    model::StrToByte(QStringLiteral("refB"), Ref(4).OrgLocation);
    state->ReportSiteSetting(1).SiteAsName = QStringLiteral("textA");
    state->ReportSiteSetting(2).SiteAsName = QStringLiteral("textB");
    ws->WaveRec(0).Wavelength = 1625;
    struct Case {
        std::int32_t use;
        const char *a, *b, *summaryA, *summaryB;
    };
    // UseSiteInfo 0 takes the names from the measured files, 1 from the reference traces and 2
    // from the typed settings. With another value, such as 7, most fields stay as they were. The
    // Trace Summary header differs: it uses the reference names for 0 and 7 as well.
    const Case cases[] = {
        {0, "fileA", "fileB", "refA", "refB"},
        {1, "refA", "refB", "refA", "refB"},
        {2, "textA", "textB", "textA", "textB"},
        {7, "old", "old", "refA", "refB"},
    };
    for (const Case& c : cases) {
        state->ReportSiteSetting(1).UseSiteInfo = c.use;
        state->ReportSiteSetting(2).UseSiteInfo = c.use;
        // Fills the six name fields with a marker, so that a field which the call leaves alone can
        // be recognised.
        const auto fresh = [] {
            report::ReportHeader h;
            h.SiteA = h.SiteB = h.ForwardFrom = h.ForwardTo = h.BackwardFrom = h.BackwardTo = QStringLiteral("old");
            return h;
        };
        const QString a = QString::fromLatin1(c.a), b = QString::fromLatin1(c.b);
        report::ReportHeader h = fresh();
        state->GetTraceSummaryReportHeader(h);
        EXPECT_EQ(h.SiteA, QString::fromLatin1(c.summaryA)) << c.use;
        EXPECT_EQ(h.SiteB, QString::fromLatin1(c.summaryB)) << c.use;
        // This header is made without a slot and so carries no single wavelength.
        EXPECT_EQ(h.Wavelength, 0);

        h = fresh();
        state->GetSpliceLossSummaryReportHeader(0, h);
        EXPECT_EQ(h.SiteA, a);
        EXPECT_EQ(h.SiteB, b);
        EXPECT_EQ(h.ForwardFrom, a);
        EXPECT_EQ(h.BackwardFrom, b);
        // The one-way summary sets where each direction starts but leaves where it ends.
        EXPECT_EQ(h.ForwardTo, QStringLiteral("old"));
        EXPECT_EQ(h.Wavelength, 1625);

        h = fresh();
        state->GetBothEndsMeasSpliceLossSummaryReportHeader(0, h);
        EXPECT_EQ(h.SiteA, a);
        EXPECT_EQ(h.SiteB, b);
        // The both-ends summary names all four ends: forward runs from A to B and backward from B
        // to A.
        EXPECT_EQ(h.ForwardFrom, a);
        EXPECT_EQ(h.BackwardTo, a);
        EXPECT_EQ(h.ForwardTo, b);
        EXPECT_EQ(h.BackwardFrom, b);

        h = fresh();
        state->GetBothEndsMeasSpliceLossReportHeader(0, h);
        EXPECT_EQ(h.SiteA, a);
        EXPECT_EQ(h.ForwardFrom, a);
        EXPECT_EQ(h.SiteB, b);
        EXPECT_EQ(h.BackwardFrom, b);

        h = fresh();
        state->GetFiberAcceptanceReportHeader(0, h);
        EXPECT_EQ(h.SiteA, a);
        EXPECT_EQ(h.SiteB, b);
        // With the value 7 the forward start still takes the name from the measured file, while
        // the other name fields keep the marker.
        EXPECT_EQ(h.ForwardFrom, c.use == 7 ? QStringLiteral("fileA") : a);
        EXPECT_EQ(h.BackwardFrom, b);
        EXPECT_EQ(h.Wavelength, 1625);
    }
}

// As a user would: the public both-ends pair, combined by the analysis
// library, used as the reference fibre and as the reported fibre.
TEST_F(SpliceRowsTest, PublicPairGivesTheSpliceFromBothSites) {
    const std::filesystem::path fileA = testsupport::ExtraSample("lakeosoyoos__ELMMIL0001_1550.sor");
    const std::filesystem::path fileB = testsupport::ExtraSample("lakeosoyoos__MILELM0001_1550.sor");
    // The pair is an optional sample, so the test is skipped when either file is absent.
    if (fileA.empty() || fileB.empty()) GTEST_SKIP() << testsupport::kNoExtraSamples;
    tracestore::d_ini_commem();
    // Registers the buffers of the slot first, then sets the directory and file name, and reads
    // last, since DataFileRead is handed just the record. It returns 0 on success.
    const auto read = [&](int slot, const std::filesystem::path& file) {
        model::TraceSlot& t = ws->Wave(slot);
        tracestore::d_SetAddr5183(slot, &t.Rec, t.Data16.data(), t.Data32.data());
        model::StrToByte(QString::fromStdString(file.parent_path().string()) + QLatin1Char('/'), t.Rec.FileDir);
        model::StrToByte(QString::fromStdString(file.filename().string()), t.Rec.FileName);
        return tracefile::DataFileRead(t.Rec);
    };
    ASSERT_EQ(read(0, fileA), 0);
    ASSERT_EQ(read(4, fileB), 0);
    // The two traces have to be accepted as a pair before they are combined; otherwise the later
    // results would mean nothing.
    ASSERT_NE(model::IsBothEndsPair(ws->WaveRec(0), ws->WaveRec(4)), 0);
    model::TraceSlot& both = ws->Both();
    tracestore::d_SetAddr5183(model::kSlotBoth, &both.Rec, both.Data16.data(), both.Data32.data());
    // The combined trace takes its general data from slot 0, so this copy comes before the fields
    // that are set individually.
    model::CopyWaveInfo(both.Rec, ws->WaveRec(0));
    both.Rec.FileKind = 1;
    both.Rec.EndPos = ws->WaveRec(0).FiberEndPos;
    ASSERT_EQ(analysis::a_WaveBothExe(0, 4, model::kSlotBoth), analysis::kBothOk);
    // The fibre end is copied from EndPos after the waves are combined and before the event
    // analysis is started on the result.
    both.Rec.FiberEndPos = both.Rec.EndPos;
    ASSERT_EQ(analysis::a_AutoBothExe(0, 4, model::kSlotBoth), analysis::kBothOk);

    state->Job.RepWaveRec[0] = ws->WaveRec(0);
    state->Job.RepWaveRec[4] = ws->WaveRec(4);
    // The same record serves as reference and as measurement, so the columns and the losses come
    // from the same events.
    state->Job.RepBothSpliceRec[1] = both.Rec;
    state->Job.RepBothMeasRec[1] = both.Rec;
    state->AddBothEndsMeasSpliceLossRow(0);
    state->AddBothEndsMeasSpliceLossSummaryRow(0);
    tracestore::d_ini_commem();

    report::BothEndsMeasSpliceLossRow row;
    ASSERT_TRUE(state->GetBothEndsMeasSpliceLossRow(1, row));
    report::BothEndsMeasSpliceLossSummaryRow summary;
    ASSERT_TRUE(state->GetBothEndsMeasSpliceLossSummaryRow(1, summary));
    int at = -1;
    // The events come from the analysis, so the splice near 12.716 km is looked up by distance and
    // not by a fixed column. If none is within 0.1 km, the index stays -1 and the test stops.
    for (int c = 0; c <= row.LastColumn; ++c)
        if (std::fabs(row.DistanceA[static_cast<std::size_t>(c)] - 12.716) < 0.1) at = c;
    ASSERT_GE(at, 0);
    const std::size_t k = static_cast<std::size_t>(at);
    // Together with the distance from Site A this makes a fibre of about 69.5 km.
    EXPECT_NEAR(row.DistanceB[k], 56.8, 0.15);
    EXPECT_NE(row.LossAtoB[k], kNoValueD);
    EXPECT_NE(row.LossBtoA[k], kNoValueD);
    EXPECT_NE(row.LossAverage[k], kNoValueD);
    // Both rows were built from the same combined trace, so their columns agree and their losses
    // must be exactly equal.
    EXPECT_EQ(summary.LastColumn, row.LastColumn);
    for (int c = 0; c <= row.LastColumn; ++c)
        EXPECT_EQ(summary.Loss[static_cast<std::size_t>(c)], row.LossAverage[static_cast<std::size_t>(c)]) << c;
}

}  // namespace
