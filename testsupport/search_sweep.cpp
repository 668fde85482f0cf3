/*
 * Runs the event search over generated and real traces, once per threshold set, and has a judge
 * call each result right or wrong. Generated cases come from a family name through Cases and go to
 * RunSynth; real files are read by ReadTraceFile and go through RunReal. Both reset the shared
 * trace store, register one slot at index 0 and restore its record before each search, so two runs
 * must not overlap in a process. Verdicts are kept in threshold set order, and the baseline and
 * the figures match them by that position. Case ids are the baseline's keys, so a changed id loses
 * its history.
 */
#include "testsupport/search_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "libs/analysis/analysis.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/trace_access.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "model/workspace.h"
#include "testsupport/judge/judge_real.h"
#include "testsupport/judge/judge_synth.h"
#include "testsupport/sample_files.h"

namespace fs = std::filesystem;
using model::kNoValue;
using testsupport::KmToPosition;
using testsupport::SynthEvent;
using testsupport::SynthSpec;

namespace sweep {

// The numbers are thousandths of the units in the name: "0.2/55/3" is 200, 55000 and 3000 for
// splice, reflection and end, the reflection without its minus sign. A set's position is its
// letter's position in a baseline line, so inserting or reordering sets makes older baselines
// compare the wrong sets; a new set belongs at the end.
const std::vector<ThresholdSet>& ThresholdSets() {
    // The trace's own, the search's defaults, three a user may type, and
    // the extremes the measurement settings accept (most and least
    // sensitive).
    static const std::vector<ThresholdSet> sets = {{"own", 0, 0, 0, false},
                                                   {"0.2/55/3", 200, 55000, 3000, true},
                                                   {"0.5/40/3", 500, 40000, 3000, true},
                                                   {"1.0/45/3", 1000, 45000, 3000, true},
                                                   {"2.0/30/3", 2000, 30000, 3000, true},
                                                   {"0.01/60/1", 10, 60000, 1000, false},
                                                   {"9/20/99", 9000, 20000, 99000, false}};
    return sets;
}

namespace {

// Length of fibre a pulse covers on a trace, in km: light's path in the glass during the pulse,
// halved because the light goes out and comes back. With an index of 1.4677, 1000 ns gives about
// 0.102 km and 10 ns about 1 m.
double PulseKmOf(int pulseNs, double ior) { return pulseNs * 1e-9 * 299792458.0 / ior / 2.0 * 1e-3; }

// Short text of a number for ids and classes: %g drops trailing zeros, so 120.0 reads "120" and
// 0.03 stays "0.03". It keeps six significant digits, so values that differ only beyond that would
// give two cases the same id.
std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// These words go into case ids and classes, so changing one cuts its cases off from their baseline
// entries.
const char* PanelName(Panel p) {
    switch (p) {
    case Panel::None: return "nopanel";
    case Panel::Weak: return "weak";
    case Panel::Clipped: return "clipped";
    case Panel::Saturated: return "saturated";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Names an end by its reflection with the sign dropped: -14 dB with recovery is "r14rec", -45 dB
// without is "r45". Zero means no reflection and reads "nr", whatever the recovery flag says.
std::string EndName(double refl, bool recovery) {
    if (refl == 0.0) return "nr";
    return "r" + Num(-refl) + (recovery ? "rec" : "");
}

// Sets a threshold set on the record (the own set leaves it as it is).
void Apply(model::TraceRecord& r, const ThresholdSet& t) {
    // All three at zero marks the "own" set; writing the zeros would wipe out the thresholds the
    // trace came with.
    if (t.splice == 0 && t.refl == 0 && t.end == 0) return;
    r.SpliceThreshold = t.splice;
    r.ReflThreshold = t.refl;
    r.EndThreshold = t.end;
}

// Marks the verdict wrong and appends the reason, so that several reasons read as one line joined
// by "; ".
void Add(Verdict& v, const std::string& why) {
    v.right = false;
    v.why += (v.why.empty() ? "" : "; ") + why;
}

// Owns the one trace slot a run works on and gives the trace store its raw addresses. The member's
// initializer runs before the constructor's body, so Register finds the slot allocated. It must
// stay alive for as long as searches use index 0.
struct Slot {
    Slot() { Register(); }
    void Register() { tracestore::d_SetAddr5183(0, &slot->Rec, slot->Data16.data(), slot->Data32.data()); }
    analysis::SearchRequest Request() const { return {1, 0}; }
    std::unique_ptr<model::TraceSlot> slot = std::make_unique<model::TraceSlot>();
};

}  // namespace

// Builds the trace once and searches it at each threshold set. The truth comes from the case
// itself, not from the built trace, and `alter` may change the found record between the search and
// the judging.
CaseResult RunSynth(const SynthCase& c, const Alter& alter) {
    CaseResult out{c.id, c.cls, {}, {}};
    // The store is reset before the slot registers itself; the other way round the reset would
    // come after the registration the searches depend on.
    tracestore::d_ini_commem();
    Slot s;
    Build(c, *s.slot);
    const judge::SynthTruth truth(c);
    // The record as built, before any search has written to it. Only the record is put back for
    // each set; the points are built once and shared by all of them.
    const auto built = std::make_unique<model::TraceRecord>(s.slot->Rec);
    for (const ThresholdSet& t : ThresholdSets()) {
        s.slot->Rec = *built;
        Apply(s.slot->Rec, t);
        if (analysis::a_ReSearchExec(0, s.Request()) != analysis::kOk) {
            Verdict v;
            Add(v, "search failed");
            out.bySet.push_back(v);
            // A failed search still adds a verdict, so that bySet keeps one entry per set and
            // later verdicts stay at their set's position.
            continue;
        }
        if (alter) alter(s.slot->Rec);
        out.bySet.push_back(judge::JudgeSynth(truth, s.slot->Rec, t));
    }
    return out;
}

// ---- The cases ----

namespace {
// Refractive index behind the pulse lengths that place events and size fibres here. Changing it
// moves them while the ids stay the same, so an old baseline would then be compared with different
// traces.
constexpr double kIor = 1.4677;
}  // namespace

namespace {

// Adds a case to `out`; the caller sets what else it has.
SynthCase& Make(std::vector<SynthCase>& out, std::string id, std::string cls, Panel panel, double km, int pulseNs,
                double endReflDb, double marginDb, unsigned seed) {
    // The returned reference points into `out`, and the next Make may move the vector's elements.
    // Callers finish with one case before they make another.
    SynthCase& c = out.emplace_back(FibreCase(panel, km, pulseNs, endReflDb, marginDb, seed));
    c.id = std::move(id);
    c.cls = std::move(cls);
    return c;
}

// Fibre ends of every kind behind each front panel, 30 m to 120 km at 3 ns
// to 20 us, over a deep and a shallow floor.
std::vector<SynthCase> Ends(Panel panel) {
    struct Fibre {
        double km;
        int pulseNs;
    };
    std::vector<SynthCase> out;
    const Fibre fibres[] = {{0.03, 3},   {0.062, 10},  {0.2, 30},      {1.0, 10},    {2.0, 100},
                            {10.0, 300}, {40.0, 1000}, {120.0, 10000}, {80.0, 20000}};
    struct End {
        double refl;
        bool recovery;
    };
    const End ends[] = {{0.0, false}, {-45.0, false}, {-14.0, false}, {-14.0, true}};
    // Counts cases across all loops, so the seeds run 1, 2, 3, 1 and so on. Adding a fibre or an
    // end in the middle shifts the seed of the cases after it, though their ids stay the same.
    unsigned n = 0;
    for (const Fibre& f : fibres)
        for (const End& e : ends)
            for (double margin : {8.0, 20.0}) {
                // The end's name goes into the class as well, so each panel gets one figures row
                // per kind of end: nr, r45, r14 and r14rec.
                const std::string end = EndName(e.refl, e.recovery);
                Make(out,
                     std::string("ends/") + PanelName(panel) + "/" + Num(f.km) + "km/" + Num(f.pulseNs) + "ns/" + end +
                         "/m" + Num(margin),
                     std::string("ends ") + PanelName(panel) + " " + end, panel, f.km, f.pulseNs, e.refl, margin,
                     1 + n++ % 3)
                    .endRecovery = e.recovery;
            }
    return out;
}

// An angled launch (no front reflection) and a non-reflective end, over
// three floors.
std::vector<SynthCase> Angled() {
    // The class holds only the margin, so all lengths, pulses and seeds of one floor are counted
    // in one row: 5 x 3 x 2 = 30 cases each.
    std::vector<SynthCase> out;
    for (double km : {0.1, 0.5, 2.0, 5.0, 20.0})
        for (int pulse : {10, 100, 1000})
            for (double margin : {6.0, 12.0, 20.0})
                for (unsigned seed : {1u, 2u}) {
                    Make(out, "angled/" + Num(km) + "km/" + Num(pulse) + "ns/m" + Num(margin) + "/s" + Num(seed),
                         "angled nr m" + Num(margin), Panel::None, km, pulse, 0.0, margin, seed);
                }
    return out;
}

// One event 1.2 to 10 pulses behind the front panel's reflection.
std::vector<SynthCase> BehindPanel() {
    struct Kind {
        const char* name;
        double loss, refl;
    };
    const Kind kinds[] = {{"s0.5", 0.5, 0.0}, {"s0.1", 0.1, 0.0}, {"r45", 0.3, -45.0}};
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::Weak, Panel::Clipped})
        for (int pulse : {100, 1000})
            for (double at : {1.2, 1.4, 1.5, 1.7, 2.0, 3.0, 5.0, 10.0})
                for (const Kind& k : kinds)
                    for (unsigned seed : {1u, 2u}) {
                        // Groups the distances into four classes for the figures: 1.2 alone, 1.4
                        // and 1.5, 1.7 to 3, and 5 and 10. The limits 1.3 and 1.6 fall between the
                        // listed distances, so rounding cannot move a case to another class.
                        const char* bucket = at < 1.3 ? "1.2" : at < 1.6 ? "1.4-1.5" : at <= 3.0 ? "1.7-3" : "5-10";
                        // The event's distance is given in pulses and turned into km: 1.2 pulses
                        // at 100 ns is about 12 m, 10 pulses at 1000 ns about 1 km. Both lie well
                        // inside the fibre of 10 or 40 km.
                        Make(out,
                             std::string("behind/") + PanelName(panel) + "/" + Num(pulse) + "ns/" + k.name + "@" +
                                 Num(at) + "/s" + Num(seed),
                             std::string("behind ") + PanelName(panel) + " " + k.name + " @" + bucket, panel,
                             pulse >= 1000 ? 40.0 : 10.0, pulse, -14.0, 15.0, seed)
                            .events = {{at * PulseKmOf(pulse, kIor), k.loss, k.refl}};
                    }
    return out;
}

// Splices, gainers and reflections mid-fibre, well apart.
std::vector<SynthCase> Links() {
    struct Kind {
        const char* name;
        std::vector<SynthEvent> events;  // km filled in
    };
    const Kind kinds[] = {
        {"splices", {{0, 0.05, 0}, {0, 0.1, 0}, {0, 0.2, 0}, {0, 0.5, 0}, {0, 1.0, 0}}},
        {"gainers", {{0, -0.15, 0}, {0, 0.3, 0}, {0, -0.4, 0}, {0, 0.15, 0}}},
        {"reflections", {{0, 0.3, -45.0}, {0, 0.5, -30.0}, {0, 0.1, -55.0}, {0, 0.8, -40.0}}},
    };
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::None, Panel::Weak, Panel::Clipped, Panel::Saturated})
        for (int pulse : {10, 100, 1000})
            for (double margin : {8.0, 20.0})
                for (unsigned seed : {1u, 2u})
                    for (const Kind& k : kinds) {
                        // Spacing between neighbours: 25 pulses, but 300 m at least. At 1000 ns it
                        // is about 2.55 km; at 100 ns 25 pulses are only 255 m, so the 300 m hold.
                        const double gap = std::max(0.3, 25.0 * PulseKmOf(pulse, kIor));
                        SynthCase& c =
                            Make(out,
                                 std::string("links/") + PanelName(panel) + "/" + Num(pulse) + "ns/" + k.name + "/m" +
                                     Num(margin) + "/s" + Num(seed),
                                 std::string("links ") + PanelName(panel) + " " + k.name, panel,
                                 gap * (static_cast<double>(k.events.size()) + 1.0), pulse, -45.0, margin, seed);
                        c.events = k.events;
                        // Event i sits at i + 1 gaps. As the fibre is one gap longer than the
                        // number of events, the first event is a gap from the front and the last a
                        // gap from the end: five splices at 1000 ns lie on about 15.3 km.
                        for (std::size_t i = 0; i < c.events.size(); ++i) c.events[i].km = gap * (i + 1.0);
                    }
    return out;
}

