// A file that gives no backscatter coefficient: its reflectances are read
// with the coefficient its own table's reflectances imply against the
// heights the trace shows, not with the band's usual one (2 to 4 dB off on
// a real 10 us trace whose table implied -79.0 dB at 1550 nm).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

using analysis_test::RegisteredTrace;

namespace backscatter_coefficient_test {

// A 1550 nm span at 10 us with three connectors, made with a coefficient
// 2.5 dB above the band's usual -81 dB.
testsupport::SynthSpec Span() {
    testsupport::SynthSpec s;
    s.wavelength = 1550;
    s.pulseNs = 10000;
    s.pointStep = 400;
    s.pointCount = 18000;
    s.backscatterCoefDb = -78.5;
    s.fiberEndKm = 60.0;
    s.endReflectanceDb = -40.0;
    s.noiseSigmaDb = 0.01;
    s.events = {{10.0, 0.3, -37.0}, {25.0, 0.25, -33.0}, {40.0, 0.5, -42.0}};
    return s;
}

// The reflectances (dB) of the table's reflective events, in table order.
std::vector<double> Reflectances(const model::TraceRecord& r) {
    std::vector<double> out;
    for (int i = 0; i < r.EventCount; ++i)
        if (r.Events[i].ReturnLoss != model::kNoValue) out.push_back(-r.Events[i].ReturnLoss / 1000.0);
    return out;
}

std::vector<double> Searched(RegisteredTrace& t) {
    t.Rec().FixedEvents = 0;
    EXPECT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
    EXPECT_EQ(t.Search(), analysis::kOk);
    return Reflectances(t.Rec());
}

// The table searched with the coefficient known stands for the one the
// instrument stored; with the coefficient then left out of the file, a
// search reads the same reflectances from that table (before: each 2.5 dB
// low), and again from the table it wrote. With no reflectance in the table to imply one, the band's usual
// coefficient gives them.
TEST(BackscatterCoefficient, ReadFromTheTablesReflectancesWhereTheFileGivesNone) {
    RegisteredTrace t;
    t.Build(Span());
    const std::vector<double> known = Searched(t);
    ASSERT_GE(known.size(), 3u);

    model::TraceRecord& r = t.Rec();
    r.BackscatterRef = r.BackscatterCoef = 0;
    const std::vector<double> implied = Searched(t);
    ASSERT_EQ(implied.size(), known.size());
    for (std::size_t k = 0; k < known.size(); ++k) EXPECT_NEAR(implied[k], known[k], 0.1) << "event " << k;
    // Searched again, the table it wrote implies the same coefficient.
    const std::vector<double> again = Searched(t);
    ASSERT_EQ(again.size(), implied.size());
    for (std::size_t k = 0; k < implied.size(); ++k) EXPECT_NEAR(again[k], implied[k], 0.01) << "event " << k;

    for (int i = 0; i < r.EventCount; ++i) r.Events[i].ReturnLoss = model::kNoValue;
    const std::vector<double> usual = Searched(t);
    ASSERT_EQ(usual.size(), known.size());
    for (std::size_t k = 0; k < known.size(); ++k) EXPECT_NEAR(usual[k], known[k] - 2.5, 0.1) << "event " << k;
}

}  // namespace backscatter_coefficient_test
