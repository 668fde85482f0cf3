// A reflective end whose reflection the receiver's recovery (or a few
// points on the way into the floor) follows: the level after it, carried
// back to the end with the recovery's own fall, stood over the peak, and
// the end was listed as non-reflective.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/sample_files.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::RegisteredTrace;

namespace end_peak_over_recovery_test {

// The end's return loss (0.001 dB) of the table the search leaves, at the
// record's thresholds; kNoValue where the end is listed non-reflective.
std::int32_t EndReturnLoss(RegisteredTrace& t) {
    t.Rec().FixedEvents = 0;
    EXPECT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
    EXPECT_EQ(t.Search(), analysis::kOk);
    const model::TraceRecord& r = t.Rec();
    if (r.EventCount == 0 || r.Events[r.EventCount - 1].EventType != analysis::kFiberEnd) return 0;
    return r.Events[r.EventCount - 1].ReturnLoss;
}

// -14 dB ends behind 62 m at 10 ns and 80 km at 20 us, each followed by
// the receiver's recovery: listed reflective at every set, within 2 dB of
// what they reflect.
TEST(EndPeakOverRecovery, SyntheticEndsReadAsReflective) {
    const struct {
        const char* family;
        const char* id;
    } kCases[] = {{"ends-nopanel", "ends/nopanel/0.062km/10ns/r14rec/m8"},
                  {"ends-weak", "ends/weak/80km/20000ns/r14rec/m8"}};
    for (const auto& k : kCases)
        for (const sweep::SynthCase& c : ChosenCases(k.family, {k.id}))
            for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
                SCOPED_TRACE(c.id + " [" + set.name + "]");
                RegisteredTrace t = BuiltCase(c, set);
                const std::int32_t rl = EndReturnLoss(t);
                ASSERT_NE(rl, model::kNoValue) << "a reflective end listed non-reflective";
                EXPECT_NEAR(-rl / 1000.0, c.endReflDb, 2.0);
            }
}

// A real trace: a 10 ns pulse's end reflection peaks at 39.33 dB over
// fibre at 14.55 dB (its points show it), then falls into the floor; the
// two points left before the floor fell 2.8 dB, and that fall carried back
// stood over the peak. Listed reflective at the file's thresholds and a
// user's, its height within 0.3 dB of the 24.78 dB the points show.
TEST(EndPeakOverRecovery, SampleEndReadAsItsPointsShow) {
    tracestore::d_ini_commem();
    RegisteredTrace t;
    ASSERT_EQ(
        analysis_test::ReadThroughCopy(t, testsupport::SamplesDir() / "JamesHarrison__example4-1310nm.sor", "endpeak"),
        0);
    const model::TraceRecord stored = t.Rec();
    for (const analysis_test::SearchThresholds set :
         {analysis_test::SearchThresholds{0, 0, 0}, analysis_test::SearchThresholds{1000, 45000, 3000}}) {
        SCOPED_TRACE(std::to_string(set.splice));
        t.Rec() = stored;
        if (set.splice) {
            t.Rec().SpliceThreshold = set.splice;
            t.Rec().ReflThreshold = set.refl;
            t.Rec().EndThreshold = set.end;
        }
        ASSERT_NE(EndReturnLoss(t), model::kNoValue) << "the reflective end listed non-reflective";
        EXPECT_NEAR(t.Rec().Events[t.Rec().EventCount - 1].Height, 24780, 300);
    }
}

// A -17 dB end at 1 us whose reflection's tail the receiver recovers from
// for a kilometre, falling some 4 dB/km before the floor: the tail is no
// fibre, so the end lists its reflectance and no loss read on the tail.
TEST(EndPeakOverRecovery, NoEndLossReadOnTheRecovery) {
    tracestore::d_ini_commem();
    RegisteredTrace t;
    ASSERT_EQ(analysis_test::ReadThroughCopy(t, testsupport::SamplesDir() / "sid5432__demo_ab.sor", "endtail"), 0);
    t.Rec().SpliceThreshold = t.Rec().ReflThreshold = t.Rec().EndThreshold = 0;
    ASSERT_NE(EndReturnLoss(t), model::kNoValue);
    EXPECT_EQ(t.Rec().Events[t.Rec().EventCount - 1].SpliceLoss, model::kNoValue);
}

}  // namespace end_peak_over_recovery_test