// Two events half a pulse to five pulses apart.
std::vector<SynthCase> Pairs() {
    struct Kind {
        const char* name;
        SynthEvent a, b;
    };
    const Kind kinds[] = {{"ss", {0, 0.3, 0}, {0, 0.3, 0}},
                          {"rr", {0, 0.2, -45.0}, {0, 0.2, -45.0}},
                          {"rs", {0, 0.3, -40.0}, {0, 0.3, 0}}};
    std::vector<SynthCase> out;
    for (int pulse : {30, 100, 1000})
        for (double sep : {0.5, 1.0, 1.5, 2.0, 3.0, 5.0})
            for (const Kind& k : kinds)
                for (unsigned seed : {1u, 2u}) {
                    const double pulseKm = PulseKmOf(pulse, kIor);
                    // A hundred pulses, 2 km at least, so that the pair halfway along is far from
                    // both front and end. At 1000 ns the fibre is about 10.2 km and a pair half a
                    // pulse apart is 51 m apart.
                    const double km = std::max(2.0, 100.0 * pulseKm);
                    // Separations of 0.5 and 1 pulse, 1.5 and 2, and 3 and 5 are counted in
                    // separate rows, one set of rows for each kind of pair.
                    const char* bucket = sep < 1.5 ? "<1.5" : sep <= 2.0 ? "1.5-2" : "3-5";
                    SynthCase& c =
                        Make(out, "pairs/" + Num(pulse) + "ns/" + k.name + "/" + Num(sep) + "p/s" + Num(seed),
                             std::string("pairs ") + k.name + " " + bucket + " pulses", Panel::Weak, km, pulse, -45.0,
                             15.0, seed);
                    // The kinds leave their positions at zero, so both events must be given one
                    // here, in order of distance.
                    c.events = {k.a, k.b};
                    c.events[0].km = 0.5 * km;
                    c.events[1].km = 0.5 * km + sep * pulseKm;
                }
    return out;
}

