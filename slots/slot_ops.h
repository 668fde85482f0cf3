// Moving traces between slots and registering slots with the data library.
// Every copy takes the destination first.
#pragma once

#include <QString>
#include <cstdint>

#include "model/workspace.h"

namespace model {

// Copies both point rows of one trace through the file library.
void CopyWaveData(TraceSlot& dest, const TraceSlot& src);

// Copies the data library's search work area of one slot number to another.
void CopySearchWork(int destSlot, int srcSlot);

// Registers slots 0..7 and then 200, 201, 202, 203 (after a clear and in File > Open).
void RegisterDisplaySlots(Workspace& ws);
// Registers slots 0..7 only (end of a report job).
void RegisterTraceSlots(Workspace& ws);
// Sizes the multi-fibre set for n fibres and registers entry i as slot i,
// in increasing order. Entries kept by the resize keep their memory.
void RegisterFiberSlots(Workspace& ws, int n);

// Sizes the multi-fibre set to n entries (at least one); entries kept keep
// their memory and bytes. A slot number registered with an entry the resize
// frees is first registered as empty, so the data library never keeps the
// address of freed memory.
void SizeFiberSet(Workspace& ws, int n);
// The set of a multi-fibre open: n entries (at least one), every entry and
// row zeroed, entry i registered as slot i before anything is read into it.
void RenewFiberSet(Workspace& ws, int n);

// Copies the trace of slot number src (0..7, 200..203) to slot number dest:
// record, both point rows, the search work and the file blocks kept for the
// trace. Nothing for an unknown number.
void CopyTraceSlot(Workspace& ws, int dest, int src);

// Writes the current trace (slot 200) back to slot s: record, rows, search work.
void StoreCurrentTrace(Workspace& ws, int slot);
// Makes slot t's trace the current one (slot 200): record, rows, search work.
void LoadCurrentTrace(Workspace& ws, int slot);

// File > Open parking: slot i's trace waits in fibre entry i + 10 and its
// search work and kept file blocks under library number i + 10 ...
void ParkTrace(Workspace& ws, int slot);
// ... and comes back into slot d.
void UnparkTrace(Workspace& ws, int parkedFrom, int slot);

// True (-1) when the file library can read the header of the named file
// into the record, else 0.
std::int16_t PreReportCheck(const QString& fileName, TraceRecord& rec);

// Stores the dispersion view in DispMode(1); kinds 1..4 also select the
// dispersion graph kind - 1 in the data library.
void SetCDGraphKind(Workspace& ws, std::int16_t kind);

// Raises the pending update of the measurement state entry for the
// conditions changed in the measurement dialog. Never lowers it: a new
// search (1) wins over a redisplay (2). True when anything changed.
struct MeasCondChanges {
    bool ior = false;
    bool thresholdsOrBackscatter = false;  // splice, return-loss or end threshold, or BSL
    bool reflMethod = false;
};
bool RaiseUpdateForChanges(Workspace& ws, const MeasCondChanges& changed);

}  // namespace model
