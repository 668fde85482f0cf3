/*
 * Checks the mix table through its public functions: a small table is stored, read back row by row
 * and as a block, and then emptied. The table is shared by the whole process, so the test sets its
 * own rows first and leaves none behind.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "libs/tracestore/mix_table.h"

namespace {

// Builds a row whose event carries the same number as the row itself. Slot 0 gets 1310 nm and the
// others 1550 nm, so a copied wavelength shows which slot it came from.
tracestore::MixRow Row(std::int16_t slot, std::int16_t eventNo, std::int16_t mixNo, std::int32_t pos) {
    tracestore::MixRow r;
    r.Event.EventNo = eventNo;
    r.Event.Position[0] = pos;
    r.Slot = slot;
    r.EventNo = eventNo;
    r.MixNo = mixNo;
    r.Wavelength = slot == 0 ? 1310 : 1550;
    return r;
}

TEST(MixTableStore, RowsReadBackByIndex) {
    tracestore::SetMixTable({Row(0, 1, 1, 100), Row(1, 1, 1, 105), Row(1, 2, 2, 900)});
    ASSERT_EQ(tracestore::d2_Mixeventnum(), 3);
    EXPECT_EQ(tracestore::d_mixtracenum(1), 1);
    EXPECT_EQ(tracestore::d_mixeventnum(2), 2);
    EXPECT_EQ(tracestore::d_mixmixno(2), 2);
    // The nearest invalid rows on either side of the valid range 0 to 2.
    for (const int row : {-1, 3}) {
        EXPECT_EQ(tracestore::d_mixtracenum(row), -1);
        EXPECT_EQ(tracestore::d_mixeventnum(row), -1);
        EXPECT_EQ(tracestore::d_mixmixno(row), -1);
    }

    // From row 1, asking for more rows than there are: the two that exist
    // are copied and the arrays' further entries are left alone.
    std::array<model::EventEntry, 4> ev{};
    // -9 is neither a mix number used here nor an error result, so an entry that still holds it
    // was not written.
    std::array<std::int16_t, 4> mix{-9, -9, -9, -9};
    std::array<std::int32_t, 4> wl{};
    EXPECT_EQ(tracestore::dg_GetEventTable2(1, 1, 4, ev.data(), mix.data(), wl.data()), 2);
    EXPECT_EQ(ev[0].Position[0], 105);
    EXPECT_EQ(ev[1].Position[0], 900);
    EXPECT_EQ(mix[0], 1);
    EXPECT_EQ(mix[1], 2);
    EXPECT_EQ(mix[2], -9);
    EXPECT_EQ(wl[1], 1550);
    EXPECT_EQ(tracestore::dg_GetEventTable2(2, 0, 1, ev.data(), mix.data(), wl.data()), -1);
    EXPECT_EQ(tracestore::dg_GetEventTable2(1, 0, 1, nullptr, mix.data(), wl.data()), -1);

    tracestore::SetMixTable({});
    EXPECT_EQ(tracestore::d2_Mixeventnum(), 0);
}

}  // namespace
