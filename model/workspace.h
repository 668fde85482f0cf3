// The state the program shares between its modules: the trace records and
// point rows of every slot, the selection and measurement state and the unit
// and format words. The application creates one; tests build their own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/color_table.h"
#include "model/sel_state.h"
#include "model/trace_record.h"
#include "model/unit_format.h"

namespace model {

// Slot numbers under which traces are registered with the data library.
inline constexpr int kSlotCur = 200;   // work copy of the current trace
inline constexpr int kSlotBoth = 201;  // combined both-ends trace
inline constexpr int kSlotDiff = 202;  // difference of two traces
inline constexpr int kSlotWork = 203;  // saving, text output, batch reads
inline constexpr int kDisplaySlots = 8;

// A display slot number 0..7 (CurWave(0) holds 1000 while a report job runs).
inline constexpr bool IsDisplaySlot(int slot) { return slot >= 0 && slot < kDisplaySlots; }
inline constexpr int kMaxFibers = 200;
inline constexpr int kParkOffset = 10;  // File > Open parks slot i under i + 10
inline constexpr int kOpenFiberEntries = 18;
// Report job slots, kept distinct: traces, both-ends splice, both-ends measurement.
inline constexpr int kReportWaveSlot0 = 8;         // 8..15
inline constexpr int kReportBothSpliceSlot1 = 16;  // 16..18
inline constexpr int kReportBothMeasSlot1 = 19;    // 19..21

using PointRow16 = std::array<std::uint16_t, kPointRowLength>;  // levels, 0.001 dB, unsigned
using PointRow32 = std::array<std::int32_t, kPointRowLength>;

// One trace: its record and its two point rows. Allocated once and never
// moved, so its addresses stay valid while registered. On the heap a slot
// has zero pages of its own from the system: its rows read as zeros from
// the start but take memory only where a trace writes them (see
// point_rows.h).
struct TraceSlot {
    TraceSlot();
    ~TraceSlot();
    // The record and both rows; the rows go through StoreRow like every
    // other write of them.
    TraceSlot(const TraceSlot& other);
    TraceSlot& operator=(const TraceSlot& other);

    // Zeros the record and the rows for good, whatever wrote them (a slot
    // whose trace is closed, kept for the next one); pages that hold
    // nothing stay untouched.
    void Empty();

    // Zero from construction: cleared like the rows, so that on fresh pages
    // it takes no memory until a trace is written into it.
    TraceRecord Rec;
    PointRow16 Data16;
    PointRow32 Data32;

    static void* operator new(std::size_t bytes);
    static void operator delete(void* p, std::size_t bytes) noexcept;
};

class Workspace {
public:
    Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Slots 0..7.
    TraceSlot& Wave(int i) { return *wave_.at(static_cast<std::size_t>(i)); }
    const TraceSlot& Wave(int i) const { return *wave_.at(static_cast<std::size_t>(i)); }
    TraceRecord& WaveRec(int i) { return Wave(i).Rec; }
    const TraceRecord& WaveRec(int i) const { return Wave(i).Rec; }

    // Slots 200..203.
    TraceSlot& Cur() { return *cur_; }
    const TraceSlot& Cur() const { return *cur_; }
    TraceRecord& CurWaveRec() { return cur_->Rec; }
    const TraceRecord& CurWaveRec() const { return cur_->Rec; }
    TraceSlot& Both() { return *both_; }
    TraceRecord& BothWaveRec() { return both_->Rec; }
    TraceSlot& Diff() { return *diff_; }
    TraceRecord& DiffWaveRec() { return diff_->Rec; }
    TraceSlot& Work() { return *work_; }
    TraceRecord& WorkWaveRec() { return work_->Rec; }

    // The slot that holds the given slot number (0..7, 200..203); nullptr otherwise.
    TraceSlot* SlotByNumber(int slot);

    // The multi-fibre set (FiberWaveRec with its rows). Entries kept by a
    // resize keep their memory; new entries are all zero.
    int FiberCount() const { return static_cast<int>(fiber_.size()); }
    TraceSlot& Fiber(int i) { return *fiber_.at(static_cast<std::size_t>(i)); }
    const TraceSlot& Fiber(int i) const { return *fiber_.at(static_cast<std::size_t>(i)); }
    TraceRecord& FiberWaveRec(int i) { return Fiber(i).Rec; }
    void ResizeFiberSet(int count);

    SelStateBlock SelState;
    SelStateBlock SelStateSave;
    MeasStateTable MeasState{};
    // The measurement state in effect: MeasState(SelState.MeasStateNo).
    MeasStateEntry& CurMeasState() { return MeasState[static_cast<std::size_t>(SelState.MeasStateNo)]; }
    const MeasStateEntry& CurMeasState() const { return MeasState[static_cast<std::size_t>(SelState.MeasStateNo)]; }
    std::int16_t PrevMeasMode = 0;
    UnitFormatState Units;
    ColorTable Colors;
    std::int32_t LangOffset = 20000;  // 10000 Japanese, 20000 English
    std::int16_t FiberNum = 0;

private:
    std::array<std::unique_ptr<TraceSlot>, kDisplaySlots> wave_;
    std::unique_ptr<TraceSlot> cur_, both_, diff_, work_;
    std::vector<std::unique_ptr<TraceSlot>> fiber_;
};

}  // namespace model
