// Both Ends Measurement table: the lines of the combined trace with the
// matching events of both directions, the end rows, averages, headings and
// the fibre block.
#include <cmath>
#include <filesystem>
#include <vector>

#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "model/trace_slots.h"
#include "model/units.h"
#include "platform/strings.h"
#include "report/core/event_matching.h"
#include "report/core/tests/report_fixture.h"
#include "report/core/tests/trace_builders.h"
#include "testsupport/sample_files.h"

namespace {

using report::kNoValueD;
using report_testing::Ev;
using report_testing::Pos;
using report_testing::ReportTest;
using report_testing::SetTrace;

class BothEndsTableTest : public ReportTest {
protected:
    BothEndsTableTest() {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
    }
    QString Res(int n) const { return platform::LoadResString(static_cast<int>(ws->LangOffset) + n); }
    model::TraceRecord& AB() { return ws->WaveRec(0); }
    model::TraceRecord& BA() { return ws->WaveRec(4); }
    model::TraceRecord& Combined() { return state->Job.RepBothMeasRec[1]; }
    report::BothEndsMeasTable Build() {
        report::BothEndsMeasTable t;
        state->MakeBothEndsMeasTable(0, t);
        return t;
    }
    // A section of the given length (km) and loss before event i.
    static void Section(model::TraceRecord& r, int i, double km, double lossDb) {
        r.Events[i].SectionLength = km == 0.0 ? 0 : Pos(km);
        r.Events[i].SectionLoss = static_cast<std::int32_t>(lossDb * 1000.0);
    }
};

// A 10 km fibre with splices at 2 and 5 km seen from both ends.
TEST_F(BothEndsTableTest, LinesOfTheCombinedEventsAndBothEndRows) {
    SetTrace(Combined(), {{0.0, 0, 0.05}, {2.0, 0, 0.15}, {5.0, 1, 0.25}, {10.0, 4, 0.5}}, 10.0);
    SetTrace(AB(), {{0.0}, {2.0, 0, 0.10}, {5.0, 1, 0.20, 45.0}, {10.0, 4, 0.7, 14.0}}, 10.0, 3.5);
    SetTrace(BA(), {{0.0}, {5.0, 1, 0.30, 44.0}, {8.0, 0, 0.18}, {10.0, 4, 0.6, 15.0}}, 10.0, 3.6);
    Section(AB(), 1, 2.0, 0.4);
    Section(AB(), 2, 3.0, 0.6);
    Section(AB(), 3, 0.0, 1.0);  // no length: left out of the average
    Section(BA(), 1, 5.0, 1.5);
    Section(BA(), 2, 3.0, 0.9);
    Section(BA(), 3, 2.0, 0.6);
    AB().TORLFlag = 2;
    AB().TotalReturnLoss = 33000;
    BA().TotalReturnLoss = 34000;
    // The traces' own event numbers play no part in the line numbers.
    for (int i = 0; i < 4; ++i) AB().Events[i].EventNo = static_cast<std::int16_t>(20 + i);

    const report::BothEndsMeasTable t = Build();
    EXPECT_EQ(t.WaveNo, 1);
    ASSERT_EQ(t.Count, 3);
    ASSERT_EQ(t.RowsAB.size(), 4u);
    ASSERT_EQ(t.RowsBA.size(), 4u);

    // Row 0: the A end, the B->A trace's last event.
    EXPECT_EQ(t.RowsAB[0].DataValid, 0);
    EXPECT_EQ(t.RowsBA[0].DataValid, -1);
    EXPECT_EQ(t.RowsBA[0].EventNo, 4);
    EXPECT_EQ(t.RowsBA[0].EventType, 4);
    EXPECT_EQ(t.RowsBA[0].SpliceLoss, kNoValueD);
    EXPECT_NEAR(t.RowsBA[0].Position, 10.0, 1e-3);
    // Lines 1 and 2: combined events 1 and 2, numbered by line.
    EXPECT_EQ(t.RowsAB[1].DataValid, -1);
    EXPECT_EQ(t.RowsAB[1].EventNo, 1);
    EXPECT_NEAR(t.RowsAB[1].Position, 2.0, 1e-3);
    EXPECT_DOUBLE_EQ(t.RowsAB[1].SpliceLoss, 0.10);
    EXPECT_EQ(t.RowsBA[1].EventNo, 1);
    // The B->A cell keeps its distance from Site B.
    EXPECT_NEAR(t.RowsBA[1].Position, 8.0, 1e-3);
    EXPECT_DOUBLE_EQ(t.RowsBA[1].SpliceLoss, 0.18);
    EXPECT_EQ(t.RowsAB[2].EventNo, 2);
    EXPECT_EQ(t.RowsAB[2].TypeName, QStringLiteral("Reflect"));
    EXPECT_EQ(t.RowsAB[2].RLKind, 1);
    EXPECT_DOUBLE_EQ(t.RowsAB[2].RLValue, 45.0);
    EXPECT_NEAR(t.RowsBA[2].Position, 5.0, 1e-3);
    EXPECT_DOUBLE_EQ(t.RowsAB[2].TotalLoss, 3.5);
    EXPECT_DOUBLE_EQ(t.RowsAB[2].TotalReturnLoss, 33.0);
    EXPECT_EQ(t.RowsAB[2].TRLFlag, 2);
    // Row 3: the B end, the A->B trace's last event, with the line number.
    EXPECT_EQ(t.RowsAB[3].DataValid, -1);
    EXPECT_EQ(t.RowsAB[3].EventNo, 3);
    EXPECT_EQ(t.RowsAB[3].SpliceLoss, kNoValueD);
    EXPECT_EQ(t.RowsAB[3].TypeName, QStringLiteral("End"));
    EXPECT_EQ(t.RowsAB[3].FiberLossValid, 0);
    EXPECT_EQ(t.RowsBA[3].DataValid, 0);
    // The combined trace's losses on the lines between the ends.
    EXPECT_EQ(t.AveSpliceLoss, (std::vector<double>{kNoValueD, 0.15, 0.25, kNoValueD}));

    report::BothEndsMeasTotals totals;
    state->CalcBothEndsMeasTotals(0, t, totals);
    EXPECT_NEAR(totals.AvgSpliceLossAB, (0.10 + 0.20) / 2.0, 1e-12);
    EXPECT_NEAR(totals.AvgSpliceLossBA, (0.18 + 0.30) / 2.0, 1e-12);  // row 0's end skipped
    EXPECT_NEAR(totals.AvgFiberLossAB, 0.2, 1e-4);
    EXPECT_NEAR(totals.AvgFiberLossBA, 0.3, 1e-4);
    EXPECT_NEAR(totals.AvgAveSpliceLoss, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(totals.TotalLossAB, 3.5);
    EXPECT_DOUBLE_EQ(totals.TotalLossBA, 3.6);
    EXPECT_DOUBLE_EQ(totals.TotalReturnLossBA, 34.0);
    EXPECT_EQ(totals.TRLFlagAB, 2);
    EXPECT_EQ(totals.TRLFlagBA, 0);
}

TEST_F(BothEndsTableTest, CombinedTracesWithoutLinesAndEmptyDirections) {
    SetTrace(AB(), {{0.0}, {10.0, 4, 0.7}}, 10.0, 3.0);
    SetTrace(BA(), {{0.0}, {10.0, 4, 0.6}}, 10.0, 3.0);
    // Without events, or with every event at its fibre start: no table.
    SetTrace(Combined(), {}, 10.0);
    EXPECT_EQ(Build().Count, 0);
    SetTrace(Combined(), {{0.0}, {-0.1}}, 10.0);
    report::BothEndsMeasTable none = Build();
    EXPECT_EQ(none.Count, 0);
    EXPECT_TRUE(none.RowsAB.empty());

    // One event beyond the start: only the two end rows.
    SetTrace(Combined(), {{0.0}, {10.0, 4, 0.5}}, 10.0);
    report::BothEndsMeasTable t = Build();
    ASSERT_EQ(t.Count, 1);
    EXPECT_EQ(t.AveSpliceLoss, (std::vector<double>{kNoValueD, kNoValueD}));
    EXPECT_EQ(t.RowsBA[0].DataValid, -1);
    EXPECT_EQ(t.RowsAB[1].DataValid, -1);
    EXPECT_EQ(t.RowsAB[1].EventNo, 1);
    report::BothEndsMeasTotals totals;
    state->CalcBothEndsMeasTotals(0, t, totals);
    EXPECT_EQ(totals.AvgAveSpliceLoss, kNoValueD);
    EXPECT_EQ(totals.AvgSpliceLossAB, kNoValueD);  // the end's loss is no value

    // A direction without events gives empty cells, its end row included,
    // and its columns average to no value.
    SetTrace(Combined(), {{0.0}, {4.0, 0, 0.2}, {10.0, 4, 0.5}}, 10.0);
    SetTrace(AB(), {}, 10.0, 3.0);
    t = Build();
    ASSERT_EQ(t.Count, 2);
    for (const report::BothEndsMeasRow& cell : t.RowsAB) EXPECT_EQ(cell.DataValid, 0);
    EXPECT_EQ(t.RowsAB[2].EventNo, 2);
    state->CalcBothEndsMeasTotals(0, t, totals);
    EXPECT_EQ(totals.AvgSpliceLossAB, kNoValueD);
    EXPECT_EQ(totals.AvgFiberLossAB, kNoValueD);
    EXPECT_NEAR(totals.AvgAveSpliceLoss, 0.2, 1e-12);
}

// The 4 % window in position units: both bounds in, one unit beyond out.
TEST_F(BothEndsTableTest, CandidateWindowAndChoice) {
    model::TraceRecord trace{}, combined{};
    combined.FiberEndPos = 1000000;
    const std::int32_t positions[] = {0, 95999, 96000, 100000, 104000, 104001};
    for (int i = 0; i < 6; ++i) trace.Events[i].Position[0] = positions[i];
    trace.EventCount = 6;
    report::BothEndsCandidates found{};
    report::BothEndsUsedFlags used{};
    ASSERT_EQ(report::FindBothEndsMeasCandidates(100000.0, trace, combined, found, used, -1), 3);
    EXPECT_EQ(found[0], 2);
    EXPECT_EQ(found[1], 3);
    EXPECT_EQ(found[2], 4);
    // The earliest wins, even when a later one lies on the target.
    EXPECT_EQ(report::ChooseBothEndsMeasCandidate(trace, combined, found, 3, -1), 2);
    used[2] = true;
    ASSERT_EQ(report::FindBothEndsMeasCandidates(100000.0, trace, combined, found, used, -1), 2);
    EXPECT_EQ(found[0], 3);
    EXPECT_EQ(report::ChooseBothEndsMeasCandidate(trace, combined, found, 0, -1), -1);

    // Out of position order: still listed in index order, the smallest wins.
    const std::int32_t shuffled[] = {0, 104000, 100000, 96000, 104001, 95999};
    for (int i = 0; i < 6; ++i) trace.Events[i].Position[0] = shuffled[i];
    used.fill(false);
    ASSERT_EQ(report::FindBothEndsMeasCandidates(100000.0, trace, combined, found, used, -1), 3);
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(found[1], 2);
    EXPECT_EQ(found[2], 3);
    EXPECT_EQ(report::ChooseBothEndsMeasCandidate(trace, combined, found, 3, -1), 3);

    // B->A: mirrored against the combined fibre, the later event wins.
    // Events at 896000 .. 904000 from B lie at 104000 .. 96000 from A.
    const std::int32_t back[] = {0, 895999, 896000, 900000, 904000, 904001};
    for (int i = 0; i < 6; ++i) trace.Events[i].Position[0] = back[i];
    used.fill(false);
    ASSERT_EQ(report::FindBothEndsMeasCandidates(100000.0, trace, combined, found, used, 0), 3);
    EXPECT_EQ(report::ChooseBothEndsMeasCandidate(trace, combined, found, 3, 0), 4);
    // Near p itself nothing matches.
    EXPECT_EQ(report::FindBothEndsMeasCandidates(900000.0, trace, combined, found, used, 0), 0);
    // Fibre ends are never candidates.
    trace.Events[4].EventType = 4;
    ASSERT_EQ(report::FindBothEndsMeasCandidates(100000.0, trace, combined, found, used, 0), 2);
    EXPECT_EQ(report::ChooseBothEndsMeasCandidate(trace, combined, found, 2, 0), 3);
}

// An A->B event that lies in two lines' windows goes to the earlier line;
// a B->A trace measured with reflectance fills its own cells and heading.
TEST_F(BothEndsTableTest, ContestedEventsAndHeadingsOfEachTrace) {
    SetTrace(Combined(), {{0.0}, {3.00, 0, 0.1}, {3.08, 0, 0.2}, {10.0, 4}}, 10.0);
    SetTrace(AB(), {{0.0}, {3.05, 0, 0.12}, {10.0, 4}}, 10.0);
    SetTrace(BA(), {{0.0}, {6.93, 1, 0.22, 40.0}, {6.99, 0, 0.11}, {10.0, 4}}, 10.0);
    BA().MeasMethod = 1;
    BA().Events[1].Height = 29000;
    const report::BothEndsMeasTable t = Build();
    ASSERT_EQ(t.Count, 3);
    EXPECT_EQ(t.RowsAB[1].DataValid, -1);
    EXPECT_DOUBLE_EQ(t.RowsAB[1].SpliceLoss, 0.12);
    EXPECT_EQ(t.RowsAB[2].DataValid, 0);
    EXPECT_EQ(t.RowsAB[2].EventNo, 2);
    EXPECT_DOUBLE_EQ(t.RowsAB[2].SpliceLoss, 0.0);
    EXPECT_TRUE(t.RowsAB[2].TypeName.isEmpty());
    // Line 1 (3.00 km) takes the later B->A event (3.01 km from A), line 2
    // the one left (3.07 km from A).
    EXPECT_DOUBLE_EQ(t.RowsBA[1].SpliceLoss, 0.11);
    EXPECT_DOUBLE_EQ(t.RowsBA[2].SpliceLoss, 0.22);
    EXPECT_EQ(t.RowsBA[2].RLKind, 2);
    EXPECT_DOUBLE_EQ(t.RowsBA[2].RLValue, 29.0);
    EXPECT_DOUBLE_EQ(t.RowsBA[2].ReturnLoss, 40.0);

    report::BothEndsMeasHeadings h;
    state->GetBothEndsMeasHeadings(0, h);
    // Column 5 stands over the B->A cells, column 6 over the A->B cells.
    EXPECT_EQ(h[5][0], Res(6744));
    EXPECT_EQ(h[5][1], Res(6750) + QStringLiteral("(dB)"));
    EXPECT_EQ(h[6][0], Res(6826));
    EXPECT_EQ(h[6][1], Res(6827) + QStringLiteral("(dB)"));
    EXPECT_EQ(h[1][0], QStringLiteral("Event"));
    EXPECT_EQ(h[1][1], QStringLiteral("No"));
    EXPECT_EQ(h[2][1], QStringLiteral("(km)"));
    EXPECT_EQ(h[7][1], QStringLiteral("(dB/km)"));
    EXPECT_EQ(h[8][0], QStringLiteral("Ave. Spice"));
    for (const auto& col : h) EXPECT_TRUE(col[2].isEmpty());
    EXPECT_TRUE(h[0][0].isEmpty());
    report::BothEndsMeasTotalLabels labels;
    state->GetBothEndsMeasTotalLabels(labels);
    EXPECT_EQ(labels[0][0], QStringLiteral("Column Average"));
    EXPECT_EQ(labels[1][0], QStringLiteral("Total Loss"));
    EXPECT_EQ(labels[2][0], QStringLiteral("Total Return Loss"));
    EXPECT_TRUE(labels[2][1].isEmpty());
}

TEST_F(BothEndsTableTest, FibreBlockAndHeaderNameBothSites) {
    SetTrace(AB(), {}, 10.0, -1.0, 1310);
    SetTrace(BA(), {}, 10.0, -1.0, 1310);
    model::StrToByte(QStringLiteral("AB.sor"), AB().FileName);
    model::StrToByte(QStringLiteral("BA.sor"), BA().FileName);
    model::StrToByte(QStringLiteral("North"), AB().OrgLocation);
    model::StrToByte(QStringLiteral("South"), BA().OrgLocation);
    state->ReportOutputParam.Direction = 1;
    state->ReportSiteSetting(1).UseSiteInfo = 0;
    state->ReportSiteSetting(2).UseSiteInfo = 0;
    report::BothEndsMeasFiberInfo info;
    state->GetBothEndsMeasFiberInfo(0, info);
    EXPECT_EQ(info.Wavelength, 1310);
    EXPECT_EQ(info.FileNameAB, QStringLiteral("AB.sor"));
    EXPECT_EQ(info.FileNameBA, QStringLiteral("BA.sor"));
    EXPECT_EQ(info.FromAB, QStringLiteral("North"));
    EXPECT_EQ(info.ToBA, QStringLiteral("North"));
    EXPECT_EQ(info.ToAB, QStringLiteral("South"));
    EXPECT_EQ(info.FromBA, QStringLiteral("South"));
    report::ReportHeader h;
    state->GetBothEndsMeasReportHeader(0, h);
    EXPECT_EQ(h.SiteA, QStringLiteral("North"));
    EXPECT_EQ(h.SiteB, QStringLiteral("South"));
    EXPECT_EQ(h.Wavelength, 1310);
}

// The shown cells of a table and the means of its columns.
void ExpectAveragesOfShownCells(const report::BothEndsMeasTable& t, const report::BothEndsMeasTotals& totals) {
    double sumAB = 0.0, sumBA = 0.0;
    int nAB = 0, nBA = 0;
    for (int k = 1; k <= t.Count; ++k) {
        const report::BothEndsMeasRow& c = t.RowsAB[static_cast<std::size_t>(k)];
        if (c.DataValid != 0 && c.SpliceLoss != kNoValueD) sumAB += c.SpliceLoss, ++nAB;
    }
    for (int k = 0; k < t.Count; ++k) {
        const report::BothEndsMeasRow& c = t.RowsBA[static_cast<std::size_t>(k)];
        if (c.DataValid != 0 && c.SpliceLoss != kNoValueD) sumBA += c.SpliceLoss, ++nBA;
    }
    ASSERT_GT(nAB, 0);
    ASSERT_GT(nBA, 0);
    EXPECT_NEAR(totals.AvgSpliceLossAB, sumAB / nAB, 1e-12);
    EXPECT_NEAR(totals.AvgSpliceLossBA, sumBA / nBA, 1e-12);
}

// Reads both directions into slots 0 and 4 (already filled by `fill`),
// searches or not, and combines them into the wavelength's combined trace.
class CombinedPair {
public:
    explicit CombinedPair(model::Workspace& ws) : ws_(ws) {
        tracestore::d_ini_commem();
        for (int slot : {0, 4}) {
            model::TraceSlot& t = ws.Wave(slot);
            tracestore::d_SetAddr5183(slot, &t.Rec, t.Data16.data(), t.Data32.data());
        }
        model::TraceSlot& both = ws.Both();
        tracestore::d_SetAddr5183(model::kSlotBoth, &both.Rec, both.Data16.data(), both.Data32.data());
    }
    ~CombinedPair() { tracestore::d_ini_commem(); }
    int Combine(model::TraceRecord& out) {
        model::TraceSlot& both = ws_.Both();
        model::CopyWaveInfo(both.Rec, ws_.WaveRec(0));
        both.Rec.FileKind = 1;
        both.Rec.EndPos = ws_.WaveRec(0).FiberEndPos;
        if (const int r = analysis::a_WaveBothExe(0, 4, model::kSlotBoth); r != analysis::kBothOk) return r;
        both.Rec.FiberEndPos = both.Rec.EndPos;
        if (const int r = analysis::a_AutoBothExe(0, 4, model::kSlotBoth); r != analysis::kBothOk) return r;
        out = both.Rec;
        return analysis::kBothOk;
    }

private:
    model::Workspace& ws_;
};

// Synthetic traces of one fibre from both ends, searched and combined by
// the libraries.
TEST_F(BothEndsTableTest, AnalysedPairGivesALinePerCombinedEvent) {
    const auto spec = [](bool fromB) {
        testsupport::SynthSpec s;
        s.pulseShaped = true;
        s.startLevelDb = 40.0;
        s.noiseFloorDb = 10.0;
        s.fiberEndKm = 10.0;
        s.seed = fromB ? 5 : 2;
        const auto at = [&](double km) { return fromB ? s.fiberEndKm - km : km; };
        s.events = {{at(3.0), 0.25, 0.0}, {at(6.0), 0.35, -45.0}};
        return s;
    };
    CombinedPair pair(*ws);
    testsupport::BuildSyntheticTrace(spec(false), ws->Wave(0));
    testsupport::BuildSyntheticTrace(spec(true), ws->Wave(4));
    ASSERT_EQ(analysis::a_ReSearchExec(0, {1, 0}), analysis::kOk);
    ASSERT_EQ(analysis::a_ReSearchExec(4, {1, 4}), analysis::kOk);
    ASSERT_EQ(pair.Combine(Combined()), analysis::kBothOk);

    const report::BothEndsMeasTable t = Build();
    const int first = report::GetFirstEventAfterStart(Combined());
    ASSERT_GE(first, 0);
    EXPECT_EQ(t.Count, Combined().EventCount - first);
    ASSERT_GE(t.Count, 3);
    const double tol = 0.04 * 6.0 + 0.01;
    bool spliceLine = false;
    for (int k = 1; k < t.Count; ++k) {
        const auto K = static_cast<std::size_t>(k);
        const double km = model::PosToDistParam(ws->Units, Combined().ZeroOffset, Combined().IOR, 3,
                                                Combined().Events[first + k - 1].Position[0]);
        const report::BothEndsMeasRow& ab = t.RowsAB[K];
        const report::BothEndsMeasRow& ba = t.RowsBA[K];
        if (ab.DataValid != 0) {
            EXPECT_NEAR(ab.Position, km, tol) << k;
        }
        if (ba.DataValid != 0) {
            EXPECT_NEAR(ba.Position, 10.0 - km, tol) << k;
        }
        if (std::fabs(km - 3.0) < 0.05 && ab.DataValid != 0 && ba.DataValid != 0) spliceLine = true;
    }
    EXPECT_TRUE(spliceLine);
    EXPECT_EQ(t.RowsAB[static_cast<std::size_t>(t.Count)].EventType, 4);
    EXPECT_EQ(t.RowsBA[0].EventType, 4);
    report::BothEndsMeasTotals totals;
    state->CalcBothEndsMeasTotals(0, t, totals);
    ExpectAveragesOfShownCells(t, totals);
}

// As a user would: the public both-ends pair, analysed and combined.
TEST_F(BothEndsTableTest, PublicPairShowsTheSpliceFromBothSites) {
    const std::filesystem::path fileA = testsupport::ExtraSample("lakeosoyoos__ELMMIL0001_1550.sor");
    const std::filesystem::path fileB = testsupport::ExtraSample("lakeosoyoos__MILELM0001_1550.sor");
    if (fileA.empty() || fileB.empty()) GTEST_SKIP() << testsupport::kNoExtraSamples;
    CombinedPair pair(*ws);
    const auto read = [&](int slot, const std::filesystem::path& file) {
        model::TraceRecord& r = ws->WaveRec(slot);
        model::StrToByte(QString::fromStdString(file.parent_path().string()) + QLatin1Char('/'), r.FileDir);
        model::StrToByte(QString::fromStdString(file.filename().string()), r.FileName);
        return tracefile::DataFileRead(r);
    };
    ASSERT_EQ(read(0, fileA), 0);
    ASSERT_EQ(read(4, fileB), 0);
    ASSERT_EQ(pair.Combine(Combined()), analysis::kBothOk);

    const report::BothEndsMeasTable t = Build();
    ASSERT_GT(t.Count, 1);
    int line = -1;
    for (int k = 1; k < t.Count; ++k)
        if (t.RowsAB[static_cast<std::size_t>(k)].DataValid != 0 &&
            std::fabs(t.RowsAB[static_cast<std::size_t>(k)].Position - 12.716) < 0.1)
            line = k;
    ASSERT_GE(line, 1);
    const report::BothEndsMeasRow& ba = t.RowsBA[static_cast<std::size_t>(line)];
    EXPECT_NE(ba.DataValid, 0);
    EXPECT_NEAR(ba.Position, 56.85, 0.15);
    report::BothEndsMeasTotals totals;
    state->CalcBothEndsMeasTotals(0, t, totals);
    ExpectAveragesOfShownCells(t, totals);
}

}  // namespace
