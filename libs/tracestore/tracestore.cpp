#include "libs/tracestore/tracestore.h"

#include <array>

#include "libs/tracestore/mix_table.h"

namespace tracestore {
namespace {

constexpr int kSlots = kMaxSlotNumber + 1;

struct CommonArea {
    std::array<Registration, kSlots> Reg{};
    std::array<SearchWork, kSlots> Work{};
    int CdGraph = 0;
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
    SetMixTable({});
}

int dg_cdSelectGraph(int kind, int flag) {
    if (flag == 1 && kind >= 0 && kind <= 3) Area().CdGraph = kind;
    return Area().CdGraph;
}

int d_SetAddr5183(int slot, model::TraceRecord* rec, std::uint16_t* data16, std::int32_t* data32) {
    if (!ValidSlot(slot)) return -1;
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
