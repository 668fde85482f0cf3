// Measures the event search on a folder of real traces against the events
// each instrument stored: per file and pooled, the stored events found
// again, the loss error of the matched events, the total against the
// stored total, the fibre end against the stored end, and for the
// both-ends pairs of the folder (ELMMILnnnn / MILELMnnnn) the combined
// table's total against the mean of the two stored totals.
//
//   search_figures [--events] [--synthetic] FOLDER...
//   search_figures --levels FILE FIRST LAST [STEP]
//   search_figures --sweep [--baseline FILE] [FOLDER...]
//   search_figures --case ID[@SEED] [FIRST LAST [STEP]]
//   search_figures --search FILE SPLICE REFL END
//   search_figures --why FILE [SET | SPLICE REFL END]
//   search_figures --dump [FOLDER...]
//   search_figures --factors [FOLDER...]
//
// --events prints every event of every table as well (to compare two
// builds line by line); --synthetic adds a set of synthetic scenarios,
// whose events are printed. --levels prints a file's points FIRST to LAST
// (index, position, level in 0.001 dB), to look at a trace. --sweep runs
// the search's standing sweep (the synthetic classes, the samples, the
// folders QL_EXTRA_SAMPLES and QL_REAL_TRACES name, and each FOLDER) and
// prints right / all by class and threshold set, how many real traces
// are wrong (and how many with the total or end off) at the four sets a
// user commonly types, every wrong case with why, and the stored figures
// of real traces left unjudged because their own trace shows them wrong,
// each with why; with --baseline it
// rewrites the sweep's baseline FILE from the current search (the FOLDERs
// are left out of it). --case builds one synthetic case of the sweep (with
// @SEED, on another draw of its noise) and
// prints its verdict and events at each threshold set (and its points
// FIRST to LAST); --search prints a file's events searched at the given
// thresholds (0.001 dB; all 0: the file's own); --dump prints the events
// of every synthetic case of the sweep and of every trace file under the
// FOLDERs at each of the sweep's threshold sets, to show that a change
// leaves every search result as it was (compare two builds' output
// byte for byte); --why prints a file's events searched at its own
// thresholds, at SET (a name of the sweep's threshold sets: own, 0.2/55/3,
// ...) or at three thresholds in 0.001 dB (as --search takes them), each
// event with the stage and rule that found it, placed its start, joined a
// neighbour to it, listed it, read its loss (and the ranges it was read
// on) and gave its kind; then the fibre end's rules in the order the
// stages decided them, the total's, and the candidates left out with the
// rule that left each out; --factors prints the error factor (the noise's
// correlation between neighbouring points) of the same cases and files.
// Not part of the tests:
// the folders lie outside the project.
//
// The sweep's figures, to rerun after a change to the search (the real
// traces come from the two folders the variables name):
//
//   QL_EXTRA_SAMPLES=<folder> QL_REAL_TRACES=<folder> search_figures --sweep
//
// and, where no case the baseline records as right has turned wrong,
// `--sweep --baseline libs/analysis/tests/search_sweep_baseline.tsv` to
// record the cases that have turned right.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/trace_slots.h"
#include "model/workspace.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "libs/analysis/search_trail.h"
#include "libs/analysis/trace_access.h"
#include "libs/tracefile/record_extras.h"
#include "libs/tracefile/sor_format.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "full_trace_spec.h"
#include "testsupport/search_sweep.h"
#include "testsupport/synthetic_trace.h"

namespace fs = std::filesystem;
using model::kNoValue;