// Ghosts: in the fibre (of a strong connector a third of the way along,
// at two thirds), and past the end (of a strong end, at twice its length).
std::vector<SynthCase> Ghosts() {
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::Weak, Panel::Clipped})
        for (int pulse : {30, 100, 1000})
            for (bool past : {false, true})
                for (unsigned seed : {1u, 2u}) {
                    // Sixty pulses, 3 km at least: about 6.1 km at 1000 ns, 3 km at 30 and 100 ns.
                    const double km = std::max(3.0, 60.0 * PulseKmOf(pulse, kIor));
                    SynthCase& c = Make(out,
                                        std::string("ghosts/") + PanelName(panel) + "/" + Num(pulse) + "ns/" +
                                            (past ? "past" : "in") + "/s" + Num(seed),
                                        std::string("ghosts ") + (past ? "past the end" : "in the fibre"), panel, km,
                                        pulse, -14.0, 15.0, seed);
                    if (past) {
                        // Light that makes the trip to the end twice shows at twice the distance:
                        // 6 km for a 3 km fibre. No event is added, since the -14 dB end itself is
                        // the source.
                        c.ghostKm = {2.0 * km};
                    } else {
                        // The same doubling inside the fibre: on 3 km the connector is at 1 km and
                        // its ghost at 2 km. The two positions must keep the ratio of two, or the
                        // ghost would have no source.
                        c.events = {{km / 3.0, 0.3, -20.0}};
                        c.ghostKm = {2.0 * km / 3.0};
                    }
                }
    return out;
}

// No fibre behind the front panel.
std::vector<SynthCase> NoFibre() {
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::Weak, Panel::Clipped, Panel::Saturated})
        for (int pulse : {10, 50, 100, 1000})
            for (unsigned seed : {1u, 2u, 3u}) {
                // A length of zero stands for the missing fibre, and the end is given no
                // reflection either, so the front panel is all there is to see.
                Make(out, std::string("nofibre/") + PanelName(panel) + "/" + Num(pulse) + "ns/s" + Num(seed),
                     std::string("no fibre ") + PanelName(panel), panel, 0.0, pulse, 0.0, 15.0, seed);
            }
    return out;
}

// Long spans whose front panel, splices and end all lie under the
// search's default thresholds: a panel of -56 dB, small splices and
// gainers every 10 km, and a weak or no reflection at the end.
std::vector<SynthCase> Spans() {
    std::vector<SynthCase> out;
    for (double km : {60.0, 110.0})
        for (int pulse : {1000, 3000, 10000})
            for (double refl : {0.0, -56.0})
                for (double margin : {8.0, 15.0}) {
                    // The seed comes from the number of cases so far. It is worked out before Make
                    // adds this one, so the first case has seed 1.
                    SynthCase& c = Make(
                        out,
                        "spans/" + Num(km) + "km/" + Num(pulse) + "ns/" + EndName(refl, false) + "/m" + Num(margin),
                        "spans quiet " + EndName(refl, false), Panel::Weak, km, pulse, refl, margin,
                        1 + static_cast<unsigned>(out.size() % 3));
                    c.weakPanelDb = -56.0;
                    // Events stop 5 km short of the end: a 60 km span has them at 10 to 50 km.
                    // Multiples of 20 are gainers of 0.04 dB, the others splices of 0.12 dB, all
                    // below the 0.2 dB of the search's defaults.
                    for (double at = 10.0; at < km - 5.0; at += 10.0)
                        c.events.push_back({at, static_cast<int>(at) % 20 == 0 ? -0.04 : 0.12, 0.0});
                }
    return out;
}

