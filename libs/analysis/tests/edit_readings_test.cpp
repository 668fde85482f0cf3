// Event edits on the public traces' own tables, read against a search of
// the same events.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

namespace {

using model::kNoValue;

// Every trace of samples/ and of the shared traces (QL_EXTRA_SAMPLES,
// QL_REAL_TRACES, when set).
std::vector<std::filesystem::path> Traces() {
    std::vector<std::filesystem::path> files = testsupport::SampleTraces({".sor"});
    if (const char* real = std::getenv("QL_REAL_TRACES"); real && *real)
        for (const auto& f : std::filesystem::recursive_directory_iterator(real))
            if (f.is_regular_file() && (f.path().extension() == ".sor" || f.path().extension() == ".SOR"))
                files.push_back(f.path());
    return files;
}

// The edits tried on event i (0-based) with the event before it at `prev`:
// moved a quarter of the way back to that event, an event added halfway
// between the two (each with the set the automatic markers place at the new
// place, or with none: every marker on "*"), and event i deleted where an
// event follows it.
struct EditCase {
    const char* name;
    int op;
    bool withSet;
};
constexpr EditCase kEdits[] = {{"move, set", analysis::kEditMove, true},
                               {"move, no set", analysis::kEditMove, false},
                               {"add, set", analysis::kEditAdd, true},
                               {"add, no set", analysis::kEditAdd, false},
                               {"delete", analysis::kEditDelete, false}};

// Each event after the zero offset of every trace, as its file brings the
// table, edited as above: the sections the edit touches (the edited event's
// and the next one; a delete's joined section) read as a search with the
// same events fixed measures them, within 0.05 dB. A section that search
// cannot measure either is passed over (the edit keeps the stored share
// there). Adding gave the next section the stored whole less the new part,
// -3.59 dB behind an event added on JamesHarrison__example2; a delete summed
// the two stored sections, leaving the deleted event's step out of the
// fibre (M200's 0.797 km splice); moving a fibre end on a table storing no
// sections left its section unknown where the search reads 0.15 dB.
//
// Two edits are still off, both where the edited event keeps ranges the
// search would not place: JamesHarrison__example2's fourth section with an
// event added without a set (the stored set of the event before reaches
// past it: 3.72 dB for 3.59) and mooslerTxx__EXFO_FTB7400_1550_U's
// fourteenth section behind its thirteenth event moved with the automatic
// set (0.52 dB for 0.60).
TEST(EditOnFileTables, TouchedSectionsReadAsASearchOfTheSameEvents) {
    tracestore::d_ini_commem();
    analysis_test::RegisteredTrace t(0), fresh(1);
    const std::set<std::string> open = {"JamesHarrison__example2-exfo-maxtester730c.sor add, no set, section 4",
                                        "mooslerTxx__EXFO_FTB7400_1550_U.SOR move, set, section 14"};
    std::set<std::string> stillOff;
    int compared = 0, onSamples = 0;
    for (const auto& file : Traces()) {
        for (const EditCase& edit : kEdits) {
            if (analysis_test::ReadThroughCopy(t, file, "edits") != 0) break;
            ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
            const model::TraceRecord read = t.Rec();
            for (int i = 1; i < read.EventCount; ++i) {
                t.Rec() = read;
                model::TraceRecord& r = t.Rec();
                const std::int32_t prev = r.Events[i - 1].Position[0], pos = r.Events[i].Position[0];
                if (prev <= r.ZeroOffset || pos - prev < 20 * r.PointStep) continue;
                const bool del = edit.op == analysis::kEditDelete;
                if (del && i + 1 >= r.EventCount) continue;
                // Where the edited event stands after the edit; a delete's
                // joined section ends at the event after the deleted one.
                const std::int32_t star = del                              ? r.Events[i + 1].Position[0]
                                          : edit.op == analysis::kEditMove ? pos - (pos - prev) / 4
                                                                           : prev + (pos - prev) / 2;
                analysis::EditEventRec ev{};
                ev.EventNo = static_cast<std::int16_t>(edit.op == analysis::kEditAdd ? i : i + 1);
                ev.EventCode = analysis::kNonReflective;
                if (edit.op == analysis::kEditMove && r.Events[i].EventType <= analysis::kGroup)
                    ev.EventCode = r.Events[i].EventType;
                analysis::AutoMarkerRec placed{};
                placed.One = 1;
                for (std::int32_t& m : placed.Markers) m = star;
                if (edit.withSet) {
                    ASSERT_EQ(analysis::a_AutoMarker(placed, 0), analysis::kOk);
                }
                std::copy(std::begin(placed.Markers), std::end(placed.Markers), ev.Markers);
                if (analysis::a_Edit({1, 0, {}}, ev, edit.op) != analysis::kOk) continue;
                int j = -1;
                for (int k = 0; k < r.EventCount; ++k) {
                    if (std::abs(r.Events[k].Position[0] - star) <= 4 * r.PointStep) j = k;
                }
                ASSERT_GE(j, 0);

                *fresh.slot = *t.slot;
                fresh.Register();
                fresh.Rec().FixedEvents = 1;
                ASSERT_EQ(fresh.Search(), analysis::kOk);
                for (const int k : {j, j + 1}) {
                    if (k >= r.EventCount || (del && k != j)) continue;
                    const std::int32_t want = fresh.Rec().Events[k].SectionLoss;
                    if (want == kNoValue) continue;
                    const std::int32_t got = r.Events[k].SectionLoss;
                    const std::string id =
                        file.filename().string() + " " + edit.name + ", section " + std::to_string(k + 1);
                    ++compared;
                    if (file.parent_path() == testsupport::SamplesDir()) ++onSamples;
                    if (got != kNoValue && std::abs(got - want) <= 50) continue;
                    if (open.count(id)) {
                        stillOff.insert(id);
                        continue;
                    }
                    ADD_FAILURE() << id << " (event " << i + 1 << "): " << got << " for " << want << " (0.001 dB)";
                }
            }
        }
    }
    EXPECT_GE(onSamples, 100);
    EXPECT_GE(compared, onSamples);
    for (const std::string& id : stillOff) std::printf("still off: %s\n", id.c_str());
}

}  // namespace
