// Point rows written page by page: the values land as with a plain copy or
// fill, whatever the alignment, and a slot's rows start as zeros wherever
// the slot lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "model/point_rows.h"
#include "model/workspace.h"

namespace {

TEST(PointRows, StoreRowCopiesAndClearsLikeCopyAndFill) {
    auto slot = std::make_unique<model::TraceSlot>();
    std::vector<std::uint16_t> src(model::kPointRowLength);
    std::iota(src.begin(), src.end(), std::uint16_t{1});
    // Odd starts and lengths cross page edges anywhere.
    for (const auto& [at, n] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 0}, {0, 1}, {3, 2047}, {1, 19000}, {0, model::kPointRowLength}}) {
        std::vector<std::uint16_t> expect(slot->Data16.begin(), slot->Data16.end());
        std::copy_n(src.begin(), n, expect.begin() + static_cast<std::ptrdiff_t>(at));
        model::StoreRow(slot->Data16.data() + at, src.data(), n);
        EXPECT_TRUE(std::equal(expect.begin(), expect.end(), slot->Data16.begin())) << at << " " << n;
    }
    model::StoreRow(slot->Data16.data() + 5, nullptr, model::kPointRowLength - 5);
    EXPECT_EQ(slot->Data16[4], 5);
    EXPECT_TRUE(std::all_of(slot->Data16.begin() + 5, slot->Data16.end(), [](std::uint16_t v) { return v == 0; }));

    std::vector<std::int32_t> src32(model::kPointRowLength, -7);
    model::StoreRow(slot->Data32.data(), src32.data(), 30000);
    EXPECT_EQ(slot->Data32[29999], -7);
    EXPECT_EQ(slot->Data32[30000], 0);
}

TEST(PointRows, NewSlotsHoldZeroRows) {
    const auto zero16 = [](const model::TraceSlot& s) {
        return std::all_of(s.Data16.begin(), s.Data16.end(), [](std::uint16_t v) { return v == 0; });
    };
    const auto zero32 = [](const model::TraceSlot& s) {
        return std::all_of(s.Data32.begin(), s.Data32.end(), [](std::int32_t v) { return v == 0; });
    };
    for (int i = 0; i < 3; ++i) {
        auto heap = std::make_unique<model::TraceSlot>();
        EXPECT_TRUE(zero16(*heap) && zero32(*heap));
        EXPECT_EQ(heap->Rec.PointCount, 0);
        heap->Data16.fill(0xABCD);  // memory given back is not handed out dirty
        heap->Data32.fill(-1);
    }
    // Built in storage that held other values.
    auto raw = std::make_unique<unsigned char[]>(sizeof(model::TraceSlot));
    std::fill_n(raw.get(), sizeof(model::TraceSlot), 0x5A);
    auto* placed = ::new (raw.get()) model::TraceSlot;
    EXPECT_TRUE(zero16(*placed) && zero32(*placed));
    placed->~TraceSlot();
}

}  // namespace