namespace {

struct Slot {
    explicit Slot(int n) : number(n) { Register(); }
    void Register() { tracestore::d_SetAddr5183(number, &slot->Rec, slot->Data16.data(), slot->Data32.data()); }
    model::TraceRecord& Rec() { return slot->Rec; }
    analysis::SearchRequest Request() const { return {1, static_cast<std::int16_t>(number)}; }
    std::unique_ptr<model::TraceSlot> slot = std::make_unique<model::TraceSlot>();
    int number;
};

// Reads a file into the slot (see sweep::ReadTraceFile).
bool Read(const fs::path& file, const fs::path& work, Slot& s) { return sweep::ReadTraceFile(file, work, *s.slot); }

void PrintEvents(const model::TraceRecord& r) {
    for (int i = 0; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        std::printf("    %2d kind %d pos %d loss %d err %d rl %d h %d m %d %d %d %d %d sect %d %d cum %d\n", i + 1,
                    e.EventType, e.Position[0], e.SpliceLoss, e.SpliceError, e.ReturnLoss, e.Height, e.Position[1],
                    e.Position[2], e.Position[3], e.Position[4], e.Position[5], e.SectionLoss, e.SectionLength,
                    e.CumLoss);
    }
    std::printf("    end %d total %d orl %d\n", r.FiberEndPos, r.TotalLoss, r.TotalReturnLoss);
}

struct Stored {
    std::int32_t pos, loss;
    int number;
    bool end;
};

struct FileFigures {
    std::string name;
    int stored = 0, found = 0;
    std::vector<double> lossErrors;  // dB
    bool hasTotal = false;
    // Both tables end alike: each has a fibre end, or neither has. Where
    // only ours has one, the stored total runs on past it.
    bool endsAlike = true;
    double storedTotal = 0, total = 0;
    bool hasEnd = false, endOk = false;
    double endError = 0;  // position units
    std::string missed, extra;
};

// The instrument's events up to its own end, the end included, that reach
// the file's thresholds (not added by a user).
std::vector<Stored> StoredEvents(const model::TraceRecord& r) {
    const std::int32_t splice = r.SpliceThreshold > 0 ? r.SpliceThreshold : 200;
    const std::int32_t refl = r.ReflThreshold > 0 ? r.ReflThreshold : 55000;
    std::vector<Stored> out;
    for (int i = 0; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        const bool added = e.Reserved2[1] == 'A';
        const bool beyondEnd = r.FiberEndPos != kNoValue && e.Position[0] > r.FiberEndPos;
        const bool loss = e.SpliceLoss != kNoValue && std::abs(e.SpliceLoss) >= splice;
        const bool reflection = e.ReturnLoss != kNoValue && e.ReturnLoss > 0 && e.ReturnLoss <= refl;
        if (!added && !beyondEnd && (loss || reflection || e.EventType == 4))
            out.push_back({e.Position[0], e.EventType == 4 ? kNoValue : e.SpliceLoss, i + 1, e.EventType == 4});
    }
    return out;
}

// Matches stored events to ours one to one: nearest pairs first within
// the tolerance, then a stored event still alone takes the first free one
// of ours after it within three tolerances (events keep the start of
// their step, where some instruments place a small step earlier).
std::vector<int> Match(const std::vector<Stored>& stored, const model::TraceRecord& r, double tol) {
    std::vector<int> hit(stored.size(), -1);
    std::vector<bool> used(static_cast<std::size_t>(r.EventCount), false);
    struct Pair {
        double d;
        std::size_t s;
        int o;
    };
    std::vector<Pair> pairs;
    for (std::size_t k = 0; k < stored.size(); ++k)
        for (int i = 0; i < r.EventCount; ++i) {
            const double d = std::fabs(static_cast<double>(r.Events[i].Position[0]) - stored[k].pos);
            if (d <= tol) pairs.push_back({d, k, i});
        }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.d < b.d; });
    for (const Pair& p : pairs)
        if (hit[p.s] < 0 && !used[static_cast<std::size_t>(p.o)]) {
            hit[p.s] = p.o;
            used[static_cast<std::size_t>(p.o)] = true;
        }
    for (std::size_t k = 0; k < stored.size(); ++k)
        for (int i = 0; i < r.EventCount && hit[k] < 0; ++i) {
            const double d = static_cast<double>(r.Events[i].Position[0]) - stored[k].pos;
            if (!used[static_cast<std::size_t>(i)] && d > 0 && d <= 3.0 * tol) {
                hit[k] = i;
                used[static_cast<std::size_t>(i)] = true;
            }
        }
    return hit;
}

double Tolerance(const model::TraceRecord& r) { return std::max(2.0 * r.PointStep, 20.0 * r.PulseWidth); }

