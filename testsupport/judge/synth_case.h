// A synthetic trace of the event search's sweep: how it is made (its
// fibre, events, front panel, receiver) and so what is true of it.
#pragma once

#include <string>
#include <vector>

#include "model/workspace.h"
#include "testsupport/synthetic_trace.h"

namespace judge {

// The receiver's noise level (dB on the trace's axis) of every synthetic
// trace, and its top where a strong reflection clips it (over the
// backscatter at the start).
constexpr double kFloorDb = 4.0;
constexpr double kClipOverDb = 10.0;
// The top of the trace's axis (dB): a receiver that does not clip lower
// clips there.
constexpr double kAxisTopDb = 65.0;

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
    std::vector<testsupport::AttenChange> attenChanges;  // the attenuation from a distance on
    unsigned seed = 1;
    bool quantised = false;  // the floor in a receiver's coarse counts
    std::vector<testsupport::SynthEvent> events;
    std::vector<double> ghostKm;          // ghosts (reflections without loss) in the fibre or past its end
    double ghostDb = 6.0;                 // a ghost past the end: its height over the floor
    double ghostReflDb = -50.0;           // a ghost in the fibre: its apparent reflectance
    bool launchRise = false;              // no front reflection: the first pulse's points rise from below the fibre
    bool clipsTop = false;                // the receiver's top lies 10 dB over the start level whatever the panel
    std::vector<double> recoveryAfterKm;  // strong reflections the receiver recovers from slowly
    double recoveryDbPerKm = 30.0;        // the rate the recovery eases to past its fast 8 dB
    int wavelength = 1550;                // nm
    bool multimode = false;
    double backscatterCoefDb = -80.0;  // for a 1 ns pulse
    double pointKm = 0.0;              // the sampling; 0: a sixteenth of a pulse or finer
    std::vector<double> spikeKm;       // one-sample spikes of the receiver's electronics
    double spikeDb = 6.0;              // their height over the trace
};

// A case of a `km` fibre behind `panel`, measured with `pulseNs`, ending in
// a reflection of `endReflDb`; the caller sets what else it has.
SynthCase FibreCase(Panel panel, double km, int pulseNs, double endReflDb, double marginDb, unsigned seed);

// The fibre a pulse of `pulseNs` spans, in km, in the cases' fibre.
double CasePulseKm(int pulseNs);

// The generator's spec of the case's trace, and the backscatter's level at
// its start (dB): levels placed so that the backscatter lies marginDb over
// the floor where the fibre ends.
testsupport::SynthSpec SpecOf(const SynthCase& c, double& startDb);

// The receiver's top (dB) on the case's trace.
double CeilingDb(const SynthCase& c, double startDb);

// Builds the case's trace into the slot.
void Build(const SynthCase& c, model::TraceSlot& slot);
// The trace as the light returns it: before the receiver's noise, its
// coarse counts and its ceiling.
void BuildClean(const SynthCase& c, model::TraceSlot& slot);

}  // namespace judge
