/*
 * Compares pairs of trace records, copies a record into a slot and reads waveform A's fibre end; a
 * yes is -1, not 1.
 */
#include "model/trace_slots.h"

#include <cstring>

#include "model/workspace.h"

namespace model {

std::int32_t IntToUnsigned(std::int16_t value) { return value < 0 ? static_cast<std::int32_t>(value) + 65536 : value; }

void CopyWaveInfo(TraceRecord& dest, const TraceRecord& src) {
    if (&dest == &src) return;
    // The assignment overwrites SlotWords too, so the slot's own are set aside first.
    std::int32_t keep[2];
    std::memcpy(keep, dest.SlotWords, sizeof keep);
    dest = src;
    std::memcpy(dest.SlotWords, keep, sizeof keep);
}

std::int16_t IsWaveOverlap(const TraceRecord& a, const TraceRecord& b) {
    // Ranges 0..100 and 100..200 give 0; 0..101 and 100..200 give -1.
    return (a.StartPos < b.EndPos && b.StartPos < a.EndPos) ? -1 : 0;
}

std::int16_t IsBothEndsPair(const TraceRecord& a, const TraceRecord& b) {
    if (a.FileKind == 1 || b.FileKind == 1) return 0;
    if (a.FileKind == 7 || b.FileKind == 7) return 0;
    if (a.StartPos != 0 || b.StartPos != 0) return 0;
    if (a.SingleModeFiber != b.SingleModeFiber) return 0;
    if (a.Wavelength != b.Wavelength) return 0;
    if (a.PointStep != b.PointStep) return 0;
    if (a.PointCount != b.PointCount) return 0;
    if (a.PulseWidth != b.PulseWidth) return 0;
    return -1;
}

std::int32_t GetFiberEndA(const Workspace& ws) {
    const int a = ws.SelState.WaveNoA;
    // A slot number out of range gets the same -2 as a missing fibre end.
    if (a < 0 || a >= kDisplaySlots) return -2;
    const std::int32_t end = ws.WaveRec(a).FiberEndPos;
    return end == kNoValue ? -2 : end;
}

}  // namespace model
