// The analysis routines that combine traces: the both-ends combination of
// the two directions of one fibre, the difference of two traces, and the mix
// event table of the traces of one measurement. Like the rest of the
// library they address traces by the slot numbers registered with the data
// library and work in place on the registered records and rows.
#pragma once

#include <cstdint>

namespace analysis {

// --- Both-ends combination -------------------------------------------------
//
// Trace A is measured from one end of a fibre, trace B from the other. The
// output slot's EndPos is the fibre end on A's axis; the caller sets it (a
// copy of A with A's fibre end, or the end the user chose) before the calls.
// B is turned round onto A's axis: B's position p lies at
//   x = EndPos - (p - B.ZeroOffset) * A.IOR / B.IOR,
// so that B's zero offset (its own start) falls on the fibre end and B's far
// end on A's start.
//
// Result codes of both routines; on any failure the output slot is left as
// it was.
inline constexpr int kBothOk = 0;
// A slot is not registered, or has no point row: there is no memory to work
// on ("memory error").
inline constexpr int kBothNoMemory = 1;
// The two traces cannot be combined: the same slot twice, the output slot is
// one of them, they are no both-ends pair (model::IsBothEndsPair), one of
// them has no usable points or counts, or the combined event table would
// exceed 99 events ("no both-ends event table; the files may not belong
// together").
inline constexpr int kBothWrongPair = -1;
// No usable fibre end: the output slot's EndPos does not lie beyond A's zero
// offset and within A's points, or the fibre so placed does not fit within
// B's points ("fibre end not found").
inline constexpr int kBothNoFiberEnd = -2;

// The combined waveform, on A's sampling from A's first point up to the
// fibre end: from A's zero offset on, the point-wise mean in dB of A and of
// B turned round in distance and in slope (so that both fall along the
// fibre the same way and the backscatter-coefficient differences of the
// two directions cancel), shifted to A's mean level; before A's zero offset,
// and wherever B has no point, A's own level. Writes the output slot's level
// row and its StartPos, EndPos (the fibre end, moved onto A's nearest point),
// PointStep, PointCount, Sampling and HasWaveData; the rest of the record is
// the caller's.
int a_WaveBothExe(int slotA, int slotB, int slotOut);

// The both-ends event table of the output slot, from the event tables of A
// and B (searched beforehand); needs neither a_WaveBothExe nor the output
// slot's rows. Events of A and of B turned round that lie within the
// matching tolerance of each other are one event: its loss is the mean of
// the two directions' losses, its error the error of that mean, its return
// loss and height the worse of the two, its position A's, and its markers
// A's with the least-squares ranges kept clear of B's transition too. An
// event seen in one direction only keeps that direction's position, kind
// and reflection, but its loss is the mean of its own and of the loss the
// other trace shows where it lies (measured there as a fixed event between
// that trace's own events), unless it lies within the tolerance of either
// end of the fibre. The table ends with the fibre-end event at EndPos,
// whose loss is A's end loss and whose reflection is the worse of A's end
// and of B's event at its own start. Events of A beyond the fibre end and
// B's own fibre end (A's start) are left out. Sections and cumulative
// losses are measured on the combined waveform. The total loss is the mean
// of A's and B's totals where A's fibre end is the fibre end and B's lies
// at A's start (each within the tolerance), else measured on the combined
// waveform; the total return loss is the worse of A's and B's.
// Writes EventCount, Events, FiberEndPos, TotalLoss, TORLFlag and
// TotalReturnLoss of the output record.
int a_AutoBothExe(int slotA, int slotB, int slotOut);

// --- Difference of two traces ----------------------------------------------

inline constexpr int kDiffOk = 0;
// A slot is not registered, holds no trace (no points or no level row), or
// the output slot is one of the two traces.
inline constexpr int kDiffNotLoaded = -1;
// The two traces' ranges do not overlap (touching ends do not overlap).
inline constexpr int kDiffNoOverlap = -2;

// Level of trace a minus level of trace b, in 0.001 dB, at every point of a
// uniform grid over the overlap of the two traces: the grid starts at a's
// first point inside the overlap and steps by a's PointStep, and both traces
// are read there by linear interpolation between their own points. Writes
// the values into the output slot's 32-bit row and sets its StartPos,
// EndPos, PointCount, PointStep and a single-segment Sampling that
// describes that grid. On failure nothing is written.
int a_WaveCompExe(int slotA, int slotB, int slotOut);

// --- Mix event table ---------------------------------------------------------

inline constexpr int kMaxMixTraces = 8;

#pragma pack(push, 1)
// Argument of a_MixTable: the number of traces, then their slots.
struct MixTableRequest {
    std::int16_t Count;
    std::int16_t Slots[kMaxMixTraces];
};
#pragma pack(pop)
static_assert(sizeof(MixTableRequest) == 18);

// Builds the mix event table of the given traces (1 to 8 different
// registered slots) in the data library: every event of every trace, in
// order of distance from the trace start (each trace's own index of
// refraction turns positions into distances); ties keep the order of the
// slots in the request. Events of different traces that lie within the
// matching tolerance of each other share one mix number; two events of one
// trace never do. Mix numbers count from 1 in row order.
// 0 = built; kBadSlot (-1) for a count out of range, a repeated slot or a
// slot that is not registered; kBadTrace (-3) for an event count out of
// range. On failure the previous table is kept.
int a_MixTable(const MixTableRequest& req);

}  // namespace analysis
