// The data library: the shared area through which the trace libraries reach
// the program's traces by slot number, and the per-slot event-search work
// areas. The program owns the memory; this library only keeps its addresses.
#pragma once

#include <cstdint>
#include <vector>

#include "model/trace_record.h"

namespace tracestore {

// Slot numbers the library accepts: fibres and report slots 0..199, work
// slots 200..203. Parking numbers 10..17 lie inside this range.
inline constexpr int kMinSlotNumber = 0;
inline constexpr int kMaxSlotNumber = 203;

struct Registration {
    model::TraceRecord* Rec = nullptr;
    std::uint16_t* Data16 = nullptr;  // point 0 of the 16-bit row
    std::int32_t* Data32 = nullptr;   // point 0 of the 32-bit row
};

// Event-search work area of one slot number. The analysis library keeps in
// it the search settings of the trace and what later calls reuse.
struct SearchWork {
    bool Valid = false;
    std::int32_t SpliceThreshold = 0;
    std::int32_t ReflThreshold = 0;
    std::int32_t EndThreshold = 0;
    // Cumulative loss in 0.001 dB at each point, counted from the zero offset.
    std::vector<std::int32_t> ZeroTable;
    std::int32_t ZeroTableOffset = 0;  // the zero offset the table was built for
    // Fingerprint of the event table and points the zero table was built
    // from; a different one means the table must be built again.
    std::uint64_t ZeroTableKey = 0;
};

// Initialises the shared area: forgets every registration and work area.
void d_ini_commem();

// Registers a slot's record and point rows. 0 = done, -1 = invalid slot number.
int d_SetAddr5183(int slot, model::TraceRecord* rec, std::uint16_t* data16, std::int32_t* data32);

// Copies the search work area of one slot number to another (destination
// first). Works for numbers that were never registered, such as the parking
// numbers. 0 = done, -1 = invalid slot number.
int d_SearworkCopy5183(int dest, int src);

// The registration of a slot number; nullptr when it has none.
const Registration* Registered(int slot);

// The registration whose record is the given one; nullptr when none is.
const Registration* RegisteredRecord(const model::TraceRecord* rec);

// Selects the dispersion graph (kind 0..3) when flag is 1; returns the kind
// in force.
int dg_cdSelectGraph(int kind, int flag);

// Selects the approximation formula of the dispersion fit (0 SMF, 1 DSF,
// 2 Any) when flag is 1; returns the formula in force. Values outside 0..2
// change nothing.
int dg_cdSelectAprox(int index, int flag);

// Selects the reference member (slot 0..3) of the dispersion set when flag
// is 1; returns the member in force. Values outside 0..3 change nothing.
int dg_cdSelectWavelenNo(int slot, int flag);

// One member of the dispersion set as the fit sees it.
struct CdMember {
    bool Present = false;       // slot registered with a wavelength
    bool Valid = false;         // present and DispOn = 1
    double WavelengthNm = 0.0;  // ActualWavelength / 1000, Wavelength when 0
    double DelayPsPerKm = 0.0;  // delay relative to the reference member
};

struct CdSet {
    CdMember Members[4];
    double RefLengthKm = 0.0;  // fibre-end distance of the reference member
};

// Reads members 0..3 from the registered slots: each one's one-way delay at
// its fibre-end marker (Markers(0) - ZeroOffset) relative to the reference
// member's, divided by the reference member's length. false when the
// reference member is missing or its length is not positive and finite.
bool CdReadSet(CdSet& set);

// Measured delays of members 0..3 in ps/km (0 for a missing member).
// 0 = done, -1 = the reference member has no usable length.
int dg_cdGetDelay(double* delays, int flag);

// The search work area of a slot number (created empty on first use);
// nullptr for an invalid number.
SearchWork* SearchWorkOf(int slot);

}  // namespace tracestore