// Reads, searches and measures one file; its stored record stays in
// `stored` for the both-ends pairs.
bool Measure(const fs::path& file, const fs::path& work, Slot& s, model::TraceRecord& storedRec, FileFigures& f,
             bool events) {
    if (!Read(file, work, s)) return false;
    model::TraceRecord& r = s.Rec();
    if (analysis::a_SearchRecallIni(s.Request()) != analysis::kOk) return false;
    storedRec = r;
    const std::vector<Stored> stored = StoredEvents(r);
    const double tol = Tolerance(r);
    r.FixedEvents = 0;
    if (analysis::a_ReSearchExec(s.number, s.Request()) != analysis::kOk) return false;

    const std::vector<int> hit = Match(stored, r, tol);
    std::vector<bool> matched(static_cast<std::size_t>(r.EventCount), false);
    for (std::size_t k = 0; k < stored.size(); ++k) {
        ++f.stored;
        if (hit[k] < 0) {
            f.missed += " " + std::to_string(stored[k].number);
            continue;
        }
        ++f.found;
        matched[static_cast<std::size_t>(hit[k])] = true;
        const model::EventEntry& e = r.Events[hit[k]];
        if (stored[k].loss != kNoValue && e.SpliceLoss != kNoValue && e.EventType != 4 && !stored[k].end) {
            f.lossErrors.push_back(std::fabs(e.SpliceLoss - stored[k].loss) / 1000.0);
            if (events)
                std::printf("  matched %d -> %d loss %d -> %d error %+d\n", stored[k].number, hit[k] + 1,
                            stored[k].loss, e.SpliceLoss, e.SpliceLoss - stored[k].loss);
        }
    }
    for (int i = 0; i < r.EventCount; ++i)
        if (!matched[static_cast<std::size_t>(i)]) f.extra += " " + std::to_string(i + 1);
    // A stored total outside 0..100 dB is no reading.
    f.hasTotal = storedRec.TotalLoss > 0 && storedRec.TotalLoss <= 100000;
    f.storedTotal = storedRec.TotalLoss / 1000.0;
    f.total = r.TotalLoss == kNoValue ? 0.0 : r.TotalLoss / 1000.0;
    f.hasEnd = storedRec.FiberEndPos != kNoValue;
    f.endsAlike = f.hasEnd == (r.FiberEndPos != kNoValue);
    if (f.hasEnd) {
        f.endOk =
            r.FiberEndPos != kNoValue && std::fabs(static_cast<double>(r.FiberEndPos) - storedRec.FiberEndPos) <= tol;
        f.endError = r.FiberEndPos == kNoValue ? 1e9 : static_cast<double>(r.FiberEndPos) - storedRec.FiberEndPos;
    }
    if (events) {
        std::printf("  stored\n");
        PrintEvents(storedRec);
        std::printf("  searched\n");
        PrintEvents(r);
    }
    return true;
}

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

double Max(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

// The both-ends pair key of a file name: ELMMILnnnn_x and MILELMnnnn_x are
// one fibre; "" for other files.
std::string PairKey(const std::string& name, bool& fromA) {
    if (name.rfind("ELMMIL", 0) == 0)
        fromA = true;
    else if (name.rfind("MILELM", 0) == 0)
        fromA = false;
    else
        return "";
    return name.substr(6);
}

struct PairFiles {
    fs::path a, b;
};

// Combines a pair as the program does (a copy of A ending at A's fibre
// end) and returns the combined total, or NaN when it cannot be combined.
double BothEndsTotal(const PairFiles& p, const fs::path& work, double& storedMean, bool events) {
    tracestore::d_ini_commem();
    Slot a(0), b(4), both(201);
    model::TraceRecord sa{}, sb{};
    for (auto [file, s, st] : {std::tuple{p.a, &a, &sa}, std::tuple{p.b, &b, &sb}}) {
        if (!Read(file, work, *s) || analysis::a_SearchRecallIni(s->Request()) != analysis::kOk) return NAN;
        *st = s->Rec();
        s->Rec().FixedEvents = 0;
        if (analysis::a_ReSearchExec(s->number, s->Request()) != analysis::kOk) return NAN;
    }
    storedMean = 0.5 * (sa.TotalLoss + sb.TotalLoss) / 1000.0;
    if (a.Rec().FiberEndPos == kNoValue || !model::IsBothEndsPair(a.Rec(), b.Rec())) return NAN;
    model::CopyWaveInfo(both.Rec(), a.Rec());
    both.Rec().FileKind = 1;
    both.Rec().EndPos = a.Rec().FiberEndPos;
    if (analysis::a_WaveBothExe(0, 4, 201) != analysis::kBothOk) return NAN;
    both.Rec().FiberEndPos = both.Rec().EndPos;
    if (analysis::a_AutoBothExe(0, 4, 201) != analysis::kBothOk) return NAN;
    if (events) PrintEvents(both.Rec());
    return both.Rec().TotalLoss / 1000.0;
}

// Synthetic scenarios whose events are printed (for comparing builds).
std::vector<std::pair<std::string, testsupport::SynthSpec>> Scenarios() {
    using testsupport::SynthSpec;
    std::vector<std::pair<std::string, SynthSpec>> out;
    SynthSpec base;
    base.startLevelDb = 40.0;
    base.noiseFloorDb = 10.0;
    base.fiberEndKm = 10.0;
    const std::vector<testsupport::SynthEvent> link = {{1.5, 0.10, 0.0},  {3.0, 0.35, -45.0}, {4.5, 0.25, 0.0},
                                                       {6.0, -0.15, 0.0}, {7.5, 0.50, -52.0}, {8.7, 0.12, 0.0}};
    for (double noise : {0.0, 0.01, 0.02, 0.04})
        for (bool shaped : {false, true})
            for (unsigned seed : {1u, 2u}) {
                SynthSpec s = base;
                s.events = link;
                s.noiseSigmaDb = noise;
                s.pulseShaped = shaped;
                s.seed = seed;
                out.push_back({"link noise " + std::to_string(noise) + (shaped ? " shaped" : "") + " seed " +
                                   std::to_string(seed),
                               s});
            }
    for (std::int32_t pulse : {10, 30, 300, 1000, 3000}) {
        SynthSpec s = base;
        s.events = link;
        s.pulseNs = pulse;
        s.noiseSigmaDb = 0.01;
        s.pulseShaped = true;
        out.push_back({"link pulse " + std::to_string(pulse), s});
    }
    out.push_back({"benchmark trace", FullTraceSpec()});
    {
        // A 120 km span at 2.5 us: a moderate reflection at 70 km, splices
        // every 5 km behind it.
        SynthSpec s;
        s.pointCount = 30000;
        s.pointStep = 5 * 98;
        s.pulseNs = 2500;
        s.startLevelDb = 40.0;
        s.attenDbPerKm = 0.2;
        s.fiberEndKm = 120.0;
        s.noiseFloorDb = 8.0;
        s.noiseSigmaDb = 0.01;
        s.pulseShaped = true;
        for (double km = 10; km < 120; km += 10) s.events.push_back({km, 0.1, 0.0});
        s.events.push_back({70.0 - 2.5, 0.3, -45.0});
        std::sort(s.events.begin(), s.events.end(), [](auto& x, auto& y) { return x.km < y.km; });
        out.push_back({"long span", s});
    }
    {
        // A 3.35 km fibre behind a 10 us pulse.
        SynthSpec s = base;
        s.pulseNs = 10000;
        s.pointStep = 2 * 98;
        s.fiberEndKm = 3.35;
        s.pulseShaped = true;
        s.noiseSigmaDb = 0.01;
        s.events.clear();
        out.push_back({"short fibre long pulse", s});
    }
    return out;
}

// Reads one file into the slot through a folder of its own, removed after.
bool ReadAlone(const fs::path& file, Slot& s) {
    const fs::path work = fs::temp_directory_path() / ("search_figures_" + std::to_string(::getpid()));
    fs::create_directories(work);
    const bool read = Read(file, work, s);
    fs::remove_all(work);
    return read;
}

}  // namespace

