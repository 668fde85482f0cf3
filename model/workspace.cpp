/*
 * Makes, copies, clears and finds the trace slots. A slot on the heap is mapped on pages of its
 * own. The workspace owns its slots by pointer, so resizing the fibre set moves pointers, never
 * records.
 */
#include "model/workspace.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "model/file_identity.h"
#include "model/file_name_field.h"
#include "model/point_rows.h"

namespace model {

static_assert(std::is_trivially_default_constructible_v<TraceRecordFields>, "a slot's record is not written when made");

// The record and the rows are cleared without touching their whole pages:
// fresh from the system they stay without memory until a trace is written
// into them.
TraceSlot::TraceSlot() {
    EmptyRows(&Rec, sizeof Rec);
    StoreRow(Data16.data(), nullptr, Data16.size());
    StoreRow(Data32.data(), nullptr, Data32.size());
}

TraceSlot::TraceSlot(const TraceSlot& other) : Rec(other.Rec) {
    StoreRow(Data16.data(), other.Data16.data(), Data16.size());
    StoreRow(Data32.data(), other.Data32.data(), Data32.size());
}

TraceSlot& TraceSlot::operator=(const TraceSlot& other) {
    if (this == &other) return *this;
    Rec = other.Rec;
    StoreRow(Data16.data(), other.Data16.data(), Data16.size());
    StoreRow(Data32.data(), other.Data32.data(), Data32.size());
    return *this;
}

TraceSlot::~TraceSlot() = default;

void TraceSlot::Empty() {
    EmptyRecord(Rec);
    // The rows are the rest of the slot: from Data16 to its end.
    auto* rows = reinterpret_cast<unsigned char*>(Data16.data());
    // Measured to the end of the object, so Data32 and any padding are covered; a member added
    // after Data32 would be zeroed here too.
    EmptyRows(rows, static_cast<std::size_t>(reinterpret_cast<unsigned char*>(this + 1) - rows));
}

void* TraceSlot::operator new(std::size_t bytes) {
    void* p = MapZeroedPages(bytes);
    // The constructor runs on whatever is returned here without a null check, so failure has to
    // throw.
    if (!p) throw std::bad_alloc();
    return p;
}

void TraceSlot::operator delete(void* p, std::size_t bytes) noexcept { UnmapZeroedPages(p, bytes); }

Workspace::Workspace() {
    for (auto& w : wave_) w = std::make_unique<TraceSlot>();
    cur_ = std::make_unique<TraceSlot>();
    both_ = std::make_unique<TraceSlot>();
    diff_ = std::make_unique<TraceSlot>();
    work_ = std::make_unique<TraceSlot>();
    ResizeFiberSet(1);
    // Zero would name display slot 0; -1 lies outside the slot numbers.
    SelState.DiffWaveNo1 = -1;
    SelState.DiffWaveNo2 = -1;
}

TraceSlot* Workspace::SlotByNumber(int slot) {
    // Report job numbers 8..21 have no slot here and end in nullptr.
    if (IsDisplaySlot(slot)) return wave_[static_cast<std::size_t>(slot)].get();
    switch (slot) {
    case kSlotCur: return cur_.get();
    case kSlotBoth: return both_.get();
    case kSlotDiff: return diff_.get();
    case kSlotWork: return work_.get();
    default: return nullptr;
    }
}

void Workspace::ResizeFiberSet(int count) {
    if (count < 1) count = 1;
    const auto n = static_cast<std::size_t>(count);
    // Growing from 1 to 4 keeps the first slot and appends three null pointers for the loop to
    // fill; shrinking frees the slots cut off.
    fiber_.resize(n);
    for (auto& f : fiber_)
        if (!f) f = std::make_unique<TraceSlot>();
}

}  // namespace model
