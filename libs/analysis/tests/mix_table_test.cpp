// Mix event table of the traces of one measurement, read back through the
// data library.
#include <gtest/gtest.h>

#include <vector>

#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "libs/tracestore/mix_table.h"
#include "registered_trace.h"

using analysis_test::RegisteredTrace;
using testsupport::KmToPosition;

namespace {

struct Ev {
    double km;
    std::int32_t loss;
};

// A trace record with the given events (100 ns pulse, about 1 m a point;
// events of two traces then match within about 20 m).
void SetEvents(RegisteredTrace& t, std::int32_t wavelength, double ior, const std::vector<Ev>& events) {
    model::TraceRecord& r = t.Rec();
    r = model::TraceRecord{};
    r.Wavelength = wavelength;
    r.IOR = static_cast<std::int32_t>(ior * 1e6);
    r.PointStep = 98;
    r.PulseWidth = 100;
    r.EventCount = static_cast<std::int16_t>(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        model::EventEntry& e = r.Events[i];
        e.EventNo = static_cast<std::int16_t>(i + 1);
        e.Position[0] = KmToPosition(events[i].km, ior);
        e.SpliceLoss = events[i].loss;
    }
}

struct Row {
    int slot, eventNo, mixNo;
    std::int32_t wavelength, loss;
};

std::vector<Row> ReadBack() {
    const int rows = tracestore::d2_Mixeventnum();
    std::vector<model::EventEntry> ev(static_cast<std::size_t>(rows));
    std::vector<std::int16_t> mix(static_cast<std::size_t>(rows));
    std::vector<std::int32_t> wl(static_cast<std::size_t>(rows));
    EXPECT_EQ(tracestore::dg_GetEventTable2(1, 0, rows, ev.data(), mix.data(), wl.data()), rows);
    std::vector<Row> out;
    for (int k = 0; k < rows; ++k) {
        const auto i = static_cast<std::size_t>(k);
        EXPECT_EQ(tracestore::d_mixmixno(k), mix[i]);
        out.push_back({tracestore::d_mixtracenum(k), tracestore::d_mixeventnum(k), mix[i], wl[i], ev[i].SpliceLoss});
    }
    return out;
}

void ExpectRows(const std::vector<Row>& got, const std::vector<Row>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].slot, want[i].slot);
        EXPECT_EQ(got[i].eventNo, want[i].eventNo);
        EXPECT_EQ(got[i].mixNo, want[i].mixNo);
        EXPECT_EQ(got[i].wavelength, want[i].wavelength);
        EXPECT_EQ(got[i].loss, want[i].loss);
    }
}

// 1310 nm in slot 2, 1550 nm in slot 3: the connector at 2 km is seen at
// both (the 1550 trace places it 10 m further), the bend at 5 km only at
// 1550.
TEST(MixTable, CommonConnectorSharesItsMixNumber) {
    tracestore::d_ini_commem();
    RegisteredTrace t1310(2), t1550(3);
    SetEvents(t1310, 1310, 1.4670, {{2.0, 500}});
    SetEvents(t1550, 1550, 1.4680, {{2.01, 450}, {5.0, 300}});
    // The order of the request does not change the table's order.
    const analysis::MixTableRequest req{2, {3, 2}};
    ASSERT_EQ(analysis::a_MixTable(req), analysis::kOk);
    ExpectRows(ReadBack(), {{2, 1, 1, 1310, 500}, {3, 1, 1, 1550, 450}, {3, 2, 2, 1550, 300}});
}

// Two events of one trace 10 m apart never share a number: the other
// trace's event between them joins the nearer one. Events too far apart
// stay apart.
TEST(MixTable, PairsTheNearestAndNeverTwoOfOneTrace) {
    tracestore::d_ini_commem();
    RegisteredTrace a(0), b(1);
    SetEvents(a, 1310, 1.4677, {{1.000, 1}, {1.010, 2}, {3.0, 3}});
    SetEvents(b, 1550, 1.4677, {{1.008, 4}, {3.5, 5}});
    ASSERT_EQ(analysis::a_MixTable({2, {0, 1}}), analysis::kOk);
    ExpectRows(ReadBack(),
               {{0, 1, 1, 1310, 1}, {1, 1, 2, 1550, 4}, {0, 2, 2, 1310, 2}, {0, 3, 3, 1310, 3}, {1, 2, 4, 1550, 5}});
}

TEST(MixTable, RefusedRequestsKeepThePreviousTable) {
    tracestore::d_ini_commem();
    RegisteredTrace a(0), b(1);
    SetEvents(a, 1310, 1.4677, {{1.0, 1}});
    SetEvents(b, 1550, 1.4677, {{1.0, 2}});
    ASSERT_EQ(analysis::a_MixTable({2, {0, 1}}), analysis::kOk);
    tracestore::d_SetAddr5183(6, nullptr, nullptr, nullptr);
    EXPECT_EQ(analysis::a_MixTable({0, {}}), analysis::kBadSlot);
    EXPECT_EQ(analysis::a_MixTable({9, {0, 1}}), analysis::kBadSlot);
    EXPECT_EQ(analysis::a_MixTable({2, {0, 0}}), analysis::kBadSlot);
    EXPECT_EQ(analysis::a_MixTable({2, {0, 6}}), analysis::kBadSlot);
    b.Rec().EventCount = 100;
    EXPECT_EQ(analysis::a_MixTable({2, {0, 1}}), analysis::kBadTrace);
    ExpectRows(ReadBack(), {{0, 1, 1, 1310, 1}, {1, 1, 1, 1550, 2}});
}

}  // namespace
