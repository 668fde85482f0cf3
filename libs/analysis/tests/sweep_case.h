// A case of the search's sweep built into a trace registered alone under
// slot 0, searched at the thresholds it is given.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "testsupport/search_sweep.h"
#include "testsupport/synthetic_trace.h"

namespace analysis_test {

// The trace of case `c` with the given thresholds (0.001 dB; all zeros keep
// the case's own), the data library's table emptied first.
inline RegisteredTrace BuiltCase(const sweep::SynthCase& c, std::int32_t splice = 0, std::int32_t refl = 0,
                                 std::int32_t end = 0) {
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    sweep::Build(c, *t.slot);
    if (splice || refl || end) {
        t.Rec().SpliceThreshold = splice;
        t.Rec().ReflThreshold = refl;
        t.Rec().EndThreshold = end;
    }
    return t;
}

inline RegisteredTrace BuiltCase(const sweep::SynthCase& c, const sweep::ThresholdSet& set) {
    return BuiltCase(c, set.splice, set.refl, set.end);
}

// The end's reflectance (dB, negative) of the table the search leaves for
// the case at `set`; 0 where no reflective end is listed.
inline double EndReflectance(const sweep::SynthCase& c, const sweep::ThresholdSet& set) {
    RegisteredTrace t = BuiltCase(c, set);
    t.Rec().FixedEvents = 0;
    EXPECT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
    EXPECT_EQ(t.Search(), analysis::kOk);
    const model::TraceRecord& r = t.Rec();
    if (r.EventCount == 0 || r.Events[r.EventCount - 1].EventType != analysis::kFiberEnd ||
        r.Events[r.EventCount - 1].ReturnLoss == model::kNoValue)
        return 0.0;
    return -r.Events[r.EventCount - 1].ReturnLoss / 1000.0;
}

// The cases of `family` whose ids are listed, each of them there.
inline std::vector<sweep::SynthCase> ChosenCases(const std::string& family, const std::set<std::string>& ids) {
    std::vector<sweep::SynthCase> out;
    for (const sweep::SynthCase& c : sweep::Cases(family))
        if (ids.count(c.id)) out.push_back(c);
    EXPECT_EQ(out.size(), ids.size()) << "cases of " << family;
    return out;
}

// Lists an event of `loss` (0.001 dB) and `kind` at `km` in the table, in
// position order (to try a judge on a table of known faults).
inline void AddEvent(model::TraceRecord& r, double km, std::int32_t loss, std::int16_t kind,
                     std::int32_t returnLoss = model::kNoValue) {
    model::EventEntry e{};
    e.Position[0] = testsupport::KmToPosition(km, r.IOR / 1e6);
    e.SpliceLoss = loss;
    e.ReturnLoss = returnLoss;
    e.SpliceError = e.Height = model::kNoValue;
    e.EventType = kind;
    int at = 0;
    while (at < r.EventCount && r.Events[at].Position[0] < e.Position[0]) ++at;
    for (int i = r.EventCount; i > at; --i) r.Events[i] = r.Events[i - 1];
    r.Events[at] = e;
    ++r.EventCount;
}

// An `endbehind` case's table: the 0.4 dB connector, reflective, at its
// place, then the non-reflective end at its place, each within half a
// pulse, and the total the fibre's 0.2 dB/km and the connector's loss
// within `totalTol` (0.001 dB).
inline void ExpectConnectorThenEnd(const model::TraceRecord& r, const sweep::SynthCase& c, double totalTol) {
    const double pulseKm = sweep::CasePulseKm(c.pulseNs);
    const std::int32_t halfPulse = testsupport::KmToPosition(0.5 * pulseKm + 0.002, kIor);
    ASSERT_GE(r.EventCount, 2);
    const model::EventEntry& end = r.Events[r.EventCount - 1];
    const model::EventEntry& connector = r.Events[r.EventCount - 2];
    EXPECT_EQ(end.EventType, analysis::kFiberEnd);
    EXPECT_LE(std::abs(end.Position[0] - testsupport::KmToPosition(c.fibreKm, kIor)), halfPulse);
    EXPECT_EQ(end.ReturnLoss, model::kNoValue) << "a non-reflective end";
    EXPECT_LE(std::abs(connector.Position[0] - testsupport::KmToPosition(c.events[0].km, kIor)), halfPulse);
    EXPECT_NE(connector.ReturnLoss, model::kNoValue) << "the connector's reflection";
    EXPECT_NEAR(connector.SpliceLoss, 400, 50);
    EXPECT_NEAR(r.TotalLoss, 0.2 * c.fibreKm * 1000.0 + 400.0, totalTol);
}

// Expects case `c` (drawn with its seed) right at every threshold set the
// sweep's baseline records it right at (the baseline's case is drawn with
// the case's own seed: another draw of its noise must not turn it wrong);
// sets the baseline records wrong are printed, not checked, as the sweep
// counts them wrong already.
inline void ExpectRightWhereTheBaselineIs(const sweep::SynthCase& c, const std::string& what) {
    static const sweep::Baseline base = sweep::ReadBaseline(QL_SWEEP_BASELINE);
    const auto row = base.find(c.id);
    ASSERT_NE(row, base.end()) << c.id << " is not in the baseline";
    const sweep::CaseResult r = sweep::RunSynth(c);
    const std::vector<sweep::ThresholdSet>& sets = sweep::ThresholdSets();
    for (std::size_t k = 0; k < r.bySet.size(); ++k) {
        if (k < row->second.size() && row->second[k] == 'R')
            EXPECT_TRUE(r.bySet[k].right) << what << " [" << sets[k].name << "]: " << r.bySet[k].why;
        else if (!r.bySet[k].right)
            std::printf("wrong in the baseline too: %s [%s]: %s\n", what.c_str(), sets[k].name, r.bySet[k].why.c_str());
    }
}

}  // namespace analysis_test
