// The mix table and loss routines of the data and analysis libraries.
#include <algorithm>

#include "view/core/event_order.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "libs/tracestore/mix_table.h"

namespace view {

namespace {

// Keeps no data of its own: each override forwards to a library call, and only MixTable reshapes
// its argument first. Building goes through analysis, while counts and rows are read through
// tracestore.
class LibraryMixTable final : public MixTableLibrary {
public:
    int MixTable(const std::vector<std::int16_t>& members) override {
        analysis::MixTableRequest req{};
        // Slots has a fixed size, so members past kMaxMixTraces are dropped without notice; an
        // empty list still makes the call, with Count 0.
        const int count = std::min<int>(static_cast<int>(members.size()), analysis::kMaxMixTraces);
        req.Count = static_cast<std::int16_t>(count);
        for (int i = 0; i < count; ++i) req.Slots[i] = members[static_cast<std::size_t>(i)];
        return analysis::a_MixTable(req);
    }
    int Mixeventnum() override { return tracestore::d2_Mixeventnum(); }
    int mixtracenum(int k) override { return tracestore::d_mixtracenum(k); }
    int mixeventnum(int k) override { return tracestore::d_mixeventnum(k); }
    int mixmixno(int k) override { return tracestore::d_mixmixno(k); }
    void GetEventTable2(int count, model::EventEntry* events, std::int16_t* mixNo, std::int32_t* wavelength) override {
        tracestore::dg_GetEventTable2(1, 0, count, events, mixNo, wavelength);
    }
    std::int32_t ZeroTloss(int slot, std::int32_t zeroOffset, std::int32_t position) override {
        return analysis::a_ZeroTloss(slot, zeroOffset, position);
    }
};

}  // namespace

MixTableLibrary& DefaultMixTableLibrary() {
    // Built on the first call and shared by every caller until the program ends, so callers must
    // not delete it.
    static LibraryMixTable lib;
    return lib;
}

}  // namespace view