int PrintLevels(const fs::path& file, int first, int last, int step) {
    tracestore::d_ini_commem();
    Slot s(0);
    if (!ReadAlone(file, s)) return 1;
    const model::TraceRecord& r = s.Rec();
    std::printf("points %d pulse %d ns step %d thresholds splice %d refl %d end %d\n", r.PointCount, r.PulseWidth,
                r.PointStep, r.SpliceThreshold, r.ReflThreshold, r.EndThreshold);
    // Positions from the sampling table where it has segments (as the
    // search places events), else the first point's plus whole steps.
    const model::SamplingTable& tab = r.Sampling;
    auto position = [&](int i) {
        for (int k = 0; k < std::min(tab.SegmentCount, model::kMaxSegments); ++k) {
            const model::SamplingSegment& g = tab.Segments[k];
            if (g.Interval > 0 && i >= g.FirstPoint && i <= g.LastPoint)
                return std::llround(g.FirstPos + (i - g.FirstPoint) * g.Interval);
        }
        return static_cast<long long>(r.StartPos) + static_cast<long long>(i) * r.PointStep;
    };
    for (int i = std::max(0, first); i <= std::min(last, r.PointCount - 1); i += std::max(1, step))
        std::printf("%d %lld %d\n", i, position(i), s.slot->Data16[static_cast<std::size_t>(i)]);
    return 0;
}

