// A mix event table the tests fill directly, standing in for the data and
// analysis libraries.
#pragma once

#include <cstdint>
#include <vector>

#include "view/core/event_order.h"

namespace viewtest {

struct FakeMixRow {
    std::int16_t Slot;
    std::int16_t EventNo;  // 1-based within its trace
    std::int16_t MixNo;
    std::int32_t Position;
    std::int32_t Wavelength;
    std::int16_t GroupFlag = 0;
};

class FakeMixTable final : public view::MixTableLibrary {
public:
    std::vector<FakeMixRow> Rows;
    std::vector<std::vector<std::int16_t>> Builds;  // slots of every MixTable call

    int MixTable(const std::vector<std::int16_t>& members) override {
        Builds.push_back(members);
        return 0;
    }
    int Mixeventnum() override { return static_cast<int>(Rows.size()); }
    int mixtracenum(int k) override { return Rows.at(static_cast<std::size_t>(k)).Slot; }
    int mixeventnum(int k) override { return Rows.at(static_cast<std::size_t>(k)).EventNo; }
    int mixmixno(int k) override { return Rows.at(static_cast<std::size_t>(k)).MixNo; }
    void GetEventTable2(int count, model::EventEntry* events, std::int16_t* mixNo, std::int32_t* wavelength) override {
        for (int k = 0; k < count && k < static_cast<int>(Rows.size()); ++k) {
            const FakeMixRow& r = Rows[static_cast<std::size_t>(k)];
            events[k] = model::EventEntry{};
            events[k].EventNo = r.EventNo;
            events[k].Position[0] = r.Position;
            events[k].GroupFlag = r.GroupFlag;
            mixNo[k] = r.MixNo;
            wavelength[k] = r.Wavelength;
        }
    }
    // A loss that tells slot and position apart.
    std::int32_t ZeroTloss(int slot, std::int32_t zeroOffset, std::int32_t position) override {
        return slot * 10000 + (position - zeroOffset) / 10;
    }
};

}  // namespace viewtest
