// The event search's standing sweep: synthetic traces of the classes a
// technician meets and the real traces at hand, each searched at several
// threshold sets and judged by what is right (not by what the search gave
// before), and a baseline of the cases that were right, so that a change
// that turns one of them wrong shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testsupport/judge/synth_case.h"
#include "testsupport/judge/verdict.h"
#include "testsupport/synthetic_trace.h"

namespace sweep {

using judge::ThresholdSet;
const std::vector<ThresholdSet>& ThresholdSets();

using judge::Build;
using judge::CasePulseKm;
using judge::FibreCase;
using judge::Panel;
using judge::SynthCase;

// Every synthetic case, by family (the families run as separate tests).
std::vector<std::string> Families();
std::vector<SynthCase> Cases(const std::string& family);

using judge::Verdict;
struct CaseResult {
    std::string id, cls;
    std::vector<Verdict> bySet;  // in the order of ThresholdSets()
    // A real trace's stored figures its own trace shows wrong, each with
    // why: they are not judged.
    std::vector<std::string> notes;
};

// A change made to each search's table before it is judged (to try the
// judge on a table of known faults).
using Alter = std::function<void(model::TraceRecord&)>;

// Searches the slot's trace at every threshold set and judges each search.
// The slot is registered as number 0 with the data library, which is
// emptied first.
CaseResult RunSynth(const SynthCase& c, const Alter& alter = {});
std::vector<CaseResult> RunFamily(const std::string& family);

// Real traces: every .sor/.dat file below `dir`, its id `prefix` and its
// path below the folder, judged against the end, total and events the
// file stores where its own trace bears them out (each stored event's loss
// and reflectance where measurable, and no event the trace does not show),
// else against the trace's own fall to the end. Files that cannot be read
// or searched are passed over.
std::vector<CaseResult> RunRealFolder(const std::filesystem::path& dir, const std::string& prefix, bool recursive);
// One real trace file, its id `id`; whether it was read and searched.
// `alterStored` changes the file's stored figures before they are read
// (to try the judge on a stored table of known faults).
bool RunRealFile(const std::filesystem::path& file, const std::string& id, CaseResult& out, const Alter& alter = {},
                 const Alter& alterStored = {});
// The project's samples and those of QL_EXTRA_SAMPLES (when set).
std::vector<CaseResult> RunSamples();
// Reads a trace file into the slot through a copy in folder `work` with a
// short name (the record's name field holds 47 bytes); whether it was read
// and holds points.
bool ReadTraceFile(const std::filesystem::path& file, const std::filesystem::path& work, model::TraceSlot& slot);

// The folder QL_REAL_TRACES names, or an empty path.
std::filesystem::path RealTracesDir();

// The baseline: case id to a mark per threshold set ('R' right, 'W'
// wrong).
using Baseline = std::map<std::string, std::string>;
Baseline ReadBaseline(const std::filesystem::path& file);
// Rewrites the file with the results, keeping the rows of cases not run
// (the real traces of a folder that is not there).
bool WriteBaseline(const std::filesystem::path& file, const std::vector<CaseResult>& results);
std::string Marks(const CaseResult& r);

// The cases right in the baseline and wrong now, one line each: id, set,
// what was wrong.
std::vector<std::string> TurnedWrong(const Baseline& base, const std::vector<CaseResult>& results);

// Right / all by class and threshold set, as a table.
std::string FiguresTable(const std::vector<CaseResult>& results);

}  // namespace sweep