// The standing sweep's figures, and the baseline rewritten where asked.
int Sweep(int argc, char** argv) {
    std::string baseline;
    std::vector<fs::path> folders;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--baseline" && i + 1 < argc)
            baseline = argv[++i];
        else
            folders.emplace_back(a);
    }
    std::vector<sweep::CaseResult> all;
    for (const std::string& family : sweep::Families()) {
        std::vector<sweep::CaseResult> r = sweep::RunFamily(family);
        all.insert(all.end(), r.begin(), r.end());
    }
    std::vector<sweep::CaseResult> real = sweep::RunSamples();
    if (!sweep::RealTracesDir().empty()) {
        std::vector<sweep::CaseResult> r = sweep::RunRealFolder(sweep::RealTracesDir(), "real", true);
        real.insert(real.end(), r.begin(), r.end());
    }
    all.insert(all.end(), real.begin(), real.end());
    if (!baseline.empty() && !sweep::WriteBaseline(baseline, all)) {
        std::fprintf(stderr, "could not write %s\n", baseline.c_str());
        return 1;
    }
    for (const fs::path& dir : folders) {
        std::vector<sweep::CaseResult> r = sweep::RunRealFolder(dir, dir.filename().string(), true);
        real.insert(real.end(), r.begin(), r.end());
        all.insert(all.end(), r.begin(), r.end());
    }
    std::printf("%s", sweep::FiguresTable(all).c_str());
    int off = 0, wrong = 0, judged = 0;
    const auto& sets = sweep::ThresholdSets();
    for (const sweep::CaseResult& r : real)
        for (std::size_t k = 0; k < r.bySet.size(); ++k)
            if (sets[k].userSet) {
                ++judged;
                off += r.bySet[k].off ? 1 : 0;
                wrong += r.bySet[k].right ? 0 : 1;
            }
    std::printf("real traces at the four user sets: %d of %d wrong, %d with the total or end off\n", wrong, judged,
                off);
    for (const sweep::CaseResult& r : real)
        for (const std::string& note : r.notes) std::printf("not judged %s: %s\n", r.id.c_str(), note.c_str());
    for (const sweep::CaseResult& r : all)
        for (std::size_t k = 0; k < r.bySet.size(); ++k)
            if (!r.bySet[k].right)
                std::printf("wrong %s [%s]: %s\n", r.id.c_str(), sets[k].name, r.bySet[k].why.c_str());
    return 0;
}

// Searches the record `built` again at one of the sweep's threshold sets
// (the set of all zeros keeps the record's own).
void SearchAtSet(Slot& s, const model::TraceRecord& built, const sweep::ThresholdSet& set) {
    s.Rec() = built;
    if (set.splice || set.refl || set.end) {
        s.Rec().SpliceThreshold = set.splice;
        s.Rec().ReflThreshold = set.refl;
        s.Rec().EndThreshold = set.end;
    }
    analysis::a_ReSearchExec(0, s.Request());
}

// One synthetic case of the sweep: its events and verdict at each
// threshold set, and its points FIRST to LAST where given.
int PrintCase(const std::string& idSeed, int first, int last, int step) {
    // ID@SEED draws the case's noise with another seed (ids hold '@' too,
    // never followed by digits alone).
    std::size_t at = idSeed.rfind('@');
    if (at != std::string::npos &&
        (at + 1 == idSeed.size() || idSeed.find_first_not_of("0123456789", at + 1) != std::string::npos))
        at = std::string::npos;
    const std::string id = idSeed.substr(0, at);
    for (const std::string& family : sweep::Families())
        for (sweep::SynthCase c : sweep::Cases(family)) {
            if (c.id != id) continue;
            if (at != std::string::npos) c.seed = static_cast<unsigned>(std::atoi(idSeed.c_str() + at + 1));
            const sweep::CaseResult res = sweep::RunSynth(c);
            tracestore::d_ini_commem();
            Slot s(0);
            sweep::Build(c, *s.slot);
            const model::TraceRecord built = s.Rec();
            std::printf("points %d step %d pulse %d\n", built.PointCount, built.PointStep, built.PulseWidth);
            for (int i = std::max(0, first); i <= std::min(last, built.PointCount - 1); i += std::max(1, step))
                std::printf("%d %d\n", i, s.slot->Data16[static_cast<std::size_t>(i)]);
            const auto& sets = sweep::ThresholdSets();
            for (std::size_t k = 0; k < sets.size(); ++k) {
                SearchAtSet(s, built, sets[k]);
                std::printf("[%s] %s %s\n", sets[k].name, res.bySet[k].right ? "right" : "WRONG",
                            res.bySet[k].why.c_str());
                PrintEvents(s.Rec());
            }
            return 0;
        }
    std::fprintf(stderr, "no case %s\n", id.c_str());
    return 1;
}

// Reads a file alone into `s` to be searched at the given thresholds
// (0.001 dB; all 0: the file's own), its fixed events let go.
bool ReadToSearch(const fs::path& file, Slot& s, int splice, int refl, int end) {
    if (!ReadAlone(file, s)) return false;
    analysis::a_SearchRecallIni(s.Request());
    model::TraceRecord& r = s.Rec();
    r.FixedEvents = 0;
    if (splice || refl || end) {
        r.SpliceThreshold = splice;
        r.ReflThreshold = refl;
        r.EndThreshold = end;
    }
    return true;
}

// A file's events searched at the given thresholds.
int SearchFileAt(const fs::path& file, int splice, int refl, int end) {
    tracestore::d_ini_commem();
    Slot s(0);
    if (!ReadToSearch(file, s, splice, refl, end)) return 1;
    analysis::a_ReSearchExec(0, s.Request());
    PrintEvents(s.Rec());
    return 0;
}

