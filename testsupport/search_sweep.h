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

#include "testsupport/synthetic_trace.h"

namespace sweep {

// Thresholds in 0.001 dB: splice loss, return loss, fibre end. All zero:
// the trace's own (what its record holds).
struct ThresholdSet {
    const char* name;
    std::int32_t splice, refl, end;
    bool userSet;  // one of the four sets a user commonly types
};
const std::vector<ThresholdSet>& ThresholdSets();

// The front panel: none (an angled launch), a weak reflection, a strong
// one clipped at the receiver's top, or a strong one that holds the
// receiver at its top and lets it recover slowly.
enum class Panel { None, Weak, Clipped, Saturated };

// One synthetic trace: how it is made, and what is right about it.
struct SynthCase {
    std::string id;   // unique and stable: the baseline's key
    std::string cls;  // the class the figures are given by
    Panel panel = Panel::Weak;
    double weakPanelDb = -45.0;  // the weak panel's reflectance
    double fibreKm = 10.0;       // 0: no fibre behind the front panel
    int pulseNs = 100;
    double endReflDb = 0.0;    // 0: non-reflective
    bool endRecovery = false;  // the receiver's long recovery after the end's reflection
    double marginDb = 20.0;    // backscatter over the noise floor where the fibre ends
    double attenDbPerKm = 0.2;
    unsigned seed = 1;
    bool quantised = false;  // the floor in a receiver's coarse counts
    std::vector<testsupport::SynthEvent> events;
    std::vector<double> ghostKm;          // ghosts (reflections without loss) in the fibre or past its end
    double ghostDb = 6.0;                 // a ghost past the end: its height over the floor
    double ghostReflDb = -50.0;           // a ghost in the fibre: its apparent reflectance
    double mustFindPulses = 1.4;          // events nearer the front panel's reflection need not be found
    bool launchRise = false;              // no front reflection: the first pulse's points rise from below the fibre
    bool clipsTop = false;                // the receiver's top lies 10 dB over the start level whatever the panel
    std::vector<double> recoveryAfterKm;  // strong reflections the receiver recovers from slowly
    double recoveryDbPerKm = 30.0;        // the rate the recovery eases to past its fast 8 dB
};

// A case of a `km` fibre behind `panel`, measured with `pulseNs`, ending in
// a reflection of `endReflDb`; the caller sets what else it has.
SynthCase FibreCase(Panel panel, double km, int pulseNs, double endReflDb, double marginDb, unsigned seed);

// The fibre a pulse of `pulseNs` spans, in km, in the cases' fibre.
double CasePulseKm(int pulseNs);

// Every synthetic case, by family (the families run as separate tests).
std::vector<std::string> Families();
std::vector<SynthCase> Cases(const std::string& family);

// Builds the case's trace into the slot.
void Build(const SynthCase& c, model::TraceSlot& slot);

// A case's verdict at each threshold set: right, or what was wrong.
struct Verdict {
    bool right = true;
    bool off = false;  // a real trace's total or end off (at sets where they are judged)
    std::string why;
};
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
