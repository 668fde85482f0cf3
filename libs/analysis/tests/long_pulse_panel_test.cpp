// The front panel rises from the fibre at the zero offset, which the
// fibre's line shows half a pulse on: the trace's first points, lit by
// part of the pulse, lie below that line carried back to the panel. At
// 10 us a -56 dB panel stands 0.05 dB over the fibre at the panel and
// its top lay 0.06 dB under the line carried back to 0 m: read there it
// was no reflection, and the panel was not listed at a -60 dB threshold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::RegisteredTrace;

namespace long_pulse_panel_test {

struct Row {
    const char* family;
    const char* id;
    std::int32_t splice, refl, end;  // all zeros: the case's own
    bool panel;                      // a panel at 0 m to be listed
};

// A -56 dB panel at 3 and 10 us, and a trace with no panel at 10 us.
const Row kRows[] = {
    {"spans", "spans/60km/10000ns/nr/m8", 0, 0, 0, true},
    {"spans", "spans/110km/10000ns/nr/m15", 10, 60000, 1000, true},
    {"spans", "spans/60km/3000ns/nr/m8", 0, 0, 0, true},
    {"ends-nopanel", "ends/nopanel/120km/10000ns/nr/m8", 10, 60000, 1000, false},
};

TEST(LongPulsePanel, ThePanelIsReadOverTheFibreAtTheZeroOffset) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(row.id) + " at " + std::to_string(row.splice) + "/" + std::to_string(row.refl) + "/" +
                     std::to_string(row.end));
        const auto cases = ChosenCases(row.family, {row.id});
        ASSERT_EQ(cases.size(), 1u);
        RegisteredTrace t = BuiltCase(cases[0], row.splice, row.refl, row.end);
        t.Rec().FixedEvents = 0;
        ASSERT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        ASSERT_GE(r.EventCount, 1);
        const model::EventEntry& first = r.Events[0];
        if (!row.panel) {
            EXPECT_NE(first.Position[0], 0) << "no panel at 0 m";
            continue;
        }
        ASSERT_EQ(first.Position[0], 0) << "the panel listed";
        ASSERT_NE(first.ReturnLoss, model::kNoValue);
        EXPECT_NEAR(-first.ReturnLoss / 1000.0, cases[0].weakPanelDb, 2.0);
    }
}

}  // namespace long_pulse_panel_test