// A figure of the table in dB, or "-" where it holds none.
std::string Db(std::int32_t v) {
    if (v == kNoValue) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v / 1000.0);
    return buf;
}

// A file's events searched at its own thresholds, at one of the sweep's
// sets or at three thresholds, each figure with the rule that made it.
int WhyOfFile(int argc, char** argv) {
    const fs::path file = argv[2];
    std::int32_t splice = 0, refl = 0, end = 0;
    if (argc == 4) {
        const auto& sets = sweep::ThresholdSets();
        const auto it =
            std::find_if(sets.begin(), sets.end(), [&](const auto& x) { return x.name == std::string(argv[3]); });
        if (it == sets.end()) {
            std::fprintf(stderr, "no threshold set %s; the sets:", argv[3]);
            for (const auto& x : sets) std::fprintf(stderr, " %s", x.name);
            std::fprintf(stderr, "\n");
            return 2;
        }
        splice = it->splice;
        refl = it->refl;
        end = it->end;
    } else if (argc == 6) {
        splice = std::atoi(argv[3]);
        refl = std::atoi(argv[4]);
        end = std::atoi(argv[5]);
    } else if (argc != 3) {
        std::fprintf(stderr, "usage: search_figures --why FILE [SET | SPLICE REFL END]\n");
        return 2;
    }
    tracestore::d_ini_commem();
    Slot s(0);
    if (!ReadToSearch(file, s, splice, refl, end)) return 1;
    model::TraceRecord& r = s.Rec();
    analysis::detail::SearchTrail trail;
    {
        const analysis::detail::KeepTrail keep(trail);
        if (analysis::a_ReSearchExec(0, s.Request()) != 0) {
            std::fprintf(stderr, "the search refused %s\n", file.string().c_str());
            return 1;
        }
    }
    const auto km = [&](double pos) { return tracefile::detail::PosToKm(pos - r.ZeroOffset, r.IOR); };
    analysis::detail::Trace t;
    if (!t.Open(&r, s.slot->Data16.data(), false)) return 1;
    const auto kmAt = [&](int index) { return km(t.PosAt(index)); };
    const analysis::SearchThresholds thr = analysis::ThresholdsInEffect(r, 0);
    std::printf("%s at splice %s, reflectance %s, end %s dB\n", file.filename().string().c_str(),
                Db(thr.Splice).c_str(), Db(-thr.Refl).c_str(), Db(thr.End).c_str());
    const auto rule = [](const char* x) { return x ? x : "-"; };
    for (int i = 0; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        std::printf("%2d  %.4f km  kind %d  loss %s  reflectance %s\n", i + 1, km(e.Position[0]), e.EventType,
                    Db(e.SpliceLoss).c_str(), Db(e.ReturnLoss == kNoValue ? kNoValue : -e.ReturnLoss).c_str());
        if (static_cast<std::size_t>(i) < trail.sections.size())
            std::printf("      section %s  %s\n", Db(e.SectionLoss).c_str(),
                        rule(trail.sections[static_cast<std::size_t>(i)]));
        if (static_cast<std::size_t>(i) >= trail.events.size()) continue;
        const analysis::detail::Event& x = trail.events[static_cast<std::size_t>(i)];
        const analysis::detail::EventWhy& w = x.why;
        std::printf("      found   %s\n      place   %s\n", rule(w.found), rule(w.place));
        if (w.joined) std::printf("      joined  %s\n", w.joined);
        std::printf("      listed  %s\n      loss    %s", rule(w.kept), rule(w.loss));
        if (x.left.ok) std::printf("; left %.4f-%.4f km", kmAt(x.left.a), kmAt(x.left.b));
        if (x.right.ok) std::printf("; right %.4f-%.4f km", kmAt(x.right.a), kmAt(x.right.b));
        std::printf("\n      kind    %s\n", rule(w.kind));
    }
    if (r.FiberEndPos == kNoValue) {
        std::printf("end  none\n");
    } else {
        std::printf("end  %.4f km\n", km(r.FiberEndPos));
    }
    for (const char* x : trail.end) std::printf("      %s\n", x);
    std::printf("total  %s dB\n      %s\n", Db(r.TotalLoss).c_str(), trail.total ? trail.total : "-");
    if (trail.totalZero) std::printf("      %s\n", trail.totalZero);
    std::stable_sort(trail.dropped.begin(), trail.dropped.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    for (const auto& d : trail.dropped) std::printf("left out  %.4f km  %s\n", kmAt(d.start), d.rule);
    return 0;
}

// The trace files (.sor, .dat) under a folder, sorted.
std::vector<fs::path> TraceFilesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) {
            std::string ext = it->path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
            if (ext == ".sor" || ext == ".dat") files.push_back(it->path());
        }
    std::sort(files.begin(), files.end());
    return files;
}

