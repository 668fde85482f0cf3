// Report data of 200 fibres at three wavelengths measured from both ends,
// every trace with 99 events: the rows of the five row-list kinds with their
// statistics rows, the Both Ends Measurement tables with their totals and
// the Event Table rows of every trace (goal: under 100 ms on one core).
#include <benchmark/benchmark.h>

#include <memory>

#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "testsupport/synthetic_trace.h"

namespace {

constexpr int kFibers = 200;
constexpr double kFiberKm = 50.0;

// A 50 km trace with 99 events: the start, 97 splices and connectors every
// half kilometre, the end. From B the same fibre turned round.
void FillTrace(model::TraceSlot& slot, bool fromB, std::int32_t wavelength) {
    testsupport::SynthSpec s;
    s.wavelength = wavelength;
    s.pointCount = model::kPointRowLength;
    s.fiberEndKm = kFiberKm;
    // The synthetic trace is built first because the lines after it replace the record's totals
    // and events with fixed ones; in the other order the builder could overwrite them.
    testsupport::BuildSyntheticTrace(s, slot);
    model::TraceRecord& r = slot.Rec;
    r.ZeroOffset = 0;
    r.FiberEndPos = testsupport::KmToPosition(kFiberKm, s.ior);
    r.TotalLoss = 12000;
    r.TotalReturnLoss = 33000;
    r.TORLFlag = 1;
    r.EventCount = model::kMaxEvents;
    std::int32_t cum = 0;
    for (int i = 0; i < model::kMaxEvents; ++i) {
        model::EventEntry& e = r.Events[i];
        // Event 0 lies at 0 km, event 1 at 0.5 km and event 97 at 48.5 km; the last, 98, is put at
        // the fibre end, 50 km.
        const double km = i == model::kMaxEvents - 1 ? kFiberKm : 0.5 * i;
        e.EventNo = static_cast<std::int16_t>(i + 1);
        // From B the inner events are mirrored: i = 1 goes to 49.5 km and i = 97 to 1.5 km, while
        // the start and the end keep their places. That leaves the inner positions falling, so the
        // swap after the loop reverses them and i = 1 gets 1.5 km. Only the positions are swapped;
        // losses and types stay with their index.
        e.Position[0] =
            testsupport::KmToPosition(fromB && i > 0 && i < model::kMaxEvents - 1 ? kFiberKm - km : km, s.ior);
        // Types 0, 1 and 2 take turns, and the last event has type 4. Only type 1 gets a return
        // loss and a height below; the others get kNoValue.
        e.EventType = i == model::kMaxEvents - 1 ? 4 : static_cast<std::int16_t>(i % 3);
        e.SpliceLoss = 50 + 3 * i;
        e.ReturnLoss = e.EventType == 1 ? 45000 : model::kNoValue;
        e.Height = e.EventType == 1 ? 30000 : model::kNoValue;
        e.SectionLength = i == 0 ? 0 : testsupport::KmToPosition(0.5, s.ior);
        e.SectionLoss = 100;
        // The running sum takes in the section and the splice: event 0 gives 100 + 50 = 150, and
        // event 1 gives 150 + 100 + 53 = 303.
        cum += 100 + e.SpliceLoss;
        e.CumLoss = cum;
    }
    // B's events in position order.
    if (fromB)
        for (int i = 1, j = model::kMaxEvents - 2; i < j; ++i, --j)
            std::swap(r.Events[i].Position[0], r.Events[j].Position[0]);
}

// Workspace, settings and report state for one run. The members are declared after the constructor
// but are initialised before its body. The state is made from the other two and declared last, so
// it is also destroyed before them.
struct ReportSetUp {
    ReportSetUp() {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        state = std::make_unique<report::ReportState>(*ws, settings);
        state->ReportFiberName.assign(8, QStringLiteral("fibre"));
        const std::int32_t wavelengths[3] = {1310, 1550, 1625};
        // The traces from A go into slots 0 to 2 and those from B into slots 4 to 6, so a pair is
        // always four slots apart. Slots 3 and 7 are not filled.
        for (int w = 1; w <= 3; ++w) {
            FillTrace(ws->Wave(w - 1), false, wavelengths[w - 1]);
            FillTrace(ws->Wave(w + 3), true, wavelengths[w - 1]);
            model::StrToByte(QStringLiteral("fibre_%1_ab.sor").arg(w), ws->WaveRec(w - 1).FileName);
            model::StrToByte(QStringLiteral("fibre_%1_ba.sor").arg(w), ws->WaveRec(w + 3).FileName);
            // These two arrays are indexed by the wavelength number from 1, the slots from 0:
            // wavelength 1 is element 1 here and slot 0 there.
            state->Job.RepBothMeasRec[static_cast<std::size_t>(w)] = ws->WaveRec(w - 1);
            state->Job.RepBothSpliceRec[static_cast<std::size_t>(w)] = ws->WaveRec(w - 1);
        }
        // Runs after the loop above, so that the filled records and their file names are the ones
        // assigned.
        for (int slot = 0; slot < 8; ++slot) state->Job.RepWaveRec[static_cast<std::size_t>(slot)] = ws->WaveRec(slot);
    }
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    mainwindow::MainSettingsState settings;
    std::unique_ptr<report::ReportState> state;
};

void BM_ReportData200Fibers(benchmark::State& bs) {
    ReportSetUp s;
    report::ReportState& st = *s.state;
    for (auto _ : bs) {
        double sum = 0.0;
        for (int w = 1; w <= 3; ++w) {
            // For w = 2 these are slots 1 and 5, as laid out by ReportSetUp.
            std::int16_t ab = static_cast<std::int16_t>(w - 1), ba = static_cast<std::int16_t>(w + 3);
            for (int f = 0; f < kFibers; ++f) {
                // ReportKind must be set before each AddReportRow, which takes no kind of its own.
                // The Trace Summary gets a row for each direction, the kinds in the loop below one
                // row a fibre, from the A slot.
                st.Job.ReportKind = report::kKindTraceSummary;
                st.AddReportRow(ab);
                st.AddReportRow(ba);
                // Counting through the kinds relies on their constants being consecutive integers;
                // a new kind placed between them would join this loop and the clearing loop below.
                for (int kind = report::kKindFiberAcceptance; kind <= report::kKindBothEndsSpliceLoss; ++kind) {
                    st.Job.ReportKind = kind;
                    st.AddReportRow(ab);
                }
                report::BothEndsMeasTable table;
                // The table has to be made first, because the totals are worked out from it.
                st.MakeBothEndsMeasTable(ab, table);
                report::BothEndsMeasTotals totals;
                st.CalcBothEndsMeasTotals(ab, table, totals);
                sum += totals.AvgSpliceLossAB;
                for (int slot : {static_cast<int>(ab), static_cast<int>(ba)}) {
                    report::EventTableTraceInfo info;
                    st.GetEventTableTraceInfo(slot, info);
                    // Over both directions, 200 fibres and three wavelengths this makes 2 x 200 x
                    // 3 x 99 = 118,800 event rows a pass.
                    for (int i = 0; i < model::kMaxEvents; ++i) {
                        report::EventTableRow row;
                        st.GetEventTableRow(slot, i, row);
                        sum += row.TLoss;
                    }
                }
            }
            // The statistics rows are added once a wavelength, after the rows of all its fibres
            // and before the lists are cleared.
            report::FiberAcceptanceStatRows acceptance;
            st.AddFiberAcceptanceStatRows(acceptance);
            report::SpliceLossSummaryStatRows summary;
            st.AddSpliceLossSummaryStatRows(0, summary);
            report::BothEndsMeasSpliceLossSummaryStatRows bothSummary;
            st.AddBothEndsMeasSpliceLossSummaryStatRows(0, bothSummary);
            st.AddBothEndsMeasSpliceLossStatRows();
            // Each kind is cleared in turn, so the next wavelength and the next pass start without
            // the rows of this one and the passes stay comparable.
            for (int kind = report::kKindTraceSummary; kind <= report::kKindBothEndsSpliceLoss; ++kind) {
                st.Job.ReportKind = kind;
                st.ClearReportRows();
            }
        }
        // The sum gathers a value from the totals and from each event row, which keeps the
        // compiler from dropping the work as unused.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReportData200Fibers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