// A fibre of 30 to 150 m at 50 to 160 ns behind a saturated front panel,
// its backscatter a dozen dB over a floor of coarse counts, its end's
// reflection weak, with and without the receiver's long recovery after it.
std::vector<SynthCase> ShortSaturated() {
    std::vector<SynthCase> out;
    for (double m : {30.0, 62.0, 100.0, 150.0})
        for (int pulse : {50, 80, 160})
            for (double refl : {-45.0, -54.0})
                for (bool rec : {false, true})
                    for (unsigned seed : {1u, 2u}) {
                        // Lengths are listed in metres and passed on in km. These fibres are only
                        // a few pulses long: 30 m at 160 ns, a pulse of about 16 m, is less than
                        // two.
                        SynthCase& c = Make(
                            out,
                            "shortsat/" + Num(m) + "m/" + Num(pulse) + "ns/" + EndName(refl, rec) + "/s" + Num(seed),
                            std::string("short saturated ") + (rec ? "end recovery" : "no recovery"), Panel::Saturated,
                            m * 1e-3, pulse, refl, 12.0, seed);
                        c.endRecovery = rec;
                        c.attenDbPerKm = 0.35;
                        c.quantised = true;
                    }
    return out;
}

// A non-reflective break of 3.5 to 5.5 dB mid-fibre, the fibre going on
// behind it, and a 0.3 dB splice further on (at 3 ns to 10 us).
std::vector<SynthCase> Breaks() {
    std::vector<SynthCase> out;
    for (int pulse : {3, 30, 300, 1000, 3000, 10000})
        for (double loss : {3.5, 4.5, 5.5})
            for (unsigned seed : {1u, 2u}) {
                const double pulseKm = PulseKmOf(pulse, kIor);
                const double km = std::max(2.0, 60.0 * pulseKm);
                SynthCase& c = Make(out, "breaks/" + Num(pulse) + "ns/" + Num(loss) + "dB/s" + Num(seed),
                                    "break and splice behind", Panel::Weak, km, pulse, 0.0, 15.0, seed);
                // On 2 km the break is at 0.8 km and the splice at 1.2 km. At 10000 ns the fibre
                // is about 61 km and they lie at about 24.5 and 36.8 km, so the splice is 12
                // pulses or more behind the break.
                c.events = {{0.4 * km, loss, 0.0}, {0.4 * km + std::max(0.2 * km, 10.0 * pulseKm), 0.3, 0.0}};
            }
    return out;
}

// A PON: a feeder, a -50 dB connector, a 1x8 (10 dB) or 1x32 (16.5 dB)
// splitter, a drop and a reflective end.
std::vector<SynthCase> Pons() {
    std::vector<SynthCase> out;
    for (int pulse : {10, 100, 300, 1000})
        for (double split : {10.0, 16.5})
            for (double feeder : {3.0, 15.0})
                for (unsigned seed : {1u, 2u}) {
                    // Ten pulses of drop, 300 m at least, keep the end apart from the splitter: at
                    // 1000 ns the drop is about 1 km.
                    const double drop = std::max(0.3, 10.0 * PulseKmOf(pulse, kIor));
                    SynthCase& c = Make(out,
                                        "pon/" + Num(pulse) + "ns/1x" + (split < 12 ? "8" : "32") + "/f" + Num(feeder) +
                                            "/s" + Num(seed),
                                        std::string("pon 1x") + (split < 12 ? "8" : "32"), Panel::Weak, feeder + drop,
                                        pulse, -45.0, 12.0, seed);
                    c.attenDbPerKm = 0.35;
                    // The splitter sits exactly where the feeder ends and the connector halfway
                    // along it. The limit of 12 in the names only tells the two losses apart, so a
                    // third splitter needs a name of its own.
                    c.events = {{0.5 * feeder, 0.3, -50.0}, {feeder, split, 0.0}};
                }
    return out;
}

// A -14 dB reflection mid-fibre that holds the receiver at its top, its
// recovery (8 dB in 20 m, then easing to 15 to 40 dB/km), and a 0.3 dB splice 2 km
// behind.
std::vector<SynthCase> SaturatingReflections() {
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::None, Panel::Weak})
        for (int pulse : {30, 100, 300, 1000})
            for (double rate : {15.0, 40.0})
                for (unsigned seed : {1u, 2u}) {
                    SynthCase& c = Make(out,
                                        std::string("satrefl/") + PanelName(panel) + "/" + Num(pulse) + "ns/" +
                                            Num(rate) + "dBkm/s" + Num(seed),
                                        "saturating reflection mid-fibre", panel, 8.0, pulse, -45.0, 15.0, seed);
                    c.clipsTop = true;
                    c.events = {{3.0, 0.5, -14.0}, {5.0, 0.3, 0.0}};
                    // Must be the position of the -14 dB reflection above, since the recovery is
                    // the trail of that event. The splice at 5 km then lies on the fibre behind
                    // it.
                    c.recoveryAfterKm = {3.0};
                    c.recoveryDbPerKm = rate;
                }
    return out;
}

// Spans of 100 to 150 km at 3 to 10 us whose end lies in the noise.
std::vector<SynthCase> NoisySpans() {
    std::vector<SynthCase> out;
    for (double km : {100.0, 125.0, 150.0})
        for (int pulse : {3000, 10000})
            for (double margin : {-2.0, 2.0})
                for (unsigned seed : {1u, 2u}) {
                    SynthCase& c = Make(
                        out, "noisyspans/" + Num(km) + "km/" + Num(pulse) + "ns/m" + Num(margin) + "/s" + Num(seed),
                        "span ending in the noise", Panel::Weak, km, pulse, 0.0, margin, seed);
                    c.weakPanelDb = -50.0;
                    // Splices of 0.1 dB every 20 km, stopping 10 km before the end: 20 to 80 km on
                    // a 100 km span. On 150 km the last is at 120, as 140 is not below 140.
                    for (double at = 20.0; at < km - 10.0; at += 20.0) c.events.push_back({at, 0.1, 0.0});
                }
    return out;
}