// Every search result of the sweep's cases and of the FOLDERs' files,
// at each threshold set.
int Dump(int argc, char** argv) {
    const auto& sets = sweep::ThresholdSets();
    auto searchAt = [&](Slot& s, const model::TraceRecord& built, std::size_t k) {
        SearchAtSet(s, built, sets[k]);
        std::printf("  [%s]\n", sets[k].name);
        PrintEvents(s.Rec());
    };
    for (const std::string& family : sweep::Families())
        for (const sweep::SynthCase& c : sweep::Cases(family)) {
            tracestore::d_ini_commem();
            Slot s(0);
            sweep::Build(c, *s.slot);
            const model::TraceRecord built = s.Rec();
            std::printf("%s\n", c.id.c_str());
            for (std::size_t k = 0; k < sets.size(); ++k) searchAt(s, built, k);
        }
    for (int i = 2; i < argc; ++i) {
        for (const fs::path& f : TraceFilesUnder(argv[i])) {
            tracestore::d_ini_commem();
            Slot s(0);
            std::printf("%s\n", f.string().c_str());
            if (!ReadAlone(f, s)) continue;
            analysis::a_SearchRecallIni(s.Request());
            s.Rec().FixedEvents = 0;
            const model::TraceRecord built = s.Rec();
            for (std::size_t k = 0; k < sets.size(); ++k) searchAt(s, built, k);
        }
    }
    return 0;
}

