#include "slots/slot_ops.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"

namespace model {
namespace {

void Register(int slot, TraceSlot& s) { tracestore::d_SetAddr5183(slot, &s.Rec, s.Data16.data(), s.Data32.data()); }

// What the libraries keep by slot number follows a trace copied between
// numbers: its search work, and the file blocks kept to save it again.
void CopyNumberedState(int dest, int src) {
    tracestore::d_SearworkCopy5183(dest, src);
    tracefile::KeptBlocksCopy(dest, src);
}

// Path field handed to the file library's header read.
constexpr int kPathFieldLength = 516;

}  // namespace

void CopyWaveData(TraceSlot& dest, const TraceSlot& src) {
    tracefile::WaveDataCopy(dest.Data16.data(), dest.Data32.data(), src.Data16.data(), src.Data32.data());
}

void CopySearchWork(int destSlot, int srcSlot) { tracestore::d_SearworkCopy5183(destSlot, srcSlot); }

void RegisterTraceSlots(Workspace& ws) {
    for (int i = 0; i < kDisplaySlots; ++i) Register(i, ws.Wave(i));
}

void RegisterDisplaySlots(Workspace& ws) {
    RegisterTraceSlots(ws);
    Register(kSlotCur, ws.Cur());
    Register(kSlotBoth, ws.Both());
    Register(kSlotDiff, ws.Diff());
    Register(kSlotWork, ws.Work());
}

void RegisterFiberSlots(Workspace& ws, int n) {
    SizeFiberSet(ws, n);
    for (int i = 0; i < ws.FiberCount(); ++i) Register(i, ws.Fiber(i));
}

void SizeFiberSet(Workspace& ws, int n) {
    const int keep = std::max(n, 1);
    if (keep < ws.FiberCount()) {
        std::unordered_set<const TraceRecord*> dropped;
        for (int i = keep; i < ws.FiberCount(); ++i) dropped.insert(&ws.FiberWaveRec(i));
        for (int s = tracestore::kMinSlotNumber; s <= tracestore::kMaxSlotNumber; ++s) {
            const tracestore::Registration* r = tracestore::Registered(s);
            if (r && dropped.count(r->Rec)) tracestore::d_SetAddr5183(s, nullptr, nullptr, nullptr);
        }
    }
    ws.ResizeFiberSet(keep);
}

void RenewFiberSet(Workspace& ws, int n) {
    const int kept = std::min(ws.FiberCount(), std::max(n, 1));
    SizeFiberSet(ws, n);
    for (int i = 0; i < ws.FiberCount(); ++i) {
        // The entries of the set before are closed for good; new ones are all zero.
        if (i < kept) ws.Fiber(i).Empty();
        Register(i, ws.Fiber(i));
    }
}

void CopyTraceSlot(Workspace& ws, int dest, int src) {
    TraceSlot* d = ws.SlotByNumber(dest);
    TraceSlot* s = ws.SlotByNumber(src);
    if (!d || !s) return;
    CopyWaveInfo(d->Rec, s->Rec);
    CopyWaveData(*d, *s);
    CopyNumberedState(dest, src);
}

void StoreCurrentTrace(Workspace& ws, int slot) { CopyTraceSlot(ws, slot, kSlotCur); }

void LoadCurrentTrace(Workspace& ws, int slot) { CopyTraceSlot(ws, kSlotCur, slot); }

void ParkTrace(Workspace& ws, int slot) {
    const int park = slot + kParkOffset;
    if (ws.FiberCount() <= park) ws.ResizeFiberSet(kOpenFiberEntries);
    CopyWaveInfo(ws.FiberWaveRec(park), ws.WaveRec(slot));
    CopyWaveData(ws.Fiber(park), ws.Wave(slot));
    CopyNumberedState(park, slot);
}

void UnparkTrace(Workspace& ws, int parkedFrom, int slot) {
    const int park = parkedFrom + kParkOffset;
    CopyWaveInfo(ws.WaveRec(slot), ws.FiberWaveRec(park));
    CopyWaveData(ws.Wave(slot), ws.Fiber(park));
    CopyNumberedState(slot, park);
}

std::int16_t PreReportCheck(const QString& fileName, TraceRecord& rec) {
    // A path that does not fit the field with its terminating 0 is refused,
    // never cut into the name of another file.
    if (fileName.toUtf8().size() >= kPathFieldLength) return 0;
    char path[kPathFieldLength] = {};
    StrToByte(fileName, path);
    // Every negative result of the header read means the file cannot be read.
    return tracefile::c_prereport(path, rec) < 0 ? 0 : -1;
}

void SetCDGraphKind(Workspace& ws, std::int16_t kind) {
    ws.SelState.DispMode[1] = kind;
    if (kind >= 1 && kind <= 4) tracestore::dg_cdSelectGraph(kind - 1, 1);
}

bool RaiseUpdateForChanges(Workspace& ws, const MeasCondChanges& changed) {
    if (!changed.ior && !changed.thresholdsOrBackscatter && !changed.reflMethod) return false;
    MeasStateEntry& m = ws.MeasState.at(static_cast<std::size_t>(ws.SelState.MeasStateNo));
    if (changed.ior) ws.SelState.MeasParaFlag = 1;
    if (changed.thresholdsOrBackscatter) m.Update = UpdateSearch;
    if (changed.reflMethod && m.Update != UpdateSearch) m.Update = UpdateRedisplay;
    return true;
}

}  // namespace model
