// Report kind dispatch: rows added and cleared for the running kind, and the
// header of that kind with the date from the state's clock.
#include "model/units.h"
#include "report/core/tests/report_fixture.h"
#include "report/core/tests/trace_builders.h"

namespace {

using report_testing::ReportTest;
using report_testing::SetTrace;

// Fixture that gives slots 0 to 7 and the both-ends records 1 to 3 the same small trace with an
// end event (type 4). With equal data everywhere, a row missing from one list points to the choice
// made by Job.ReportKind and the slot, not to the trace.
class DispatchTest : public ReportTest {
protected:
    DispatchTest() {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        state->ReportFiberName.assign(8, QString());
        for (int slot = 0; slot < 8; ++slot) SetTrace(ws->WaveRec(slot), {{0.0}, {2.0}, {4.0, 4}}, 4.0, 1.0);
        for (int w = 1; w <= 3; ++w) {
            SetTrace(state->Job.RepBothSpliceRec[static_cast<std::size_t>(w)], {{0.0}, {2.0}, {4.0, 4}}, 4.0, 1.0);
            SetTrace(state->Job.RepBothMeasRec[static_cast<std::size_t>(w)], {{0.0}, {2.0}, {4.0, 4}}, 4.0, 1.0);
        }
        // Runs after the slots are filled, so each entry is assigned from a record that already
        // has its events.
        for (int slot = 0; slot < 8; ++slot) state->Job.RepWaveRec[static_cast<std::size_t>(slot)] = ws->WaveRec(slot);
        // A fixed time with a fraction: a header that dropped the time of day would hold 45000 and
        // fail the comparison with 45000.75.
        state->Clock = [] { return 45000.75; };
    }
    // The order matters: index i belongs to kind i + 2, which the clearing loop uses as kind - 2.
    // A list added here needs its place in Case::added too.
    std::array<int, 5> Counts() const {
        return {state->GetTraceSummaryRowCount(), state->GetFiberAcceptanceRowCount(),
                state->GetBothEndsMeasSpliceLossSummaryRowCount(), state->GetSpliceLossSummaryRowCount(),
                state->GetBothEndsMeasSpliceLossRowCount()};
    }
};

TEST_F(DispatchTest, RowsGoToTheRunningKind) {
    struct Case {
        int kind;
        std::int16_t slot;
        std::array<int, 5> added;  // Trace Summary, Fiber Acceptance, both-ends summary, summary, both-ends loss
    };
    // Kind 2 takes slot 5, while kinds 3, 4 and 6 add nothing for slots 5, 4 and 6 but do add a
    // row for a slot below 4. AddReportRow returns 0 in both situations, so only the counts tell
    // them apart.
    const Case cases[] = {
        {3, 5, {0, 0, 0, 0, 0}}, {2, 5, {1, 0, 0, 0, 0}}, {3, 1, {0, 1, 0, 0, 0}}, {4, 0, {0, 0, 1, 0, 0}},
        {4, 4, {0, 0, 0, 0, 0}}, {5, 0, {0, 0, 0, 1, 0}}, {6, 2, {0, 0, 0, 0, 1}}, {6, 6, {0, 0, 0, 0, 0}},
        {0, 0, {0, 0, 0, 0, 0}}, {1, 0, {0, 0, 0, 0, 0}}, {7, 0, {0, 0, 0, 0, 0}}, {9, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        state->Job.ReportKind = c.kind;
        // Counts are compared as differences because rows pile up from case to case. At the end
        // each of the five lists has gained one row, which the clearing part below needs.
        const std::array<int, 5> before = Counts();
        // Passed as a variable so that the caller's slot can be compared after the call.
        std::int16_t slot = c.slot;
        EXPECT_EQ(state->AddReportRow(slot), 0) << c.kind;
        EXPECT_EQ(slot, c.slot);
        const std::array<int, 5> after = Counts();
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(after[i] - before[i], c.added[i]) << c.kind << " " << i;
    }
    // Each clear empties its own list only; kinds without a list change nothing.
    const std::array<int, 5> full = Counts();
    // These kinds run while the five lists still hold rows, so a wrong clear would show.
    for (int kind : {0, 1, 7}) {
        state->Job.ReportKind = kind;
        EXPECT_EQ(state->ClearReportRows(), 0);
        EXPECT_EQ(Counts(), full) << kind;
    }
    for (int kind = 2; kind <= 6; ++kind) {
        state->Job.ReportKind = kind;
        // Taken anew for each kind, as earlier rounds have emptied lists. For kind 4, lists 0 and
        // 1 are already empty, list 2 must become 0 and lists 3 and 4 must keep their counts.
        const std::array<int, 5> before = Counts();
        state->ClearReportRows();
        const std::array<int, 5> after = Counts();
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(after[i], static_cast<int>(i) == kind - 2 ? 0 : before[i]) << kind << " " << i;
    }
}

TEST_F(DispatchTest, HeaderOfTheRunningKind) {
    for (int slot : {0, 4}) {
        model::StrToByte(slot == 0 ? QStringLiteral("Here") : QStringLiteral("There"), ws->WaveRec(slot).OrgLocation);
        ws->WaveRec(slot).Wavelength = 1625;
    }
    state->ReportOutputParam.Direction = 1;
    // The marker text tells a field that was left alone from one that was set to empty.
    const auto fresh = [] {
        report::ReportHeader h;
        h.Title = h.SiteA = h.SiteB = h.SiteA2 = h.SiteB2 = h.ForwardFrom = h.ForwardTo = h.BackwardFrom =
            h.BackwardTo = QStringLiteral("old");
        return h;
    };
    const auto same = [](const report::ReportHeader& a, const report::ReportHeader& b) {
        return a.Title == b.Title && a.Date == b.Date && a.SiteA == b.SiteA && a.SiteB == b.SiteB &&
               a.SiteA2 == b.SiteA2 && a.SiteB2 == b.SiteB2 && a.ForwardFrom == b.ForwardFrom &&
               a.ForwardTo == b.ForwardTo && a.BackwardFrom == b.BackwardFrom && a.BackwardTo == b.BackwardTo &&
               a.Wavelength == b.Wavelength;
    };
    // Kind 0: only the date, and the empty title.
    state->Job.ReportKind = 0;
    report::ReportHeader h = fresh();
    state->GetReportHeader(0, h);
    report::ReportHeader expected = fresh();
    expected.Title = QString();
    expected.Date = 45000.75;
    EXPECT_TRUE(same(h, expected));

    // Each kind's own header of wave 0 (the Trace Summary's takes none).
    const report::ReportState& st = *state;
    // Indexed by report kind. Entry 0 is null and must not be called, so the loop below starts at
    // 1.
    const std::function<void(report::ReportHeader&)> parts[8] = {
        nullptr,
        [&](report::ReportHeader& x) { st.GetBothEndsMeasReportHeader(0, x); },
        [&](report::ReportHeader& x) { st.GetTraceSummaryReportHeader(x); },
        [&](report::ReportHeader& x) { st.GetFiberAcceptanceReportHeader(0, x); },
        [&](report::ReportHeader& x) { st.GetBothEndsMeasSpliceLossSummaryReportHeader(0, x); },
        [&](report::ReportHeader& x) { st.GetSpliceLossSummaryReportHeader(0, x); },
        [&](report::ReportHeader& x) { st.GetBothEndsMeasSpliceLossReportHeader(0, x); },
        [&](report::ReportHeader& x) { st.GetEventTableReportHeader(0, x); }};
    for (int kind = 1; kind <= 7; ++kind) {
        state->Job.ReportKind = kind;
        h = fresh();
        state->GetReportHeader(0, h);
        expected = fresh();
        // Title and date go in before the part, so a part that wrote either of them would count in
        // the expected header as well.
        expected.Title = state->GetReportTitle();
        expected.Date = 45000.75;
        parts[kind](expected);
        EXPECT_FALSE(expected.Title.isEmpty()) << kind;
        EXPECT_TRUE(same(h, expected)) << kind;
        // Without this a part that wrote nothing would pass, because both headers would still
        // agree on the marker.
        EXPECT_NE(h.SiteA, QStringLiteral("old")) << kind;
    }
}

TEST_F(DispatchTest, DateWithoutAClockIsNow) {
    state->Clock = nullptr;
    report::ReportHeader h;
    state->GetReportHeader(0, h);
    // Day 0 is 30 December 1899. The bounds leave room for the time of day and for midnight
    // passing between the two readings: a header of 44999.99 against a now of 45000 still passes.
    const double now = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_GE(h.Date, now - 1.0);
    EXPECT_LT(h.Date, now + 2.0);
}

}  // namespace