// The error factor of every synthetic case of the sweep and of every
// trace file under the FOLDERs, as the search reads it.
int Factors(int argc, char** argv) {
    const auto factorOf = [](Slot& s) {
        analysis::detail::Trace t;
        if (!t.Open(&s.Rec(), s.slot->Data16.data(), true)) return -1.0;
        t.LeaveOutTrailingPadding();
        return t.ErrorFactor();
    };
    for (const std::string& family : sweep::Families())
        for (const sweep::SynthCase& c : sweep::Cases(family)) {
            tracestore::d_ini_commem();
            Slot s(0);
            sweep::Build(c, *s.slot);
            std::printf("%.3f\t%s\n", factorOf(s), c.id.c_str());
        }
    for (int i = 2; i < argc; ++i) {
        for (const fs::path& f : TraceFilesUnder(argv[i])) {
            tracestore::d_ini_commem();
            Slot s(0);
            if (!ReadAlone(f, s)) continue;
            std::printf("%.3f\t%s\n", factorOf(s), f.string().c_str());
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--factors") return Factors(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "--dump") return Dump(argc, argv);
    if (argc >= 6 && std::string(argv[1]) == "--search")
        return SearchFileAt(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if (argc >= 2 && std::string(argv[1]) == "--sweep") return Sweep(argc, argv);
    if (argc >= 3 && std::string(argv[1]) == "--why") return WhyOfFile(argc, argv);
    if (argc >= 3 && std::string(argv[1]) == "--case")
        return PrintCase(argv[2], argc > 4 ? std::atoi(argv[3]) : 0, argc > 4 ? std::atoi(argv[4]) : -1,
                         argc > 5 ? std::atoi(argv[5]) : 1);
    if (argc >= 5 && std::string(argv[1]) == "--levels")
        return PrintLevels(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc > 5 ? std::atoi(argv[5]) : 1);
    bool events = false, synthetic = false;
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--events")
            events = true;
        else if (a == "--synthetic")
            synthetic = true;
        else
            folders.emplace_back(a);
    }
    if (folders.empty() && !synthetic) {
        std::fprintf(stderr, "usage: search_figures [--events] [--synthetic] FOLDER...\n");
        return 2;
    }
    const fs::path work = fs::temp_directory_path() / ("search_figures_" + std::to_string(::getpid()));
    fs::create_directories(work);

    if (synthetic) {
        for (const auto& [name, spec] : Scenarios()) {
            tracestore::d_ini_commem();
            Slot s(0);
            testsupport::BuildSyntheticTrace(spec, *s.slot);
            s.Rec().FixedEvents = 0;
            const int rc = analysis::a_ReSearchExec(0, s.Request());
            std::printf("%s: %d\n", name.c_str(), rc);
            PrintEvents(s.Rec());
        }
    }

    // Every trace file of the folders, with its name relative to its folder.
    std::vector<std::pair<fs::path, std::string>> files;
    for (const fs::path& dir : folders) {
        std::error_code error;
        if (!fs::is_directory(dir, error)) {
            std::fprintf(stderr, "not a folder, passed over: %s\n", dir.string().c_str());
            continue;
        }
        std::vector<std::pair<fs::path, std::string>> here;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            std::string ext = entry.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (ext == ".sor" || ext == ".dat")
                here.emplace_back(entry.path(), fs::relative(entry.path(), dir).string());
        }
        std::sort(here.begin(), here.end());
        files.insert(files.end(), here.begin(), here.end());
    }

    int stored = 0, found = 0, ends = 0, endsOk = 0, failed = 0;
    std::vector<double> lossErrors, totalErrors, alikeTotalErrors;
    std::map<std::string, PairFiles> pairs;
    for (const auto& [file, name] : files) {
        tracestore::d_ini_commem();
        Slot s(0);
        model::TraceRecord storedRec{};
        FileFigures f;
        f.name = name;
        if (events) std::printf("%s\n", file.string().c_str());
        if (!Measure(file, work, s, storedRec, f, events)) {
            std::printf("%-60s could not be read and searched\n", f.name.c_str());
            ++failed;
            continue;
        }
        stored += f.stored;
        found += f.found;
        lossErrors.insert(lossErrors.end(), f.lossErrors.begin(), f.lossErrors.end());
        std::printf("%-72s events %2d/%2d loss err mean %.3f max %.3f", f.name.c_str(), f.found, f.stored,
                    Mean(f.lossErrors), Max(f.lossErrors));
        if (f.hasTotal) {
            totalErrors.push_back(std::fabs(f.total - f.storedTotal));
            if (f.endsAlike) alikeTotalErrors.push_back(totalErrors.back());
            std::printf("  total %.3f (file %.3f, %+.3f%s)", f.total, f.storedTotal, f.total - f.storedTotal,
                        f.endsAlike ? "" : ", one table without an end");
        }
        if (f.hasEnd) {
            ++ends;
            endsOk += f.endOk ? 1 : 0;
            if (f.endError > 1e8)
                std::printf("  end NONE");
            else
                std::printf("  end %s%+.0f m", f.endOk ? "ok " : "OFF ", f.endError * 1e-4 * 299.792458 / 2.0 / 1.468);
        }
        if (!f.missed.empty()) std::printf("  missed%s", f.missed.c_str());
        if (!f.extra.empty()) std::printf("  extra%s", f.extra.c_str());
        std::printf("\n");
        bool fromA = false;
        const std::string key = PairKey(file.filename().string(), fromA);
        if (!key.empty()) (fromA ? pairs[key].a : pairs[key].b) = file;
    }

    std::vector<double> pairErrors;
    for (const auto& [key, p] : pairs) {
        if (p.a.empty() || p.b.empty()) continue;
        double storedMean = 0;
        if (events) std::printf("pair %s\n", key.c_str());
        const double total = BothEndsTotal(p, work, storedMean, events);
        if (std::isnan(total)) {
            std::printf("pair %-20s not combined\n", key.c_str());
            pairErrors.push_back(1e9);
            continue;
        }
        pairErrors.push_back(std::fabs(total - storedMean));
        std::printf("pair %-20s total %.3f, stored mean %.3f (%+.3f)\n", key.c_str(), total, storedMean,
                    total - storedMean);
    }
    fs::remove_all(work);

    std::printf("\nfiles %zu (not read %d)\n", files.size(), failed);
    std::printf("stored events found        %d of %d = %.3f\n", found, stored, stored ? double(found) / stored : 0.0);
    std::printf("loss error of matched      mean %.4f dB, max %.3f dB, over 0.1 dB: %ld of %zu\n", Mean(lossErrors),
                Max(lossErrors), std::count_if(lossErrors.begin(), lossErrors.end(), [](double x) { return x > 0.1; }),
                lossErrors.size());
    std::printf("total against stored total mean %.4f dB, max %.3f dB (%zu files)\n", Mean(totalErrors),
                Max(totalErrors), totalErrors.size());
    std::printf("  where both tables end alike mean %.4f dB, max %.3f dB (%zu files)\n", Mean(alikeTotalErrors),
                Max(alikeTotalErrors), alikeTotalErrors.size());
    std::printf("fibre end within tolerance %d of %d\n", endsOk, ends);
    std::printf("both-ends totals           mean %.4f dB, max %.3f dB, within 0.05 dB: %ld of %zu pairs\n",
                Mean(pairErrors), Max(pairErrors),
                std::count_if(pairErrors.begin(), pairErrors.end(), [](double x) { return x <= 0.05; }),
                pairErrors.size());
    return 0;
}
