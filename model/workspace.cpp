#include "model/workspace.h"

namespace model {

Workspace::Workspace() {
    for (auto& w : wave_) w = std::make_unique<TraceSlot>();
    cur_ = std::make_unique<TraceSlot>();
    both_ = std::make_unique<TraceSlot>();
    diff_ = std::make_unique<TraceSlot>();
    work_ = std::make_unique<TraceSlot>();
    ResizeFiberSet(1);
    SelState.DiffWaveNo1 = -1;
    SelState.DiffWaveNo2 = -1;
}

TraceSlot* Workspace::SlotByNumber(int slot) {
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
    fiber_.resize(n);
    for (auto& f : fiber_)
        if (!f) f = std::make_unique<TraceSlot>();
}

}  // namespace model
