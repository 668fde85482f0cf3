// The search's trail: every event of the table, the fibre end, the total
// and every candidate left out name the rule that decided them, and keeping
// a trail leaves the search's result as it is.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libs/analysis/search_trail.h"
#include "registered_trace.h"

namespace {

using analysis::detail::KeepTrail;
using analysis::detail::SearchTrail;
using analysis_test::RecordCopy;
using analysis_test::RegisteredTrace;

struct Named {
    std::string name;
    std::unique_ptr<RegisteredTrace> trace;
};

// The samples and a synthetic link (splice, connector, reflective end).
std::vector<Named> Traces() {
    std::vector<Named> out;
    testsupport::SynthSpec link;
    link.startLevelDb = 40.0;
    link.noiseFloorDb = 10.0;
    link.fiberEndKm = 8.0;
    link.noiseSigmaDb = 0.03;
    link.seed = 5;
    link.events = {{2.0, 0.3, 0.0}, {4.0, 0.5, -45.0}};
    out.push_back({"link", std::make_unique<RegisteredTrace>()});
    out.back().trace->Build(link);
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::SamplesDir())) {
        if (entry.path().extension() != ".sor") continue;
        auto r = std::make_unique<RegisteredTrace>();
        if (analysis_test::ReadThroughCopy(*r, entry.path(), "trail") != 0) continue;
        out.push_back({entry.path().filename().string(), std::move(r)});
    }
    return out;
}

// Searches the record as it was at `from` (its bytes put back first), at
// the given thresholds (all 0: the record's own).
void SearchFrom(RegisteredTrace& r, const RecordCopy& from, std::int32_t splice, std::int32_t refl, std::int32_t end) {
    std::memcpy(static_cast<void*>(&r.Rec()), from.bytes.get(), sizeof(model::TraceRecord));
    r.Rec().FixedEvents = 0;
    if (splice) {
        r.Rec().SpliceThreshold = splice;
        r.Rec().ReflThreshold = refl;
        r.Rec().EndThreshold = end;
    }
    analysis::a_SearchRecallIni(r.Request());
    ASSERT_EQ(r.Search(), 0);
}

TEST(SearchTrail, NamesARuleForEveryFigureAndChangesNoResult) {
    tracestore::d_ini_commem();
    std::vector<Named> traces = Traces();
    ASSERT_GT(traces.size(), 10u);
    const struct { std::int32_t splice, refl, end; } sets[] = {{0, 0, 0}, {10, 60000, 1000}, {2000, 30000, 3000}};
    int ends = 0, dropped = 0;
    for (Named& n : traces) {
        RegisteredTrace& r = *n.trace;
        r.Register();
        const RecordCopy original(r.Rec());
        for (const auto& set : sets) {
            SCOPED_TRACE(n.name + " at " + std::to_string(set.splice));
            SearchFrom(r, original, set.splice, set.refl, set.end);
            const RecordCopy without(r.Rec());
            SearchTrail trail;
            {
                const KeepTrail keep(trail);
                SearchFrom(r, original, set.splice, set.refl, set.end);
            }
            EXPECT_EQ(analysis::detail::TrailSink(), nullptr);
            EXPECT_TRUE(without.Same(r.Rec())) << "the table differs with the trail kept";

            const model::TraceRecord& rec = r.Rec();
            ASSERT_EQ(trail.events.size(), static_cast<std::size_t>(rec.EventCount));
            for (std::size_t i = 0; i < trail.events.size(); ++i) {
                const analysis::detail::EventWhy& w = trail.events[i].why;
                SCOPED_TRACE("event " + std::to_string(i + 1));
                for (const char* rule : {w.found, w.place, w.kept, w.loss, w.kind}) {
                    ASSERT_NE(rule, nullptr);
                    EXPECT_GT(std::strlen(rule), 0u);
                }
            }
            // A table that ends on a fibre end names how the stages found it.
            if (rec.EventCount > 0 && rec.Events[rec.EventCount - 1].EventType == analysis::kFiberEnd) {
                ++ends;
                EXPECT_FALSE(trail.end.empty());
            }
            EXPECT_NE(trail.total, nullptr);
            // Every section the table holds names how its loss was read.
            ASSERT_GE(trail.sections.size(), static_cast<std::size_t>(rec.EventCount));
            for (int i = 0; i < rec.EventCount; ++i)
                EXPECT_NE(trail.sections[static_cast<std::size_t>(i)], nullptr) << "section before event " << i + 1;
            for (const SearchTrail::Dropped& d : trail.dropped) {
                ASSERT_NE(d.rule, nullptr);
                ++dropped;
            }
        }
    }
    // The traces exercise the end's rules and the rules that leave
    // candidates out.
    EXPECT_GT(ends, 20);
    EXPECT_GT(dropped, 100);
}

}  // namespace
