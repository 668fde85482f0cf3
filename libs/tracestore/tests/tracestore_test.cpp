/*
 * Checks the slot registrations and the search work areas of the data library. The shared area
 * outlives each test, so both tests start with d_ini_commem to drop what an earlier one left. The
 * first follows a registration from entry to reset; the second follows work data through copies
 * between slot numbers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/workspace.h"
#include "libs/tracestore/tracestore.h"

using namespace tracestore;

TEST(TraceStore, RegistersAndForgets) {
    d_ini_commem();
    auto ws = std::make_unique<model::Workspace>();
    model::TraceSlot& s = ws->Wave(4);
    EXPECT_EQ(d_SetAddr5183(4, &s.Rec, s.Data16.data(), s.Data32.data()), 0);
    const Registration* r = Registered(4);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Rec, &s.Rec);
    EXPECT_EQ(r->Data16, s.Data16.data());
    EXPECT_EQ(r->Data32, s.Data32.data());
    EXPECT_EQ(RegisteredRecord(&s.Rec), r);
    EXPECT_EQ(Registered(5), nullptr);

    EXPECT_EQ(d_SetAddr5183(-1, &s.Rec, s.Data16.data(), s.Data32.data()), -1);
    // 204 is the first number above the valid range, as -1 is the last one below it.
    EXPECT_EQ(d_SetAddr5183(204, &s.Rec, s.Data16.data(), s.Data32.data()), -1);

    d_ini_commem();
    EXPECT_EQ(Registered(4), nullptr);
}

TEST(TraceStore, SearchWorkCopiedThroughUnregisteredParkingNumber) {
    d_ini_commem();
    SearchWork* w3 = SearchWorkOf(3);
    ASSERT_NE(w3, nullptr);
    w3->Valid = true;
    w3->SpliceThreshold = 50;
    w3->ZeroTable = {1, 2, 3};

    // Park slot 3's work under 13 (never registered), then bring it to slot 6.
    ASSERT_EQ(Registered(13), nullptr);
    EXPECT_EQ(d_SearworkCopy5183(13, 3), 0);
    *w3 = SearchWork{};
    EXPECT_EQ(d_SearworkCopy5183(6, 13), 0);
    const SearchWork* w6 = SearchWorkOf(6);
    EXPECT_TRUE(w6->Valid);
    EXPECT_EQ(w6->SpliceThreshold, 50);
    EXPECT_EQ(w6->ZeroTable, (std::vector<std::int32_t>{1, 2, 3}));

    // Work slots and report numbers are accepted; others are refused.
    EXPECT_EQ(d_SearworkCopy5183(200, 6), 0);
    EXPECT_EQ(d_SearworkCopy5183(21, 200), 0);
    EXPECT_EQ(d_SearworkCopy5183(204, 6), -1);
    EXPECT_EQ(SearchWorkOf(-1), nullptr);
}