// Ghosts at twice a strong connector's distance: at 1.5 times the length
// past a non-reflective end, or inside the fibre three pulses before a
// -60 dB end.
std::vector<SynthCase> MultipleGhosts() {
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::Weak, Panel::Clipped})
        for (int pulse : {30, 100, 1000})
            for (bool past : {true, false})
                for (unsigned seed : {1u, 2u, 3u}) {
                    const double pulseKm = PulseKmOf(pulse, kIor);
                    const double km = std::max(3.0, 40.0 * pulseKm);
                    SynthCase& c = Make(out,
                                        std::string("ghostmult/") + PanelName(panel) + "/" + Num(pulse) + "ns/" +
                                            (past ? "past" : "in") + "/s" + Num(seed),
                                        std::string("ghost ") + (past ? "1.5x past a nr end" : "before a -60 dB end"),
                                        panel, km, pulse, past ? 0.0 : -60.0, 15.0, seed);
                    // Chooses where the ghost goes; its connector is then put at half that
                    // distance. At 1000 ns the fibre is about 4.09 km: past the end the ghost is
                    // at 6.13 km and the connector at 3.06, inside they are at about 3.78 and 1.89
                    // km.
                    const double ghost = past ? 1.5 * km : km - 3.0 * pulseKm;
                    c.events = {{0.5 * ghost, 0.3, -20.0}};
                    c.ghostKm = {ghost};
                }
    return out;
}

// An angled launch whose first pulse's points rise from below the fibre,
// and a non-reflective end.
std::vector<SynthCase> RisingLaunch() {
    std::vector<SynthCase> out;
    for (double km : {0.5, 1.0, 2.0, 5.0, 20.0})
        for (int pulse : {10, 100, 1000})
            for (double margin : {8.0, 20.0})
                for (unsigned seed : {1u, 2u}) {
                    // No reflection at either end of the fibre: the panel is None and the end's
                    // reflection zero, so what sets these cases apart from the angled family is
                    // the rise at the launch.
                    Make(out, "rising/" + Num(km) + "km/" + Num(pulse) + "ns/m" + Num(margin) + "/s" + Num(seed),
                         "angled launch rising", Panel::None, km, pulse, 0.0, margin, seed)
                        .launchRise = true;
                }
    return out;
}

// A fibre whose attenuation changes half way without a step (0.19 to
// 0.35 dB/km at 1550 nm, 0.22 to 0.5 at 1625 nm), a 0.4 dB connector
// before or after the change.
std::vector<SynthCase> SlopeChanges() {
    std::vector<SynthCase> out;
    for (int wavelength : {1550, 1625})
        for (int pulse : {3, 30, 300, 1000, 3000, 10000})
            for (double conn : {0.3, 0.75})
                for (unsigned seed : {1u, 2u}) {
                    const double km = std::max(2.0, 40.0 * PulseKmOf(pulse, kIor));
                    SynthCase& c = Make(
                        out,
                        "slopechange/" + Num(wavelength) + "nm/" + Num(pulse) + "ns/c" + Num(conn) + "/s" + Num(seed),
                        "slope change " + Num(wavelength) + " nm", Panel::Weak, km, pulse, -45.0, 15.0, seed);
                    c.wavelength = wavelength;
                    c.attenDbPerKm = wavelength == 1550 ? 0.19 : 0.22;
                    // The change lies at 0.55 of the length and the connector at 0.3 or 0.75. With
                    // 40 pulses of fibre or more they are at least 8 pulses apart, so the step of
                    // one does not cover the bend of the other. On 2 km: 1.1 km against 0.6 or 1.5
                    // km.
                    c.attenChanges = {{0.55 * km, wavelength == 1550 ? 0.35 : 0.5}};
                    c.events = {{conn * km, 0.4, -45.0}};
                }
    return out;
}

// Multimode fibre at 1300 nm (1.3 and 1.5 dB/km, a backscatter 8 dB over
// single-mode's): 4 km with a 0.3 dB splice and a 0.5 dB connector.
std::vector<SynthCase> Multimode() {
    std::vector<SynthCase> out;
    for (int pulse : {3, 10, 30, 100, 300, 1000})
        for (double atten : {1.3, 1.5})
            for (unsigned seed : {1u, 2u}) {
                // The 4 km are not stretched with the pulse, so the events at 1.5 and 2.8 km come
                // closer in pulses as it widens: at 1000 ns they are about 12.7 pulses apart.
                SynthCase& c = Make(out, "multimode/" + Num(pulse) + "ns/" + Num(atten) + "dBkm/s" + Num(seed),
                                    "multimode 1300 nm", Panel::Weak, 4.0, pulse, -45.0, 12.0, seed);
                c.wavelength = 1300;
                c.multimode = true;
                c.backscatterCoefDb = -72.0;
                c.attenDbPerKm = atten;
                c.events = {{1.5, 0.3, 0.0}, {2.8, 0.5, -40.0}};
            }
    return out;
}

// A first fibre steeper than the rest: 2 km at 0.40 dB/km, then 6 km at
// 0.20 (stretched to 40 pulses at the longest pulses).
std::vector<SynthCase> SteepFirst() {
    std::vector<SynthCase> out;
    for (int pulse : {3, 30, 100, 300, 1000, 3000, 10000})
        for (double margin : {8.0, 20.0})
            for (unsigned seed : {1u, 2u}) {
                // Keeps 2 + 6 km until 40 pulses are longer than 8 km. At 1000 ns 40 pulses are
                // 4.1 km and the scale stays 1; at 10000 ns it is about 5.1, which gives 40.9 km
                // with the change at 10.2 km.
                const double scale = std::max(1.0, 40.0 * PulseKmOf(pulse, kIor) / 8.0);
                SynthCase& c = Make(out, "steepfirst/" + Num(pulse) + "ns/m" + Num(margin) + "/s" + Num(seed),
                                    "steeper first fibre", Panel::Weak, 8.0 * scale, pulse, -45.0, margin, seed);
                c.attenDbPerKm = 0.40;
                c.attenChanges = {{2.0 * scale, 0.20}};
            }
    return out;
}

