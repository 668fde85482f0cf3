// Helpers that test, read or copy the records of trace slots.
#pragma once

#include <cstdint>

#include "model/trace_record.h"

namespace model {

class Workspace;

// A 16-bit row word read as unsigned (value + 65,536 when negative).
std::int32_t IntToUnsigned(std::int16_t value);

// Copies the whole source record over the destination, its whole file name
// with it, but keeps the destination's SlotWords, which belong to the slot
// it is registered in.
void CopyWaveInfo(TraceRecord& dest, const TraceRecord& src);

// -1 when the ranges of the two traces overlap (touching ends do not).
std::int16_t IsWaveOverlap(const TraceRecord& a, const TraceRecord& b);

// -1 when the two traces may be measured as a both-ends pair, else 0.
std::int16_t IsBothEndsPair(const TraceRecord& a, const TraceRecord& b);

// FiberEndPos of waveform A of the both-ends pair; -2 when it has none.
std::int32_t GetFiberEndA(const Workspace& ws);

}  // namespace model
