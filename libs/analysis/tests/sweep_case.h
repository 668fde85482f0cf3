// A case of the search's sweep built into a trace registered alone under
// slot 0, searched at the thresholds it is given.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "registered_trace.h"
#include "testsupport/search_sweep.h"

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

// The cases of `family` whose ids are listed, each of them there.
inline std::vector<sweep::SynthCase> ChosenCases(const std::string& family, const std::set<std::string>& ids) {
    std::vector<sweep::SynthCase> out;
    for (const sweep::SynthCase& c : sweep::Cases(family))
        if (ids.count(c.id)) out.push_back(c);
    EXPECT_EQ(out.size(), ids.size()) << "cases of " << family;
    return out;
}

}  // namespace analysis_test