// Shapes a flat top does not tell from a clipped one: reflections under
// the receiver's ceiling sampled so coarsely that their tops hold for
// every point of the pulse (a -20 dB connector, a -36.8 dB reflection),
// one-sample spikes of the receiver's electronics on plain fibre, and a
// 1 km fibre at 1 us ending in an open (-14 dB) end.
std::vector<SynthCase> FlatTops() {
    std::vector<SynthCase> out;
    // A reflection of `reflDb` and `lossDb` halfway along fibre `pulses`
    // pulses long (`leastKm` at least), its top sampled `per` points a pulse.
    const auto flatTop = [&](const std::string& name, const char* cls, std::initializer_list<int> pulses,
                             double leastKm, double kmPerPulse, double lossDb, double reflDb) {
        for (int pulse : pulses)
            for (double per : {2.5, 3.5})
                for (unsigned seed : {1u, 2u}) {
                    const double pulseKm = PulseKmOf(pulse, kIor);
                    SynthCase& c =
                        Make(out, "flattop/" + name + "/" + Num(pulse) + "ns/p" + Num(per) + "/s" + Num(seed), cls,
                             Panel::Weak, std::max(leastKm, kmPerPulse * pulseKm), pulse, -45.0, 15.0, seed);
                    // Point spacing that puts only 2.5 or 3.5 points on a pulse: at 1000 ns about
                    // 41 or 29 m. With so few points a reflection's top looks flat without having
                    // reached the receiver's ceiling.
                    c.pointKm = pulseKm / per;
                    c.events = {{0.5 * c.fibreKm, lossDb, reflDb}};
                }
    };
    flatTop("r20", "flat top -20 dB connector", {300, 1000, 3000}, 6.0, 20.0, 0.3, -20.0);
    flatTop("r36.8", "flat top -36.8 dB reflection", {10, 30, 100}, 1.0, 60.0, 0.2, -36.8);
    for (int pulse : {30, 100, 1000, 10000})
        for (double spike : {3.0, 10.0})
            for (unsigned seed : {1u, 2u}) {
                SynthCase& c = Make(out, "flattop/spikes/" + Num(pulse) + "ns/" + Num(spike) + "dB/s" + Num(seed),
                                    "one-sample spikes", Panel::Weak, std::max(2.0, 60.0 * PulseKmOf(pulse, kIor)),
                                    pulse, -45.0, 15.0, seed);
                c.spikeDb = spike;
                // Fixed fractions of the length, away from the front, the end and each other. No
                // events are added, so anything found at a spike is a false event.
                c.spikeKm = {0.23 * c.fibreKm, 0.51 * c.fibreKm, 0.77 * c.fibreKm};
            }
    for (double per : {0.0, 2.5, 3.5})
        for (unsigned seed : {1u, 2u, 3u}) {
            SynthCase& c = Make(out, "flattop/openend/1000ns/p" + Num(per) + "/s" + Num(seed), "1 km open end at 1 us",
                                Panel::Weak, 1.0, 1000, -14.0, 15.0, seed);
            // Zero is listed beside the two coarse samplings and is passed on as it is; the test
            // keeps it from being a divisor.
            c.pointKm = per > 0 ? PulseKmOf(1000, kIor) / per : 0.0;
        }
    return out;
}

// A non-reflective end one to three pulses behind a -25 dB connector of
// 0.4 dB.
std::vector<SynthCase> EndBehindConnector() {
    std::vector<SynthCase> out;
    for (int pulse : {3, 30, 300, 1000, 3000, 10000})
        for (double gap : {1.0, 1.5, 2.0, 3.0})
            for (unsigned seed : {1u, 2u}) {
                const double pulseKm = PulseKmOf(pulse, kIor);
                const double km = std::max(2.0, 40.0 * pulseKm);
                const char* bucket = gap < 1.6 ? "1-1.5" : "2-3";
                SynthCase& c = Make(out, "endbehind/" + Num(pulse) + "ns/" + Num(gap) + "p/s" + Num(seed),
                                    std::string("nr end ") + bucket + " pulses behind a connector", Panel::Weak, km,
                                    pulse, 0.0, 15.0, seed);
                // Measured back from the end: at 1000 ns, 1.5 pulses put the connector at about
                // 3.93 km on a 4.09 km fibre. The loss and reflection of the connector are thus
                // still fading when the fibre stops.
                c.events = {{km - gap * pulseKm, 0.4, -25.0}};
            }
    return out;
}

// A launch cord: a 0.35 dB, -45 dB connector two to four pulses behind
// the front panel (300 m at 1 us is 2.9 pulses).
std::vector<SynthCase> LaunchCords() {
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::Weak, Panel::Clipped})
        for (int pulse : {30, 100, 300, 1000, 3000, 10000})
            for (double at : {2.0, 2.9, 4.0}) {
                const double pulseKm = PulseKmOf(pulse, kIor);
                // The seed alternates with each case. With three distances per pulse width, an odd
                // number, each distance gets the other seed at the next width.
                SynthCase& c =
                    Make(out, std::string("launchcord/") + PanelName(panel) + "/" + Num(pulse) + "ns/" + Num(at) + "p",
                         std::string("launch cord ") + PanelName(panel), panel, std::max(2.0, 40.0 * pulseKm), pulse,
                         -45.0, 15.0, 1 + static_cast<unsigned>(out.size() % 2));
                c.events = {{at * pulseKm, 0.35, -45.0}};
            }
    return out;
}

}  // namespace

// The names Cases knows. A family needs an entry in both: a name only listed here yields no cases
// and no error, and one only known to Cases is missed by whoever goes through this list.
std::vector<std::string> Families() {
    return {"ends-nopanel", "ends-weak", "ends-clipped", "ends-saturated", "angled",    "behind",
            "links",        "pairs",     "ghosts",       "nofibre",        "shortsat",  "spans",
            "breaks",       "pon",       "satrefl",      "noisyspans",     "ghostmult", "rising",
            "slopechange",  "multimode", "steepfirst",   "flattop",        "endbehind", "launchcord"};
}

