/*
 * Holds the process-wide area that ties slot numbers to trace records and search work, and works
 * out the relative delays of the dispersion set from it. d_SetAddr5183 fills a slot, Registered
 * looks it up, and CdReadSet reads slots 0 to 3 that way against the selected reference member.
 * Only addresses of records are kept, so a record must outlive its registration.
 */
#include "libs/tracestore/tracestore.h"

#include <array>
#include <cmath>

#include "libs/tracestore/mix_table.h"

namespace tracestore {
namespace {

// One entry for each number from 0 to 203, so a checked slot number is directly the array index.
constexpr int kSlots = kMaxSlotNumber + 1;

struct CommonArea {
    std::array<Registration, kSlots> Reg{};
    std::array<SearchWork, kSlots> Work{};
    int CdGraph = 0;
    int CdAprox = 0;
    int CdRefWave = 0;
};

CommonArea& Area() {
    static CommonArea area;
    return area;
}

bool ValidSlot(int slot) { return slot >= kMinSlotNumber && slot <= kMaxSlotNumber; }

}  // namespace

void d_ini_commem() {
    CommonArea& a = Area();
    a.Reg.fill(Registration{});
    for (auto& w : a.Work) w = SearchWork{};
    a.CdGraph = 0;
    a.CdAprox = 0;
    a.CdRefWave = 0;
    // The mix table lives in a store of its own, outside the common area, so it is emptied
    // separately.
    SetMixTable({});
}

// A flag other than 1 only reads the kind. A kind outside 0 to 3 leaves the old one in force.
int dg_cdSelectGraph(int kind, int flag) {
    if (flag == 1 && kind >= 0 && kind <= 3) Area().CdGraph = kind;
    return Area().CdGraph;
}

int dg_cdSelectAprox(int index, int flag) {
    if (flag == 1 && index >= 0 && index <= 2) Area().CdAprox = index;
    return Area().CdAprox;
}

int dg_cdSelectWavelenNo(int slot, int flag) {
    if (flag == 1 && slot >= 0 && slot <= 3) Area().CdRefWave = slot;
    return Area().CdRefWave;
}

namespace {

constexpr double kLightCmPerSecond = 29979245800.0;

// One-way time of flight in ps from the zero offset to the fibre-end marker.
double FlightPs(const model::TraceRecord& rec) {
    // A position is 1.5 cm at the speed of light in vacuum, so the time needs no refractive index:
    // 1,000,000 positions are 1,500,000 cm, or about 50,034,600 ps.
    const double positions = static_cast<double>(rec.Markers[0]) - static_cast<double>(rec.ZeroOffset);
    return positions * 1.5 / kLightCmPerSecond * 1e12;
}

// Fibre-end distance in km with the record's IOR; 0 without an IOR.
double LengthKm(const model::TraceRecord& rec) {
    // IOR is the refractive index times 1,000,000. With 1468000, 1,000,000 positions give
    // 1,500,000 cm / 1.468, about 10.218 km.
    if (rec.IOR <= 0) return 0.0;
    const double positions = static_cast<double>(rec.Markers[0]) - static_cast<double>(rec.ZeroOffset);
    return positions * 1.5 / (rec.IOR / 1000000.0) / 100000.0;
}

}  // namespace

bool CdReadSet(CdSet& set) {
    set = CdSet{};
    const Registration* ref = Registered(Area().CdRefWave);
    if (!ref) return false;
    const double length = LengthKm(*ref->Rec);
    // The negated comparison also rejects NaN. The length is the divisor of every delay below.
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    set.RefLengthKm = length;
    const double refFlight = FlightPs(*ref->Rec);
    for (int i = 0; i < 4; ++i) {
        const Registration* r = Registered(i);
        if (!r) continue;
        const model::TraceRecord& rec = *r->Rec;
        CdMember& m = set.Members[i];
        m.WavelengthNm = rec.ActualWavelength != 0 ? rec.ActualWavelength / 1000.0 : rec.Wavelength;
        m.Present = m.WavelengthNm > 0.0;
        m.Valid = m.Present && rec.DispOn == 1;
        // The reference member itself gets 0. A flight 2000 ps longer than the reference's, over a
        // reference length of 10 km, gives 200 ps/km.
        m.DelayPsPerKm = (FlightPs(rec) - refFlight) / length;
    }
    return true;
}

int dg_cdGetDelay(double* delays, int /*flag*/) {
    if (!delays) return -1;
    CdSet set;
    const bool ok = CdReadSet(set);
    // Runs on failure too: CdReadSet has then left the set cleared, so the caller gets four zeros.
    for (int i = 0; i < 4; ++i) delays[i] = set.Members[i].DelayPsPerKm;
    return ok ? 0 : -1;
}

int d_SetAddr5183(int slot, model::TraceRecord* rec, std::uint16_t* data16, std::int32_t* data32) {
    if (!ValidSlot(slot)) return -1;
    // A null record is accepted and leaves the slot unregistered as far as Registered is
    // concerned.
    Area().Reg[static_cast<std::size_t>(slot)] = Registration{rec, data16, data32};
    return 0;
}

int d_SearworkCopy5183(int dest, int src) {
    if (!ValidSlot(dest) || !ValidSlot(src)) return -1;
    if (dest != src) {
        auto& w = Area().Work;
        w[static_cast<std::size_t>(dest)] = w[static_cast<std::size_t>(src)];
    }
    return 0;
}

const Registration* Registered(int slot) {
    if (!ValidSlot(slot)) return nullptr;
    const Registration& r = Area().Reg[static_cast<std::size_t>(slot)];
    return r.Rec ? &r : nullptr;
}

const Registration* RegisteredRecord(const model::TraceRecord* rec) {
    // Unregistered slots hold a null record, so without this test a null argument would match the
    // first of them.
    if (!rec) return nullptr;
    for (const Registration& r : Area().Reg)
        if (r.Rec == rec) return &r;
    return nullptr;
}

SearchWork* SearchWorkOf(int slot) {
    if (!ValidSlot(slot)) return nullptr;
    return &Area().Work[static_cast<std::size_t>(slot)];
}

}  // namespace tracestore