// Makes the family's cases anew on each call, with the same ids and seeds every time. An unknown
// name gives an empty list.
std::vector<SynthCase> Cases(const std::string& family) {
    if (family == "ends-nopanel") return Ends(Panel::None);
    if (family == "ends-weak") return Ends(Panel::Weak);
    if (family == "ends-clipped") return Ends(Panel::Clipped);
    if (family == "ends-saturated") return Ends(Panel::Saturated);
    if (family == "angled") return Angled();
    if (family == "behind") return BehindPanel();
    if (family == "links") return Links();
    if (family == "pairs") return Pairs();
    if (family == "ghosts") return Ghosts();
    if (family == "nofibre") return NoFibre();
    if (family == "shortsat") return ShortSaturated();
    if (family == "spans") return Spans();
    if (family == "breaks") return Breaks();
    if (family == "pon") return Pons();
    if (family == "satrefl") return SaturatingReflections();
    if (family == "noisyspans") return NoisySpans();
    if (family == "ghostmult") return MultipleGhosts();
    if (family == "rising") return RisingLaunch();
    if (family == "slopechange") return SlopeChanges();
    if (family == "multimode") return Multimode();
    if (family == "steepfirst") return SteepFirst();
    if (family == "flattop") return FlatTops();
    if (family == "endbehind") return EndBehindConnector();
    if (family == "launchcord") return LaunchCords();
    return {};
}

// Searches each case as built, with nothing altered, and keeps the order in which the family makes
// them.
std::vector<CaseResult> RunFamily(const std::string& family) {
    std::vector<CaseResult> out;
    for (const SynthCase& c : Cases(family)) out.push_back(RunSynth(c));
    return out;
}

// ---- Real traces ----

namespace {

bool IsTrace(const fs::path& p) {
    std::string ext = p.extension().string();
    // The character goes in as unsigned char because tolower is undefined for negative values,
    // which a plain char may hold for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return ext == ".sor" || ext == ".dat";
}

// Searches one trace file at each threshold set and judges it from the file's own record and
// points. It returns false when the file cannot be read, prepared or opened by the judge; `out` is
// first written after those checks, so a refused file leaves it untouched.
bool RunReal(const fs::path& file, const std::string& id, const fs::path& work, CaseResult& out,
             const Alter& alter = {}, const Alter& alterStored = {}) {
    tracestore::d_ini_commem();
    Slot s;
    if (!ReadTraceFile(file, work, *s.slot)) return false;
    model::TraceRecord& r = s.slot->Rec;
    if (analysis::a_SearchRecallIni(s.Request()) != analysis::kOk) return false;
    // The starting point of every turn below and what the judge is opened with. `alterStored`
    // therefore affects the judge and all the searches, whereas `alter` touches only a finished
    // result.
    const auto stored = std::make_unique<model::TraceRecord>(r);
    if (alterStored) alterStored(*stored);
    // The judge reads its own copy of the points: the search may not change
    // what it judges by.
    const std::vector<std::uint16_t> points(
        s.slot->Data16.begin(),
        s.slot->Data16.begin() + std::clamp<int>(stored->PointCount, 0, model::kPointRowLength));
    // Declared after the points it is given by address, so it is destroyed before them. The clamp
    // above keeps the copy within the row when the stored count is negative or too large.
    judge::RealJudge judge;
    if (!judge.Open(*stored, points.data())) return false;
    out.id = id;
    out.notes = judge.Notes();
    // The real traces of a folder by the folder that holds each.
    out.cls = id.substr(0, id.find('/'));
    if (out.cls == "real") out.cls += " " + file.parent_path().filename().string();
    for (const ThresholdSet& t : ThresholdSets()) {
        // The last search wrote its result into this record, so each turn starts again from the
        // stored one and repeats the preparation. Thresholds are set after that, as the restore
        // would overwrite them.
        r = *stored;
        if (analysis::a_SearchRecallIni(s.Request()) != analysis::kOk) return false;
        Apply(r, t);
        // Cleared on every turn, since the restore brings back the value that came with the file.
        r.FixedEvents = 0;
        if (analysis::a_ReSearchExec(0, s.Request()) != analysis::kOk) {
            Verdict v;
            Add(v, "search failed");
            out.bySet.push_back(v);
            continue;
        }
        if (alter) alter(r);
        out.bySet.push_back(judge.Judge(r, t));
    }
    return true;
}

// A temporary folder that lives as long as this object. The process id keeps programs that run
// side by side apart, but two objects in one process share the folder, and the first to go removes
// it for both.
struct WorkDir {
    WorkDir() : path(fs::temp_directory_path() / ("search_sweep_" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~WorkDir() {
        // The error code form does not throw when the folder cannot be removed, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

}  // namespace

// Runs the trace files of a folder, with ids made of the prefix and the file's path below it. A
// folder that cannot be opened gives an empty list, and a file RunReal refuses is left out without
// a word. With the prefix "real" the class also names the folder that holds each file.
std::vector<CaseResult> RunRealFolder(const fs::path& dir, const std::string& prefix, bool recursive) {
    std::vector<std::pair<fs::path, std::string>> files;
    std::error_code ec;
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && IsTrace(e.path()))
                files.emplace_back(e.path(), fs::relative(e.path(), dir).generic_string());
    } else {
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && IsTrace(e.path())) files.emplace_back(e.path(), e.path().filename().string());
    }
    // Directory order is unspecified; sorting gives the same order of results, and so of table
    // rows, on every machine.
    std::sort(files.begin(), files.end());
    WorkDir work;
    std::vector<CaseResult> out;
    for (const auto& [file, rel] : files) {
        CaseResult c;
        if (RunReal(file, prefix + "/" + rel, work.path, c)) out.push_back(std::move(c));
    }
    return out;
}

// Runs a single file under the caller's id in a work folder of its own, which is removed on
// return. False means there is no result and `out` is as it was.
bool RunRealFile(const fs::path& file, const std::string& id, CaseResult& out, const Alter& alter,
                 const Alter& alterStored) {
    WorkDir work;
    return RunReal(file, id, work.path, out, alter, alterStored);
}

std::vector<CaseResult> RunSamples() {
    WorkDir work;
    std::vector<CaseResult> out;
    for (const fs::path& file : testsupport::SampleTraces({".sor", ".dat"})) {
        // The prefix tells the two sources apart in the id and so in the class: "samples" and
        // "extra" get a row each in the figures.
        const bool own = file.parent_path() == testsupport::SamplesDir();
        CaseResult c;
        if (RunReal(file, std::string(own ? "samples/" : "extra/") + file.filename().string(), work.path, c))
            out.push_back(std::move(c));
    }
    return out;
}

// Unset and set to nothing count the same and give an empty path, for which RunRealFolder finds no
// files.
fs::path RealTracesDir() {
    const char* dir = std::getenv("QL_REAL_TRACES");
    return dir && *dir ? fs::path(dir) : fs::path();
}

// Reads a copy of the file into the slot, so the reader is never pointed at the original. The copy
// is always "trace" plus the extension and each file overwrites the last, so the work folder
// serves one read at a time.
bool ReadTraceFile(const fs::path& file, const fs::path& work, model::TraceSlot& slot) {
    const fs::path copy = work / ("trace" + file.extension().string());
    std::error_code ec;
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    model::TraceRecord& r = slot.Rec;
    // Empties the record before the names are filled in; afterwards it would wipe them. The folder
    // is stored with its closing slash, apart from the file name.
    model::EmptyRecord(r);
    std::snprintf(r.FileDir, sizeof r.FileDir, "%s/", work.string().c_str());
    std::snprintf(r.FileName, sizeof r.FileName, "%s", copy.filename().string().c_str());
    // A read that reports success is not enough: the record must also hold wave data and at least
    // two points.
    return tracefile::DataFileRead(r) == 0 && r.HasWaveData != 0 && r.PointCount > 1;
}

// ---- The baseline and the figures ----

std::string Marks(const CaseResult& r) {
    // One letter per threshold set, in the order of ThresholdSets: "RRWRRRR" is wrong only at the
    // third set, 0.5/40/3.
    std::string m;
    for (const Verdict& v : r.bySet) m += v.right ? 'R' : 'W';
    return m;
}

// Reads lines of an id, a tab and the marks. Comments, blank lines and lines without a tab are
// skipped, the last of two equal ids holds, and a missing file gives an empty baseline.
Baseline ReadBaseline(const fs::path& file) {
    Baseline b;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab != std::string::npos) b[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return b;
}

bool WriteBaseline(const fs::path& file, const std::vector<CaseResult>& results) {
    // Read before the file is opened for writing, which empties it. Cases that were not run this
    // time keep their old marks, so a single family can be renewed on its own; cases that no
    // longer exist stay as well.
    Baseline b = ReadBaseline(file);
    for (const CaseResult& r : results) b[r.id] = Marks(r);
    std::ofstream out(file, std::ios::trunc);
    out << "# The event search's sweep: each case, right (R) or wrong (W) at each threshold set\n# sets:";
    for (const ThresholdSet& t : ThresholdSets()) out << ' ' << t.name;
    out << "\n";
    for (const auto& [id, marks] : b) out << id << '\t' << marks << '\n';
    return static_cast<bool>(out);
}

// Lists each case and set that was right in the baseline and is wrong now, with the judge's
// reason. A case the baseline does not hold is passed over, and one that turned from wrong to
// right is not reported.
std::vector<std::string> TurnedWrong(const Baseline& base, const std::vector<CaseResult>& results) {
    std::vector<std::string> out;
    for (const CaseResult& r : results) {
        const auto it = base.find(r.id);
        if (it == base.end()) continue;
        // Stops at the shorter of the two, so a baseline written with fewer sets is compared only
        // as far as it goes.
        for (std::size_t k = 0; k < r.bySet.size() && k < it->second.size(); ++k)
            if (it->second[k] == 'R' && !r.bySet[k].right)
                out.push_back(r.id + " [" + ThresholdSets()[k].name + "]: " + r.bySet[k].why);
    }
    return out;
}

// Counts the right verdicts of each class at each set and prints them as right/cases, so 70/72
// means two cases were wrong at that set.
std::string FiguresTable(const std::vector<CaseResult>& results) {
    const auto& sets = ThresholdSets();
    struct Row {
        int cases = 0;
        std::vector<int> right, off;
    };
    // The map sorts its classes by name; this list keeps the order in which they first appear, and
    // the table is printed by it.
    std::vector<std::string> order;
    std::map<std::string, Row> rows;
    for (const CaseResult& r : results) {
        auto [it, fresh] = rows.try_emplace(r.cls);
        if (fresh) {
            order.push_back(r.cls);
            // Only a class seen for the first time gets its counters, one per set; doing it for
            // each case would clear what was counted.
            it->second.right.assign(sets.size(), 0);
            it->second.off.assign(sets.size(), 0);
        }
        ++it->second.cases;
        for (std::size_t k = 0; k < r.bySet.size() && k < sets.size(); ++k) {
            it->second.right[k] += r.bySet[k].right ? 1 : 0;
            it->second.off[k] += r.bySet[k].off ? 1 : 0;
        }
    }
    std::ostringstream o;
    char b[64];
    std::snprintf(b, sizeof b, "%-40s", "class (cases)");
    o << b;
    for (const ThresholdSet& t : sets) {
        std::snprintf(b, sizeof b, " %10s", t.name);
        o << b;
    }
    o << "\n";
    for (const std::string& cls : order) {
        const Row& row = rows[cls];
        std::snprintf(b, sizeof b, "%-40s", (cls + " (" + std::to_string(row.cases) + ")").c_str());
        o << b;
        for (std::size_t k = 0; k < sets.size(); ++k) {
            // Six digits, the slash and three more make 11 characters with the leading blank, the
            // same as the headings' " %10s", so the columns line up for classes of up to 999
            // cases.
            std::snprintf(b, sizeof b, " %6d/%-3d", row.right[k], row.cases);
            o << b;
        }
        o << "\n";
    }
    return o.str();
}

}  // namespace sweep
