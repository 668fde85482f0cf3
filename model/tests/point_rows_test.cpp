// Point rows written page by page: the values land as with a plain copy or
// fill, whatever the alignment, a clear reaches whatever was written since
// the last one, a slot's rows start as zeros wherever the slot lives, and
// pages no write reached stay without memory.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <sys/mman.h>
#include <unistd.h>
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
    const auto zeroRec = [](const model::TraceSlot& s) {
        const auto* b = reinterpret_cast<const unsigned char*>(&s.Rec);
        return std::all_of(b, b + sizeof s.Rec, [](unsigned char c) { return c == 0; });
    };
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (int i = 0; i < 3; ++i) {
        auto heap = std::make_unique<model::TraceSlot>();
        // The record's whole pages take no memory until written.
        const auto lo = (reinterpret_cast<std::uintptr_t>(&heap->Rec) + page - 1) / page * page;
        const auto hi = reinterpret_cast<std::uintptr_t>(&heap->Rec + 1) / page * page;
        std::vector<unsigned char> in((hi - lo) / page);
        ASSERT_EQ(::mincore(reinterpret_cast<void*>(lo), hi - lo, in.data()), 0);
        EXPECT_TRUE(std::none_of(in.begin(), in.end(), [](unsigned char c) { return c & 1; })) << i;
        EXPECT_TRUE(zero16(*heap) && zero32(*heap) && zeroRec(*heap));
        heap->Rec.PointCount = 7;
        heap->Data16.fill(0xABCD);  // memory given back is not handed out dirty
        heap->Data32.fill(-1);
    }
    // Built in storage that held other values.
    auto raw = std::make_unique<unsigned char[]>(sizeof(model::TraceSlot));
    std::fill_n(raw.get(), sizeof(model::TraceSlot), 0x5A);
    auto* placed = ::new (raw.get()) model::TraceSlot;
    EXPECT_TRUE(zero16(*placed) && zero32(*placed) && zeroRec(*placed));
    placed->~TraceSlot();
}

// Copies, clears and writes in place (declared with RowWritten) at random
// places and lengths leave a slot's rows as they leave plain arrays.
TEST(PointRows, ClearsReachEveryKindOfWrite) {
    auto slot = std::make_unique<model::TraceSlot>();
    std::vector<std::uint16_t> plain16(model::kPointRowLength);
    std::vector<std::int32_t> plain32(model::kPointRowLength);
    std::vector<std::uint16_t> src16(model::kPointRowLength);
    std::vector<std::int32_t> src32(model::kPointRowLength);
    std::mt19937 rng(11);
    const auto place = [&](std::size_t& at, std::size_t& n) {
        at = rng() % model::kPointRowLength;
        const std::size_t room = model::kPointRowLength - at;
        n = rng() % 2 ? rng() % std::min<std::size_t>(room + 1, 3000) : rng() % (room + 1);
    };
    for (int step = 0; step < 300; ++step) {
        std::size_t at = 0, n = 0;
        place(at, n);
        const auto value = static_cast<std::uint16_t>(step + 1);
        switch (step % 3) {
        case 0:
            std::fill_n(src16.begin(), n, value);
            std::fill_n(src32.begin(), n, -step - 1);
            model::StoreRow(slot->Data16.data() + at, src16.data(), n);
            model::StoreRow(slot->Data32.data() + at, src32.data(), n);
            std::fill_n(plain16.begin() + static_cast<std::ptrdiff_t>(at), n, value);
            std::fill_n(plain32.begin() + static_cast<std::ptrdiff_t>(at), n, -step - 1);
            break;
        case 1:
            model::StoreRow(slot->Data16.data() + at, nullptr, n);
            model::StoreRow(slot->Data32.data() + at, nullptr, n);
            std::fill_n(plain16.begin() + static_cast<std::ptrdiff_t>(at), n, 0);
            std::fill_n(plain32.begin() + static_cast<std::ptrdiff_t>(at), n, 0);
            break;
        default:
            std::fill_n(slot->Data16.begin() + static_cast<std::ptrdiff_t>(at), n, value);
            std::fill_n(slot->Data32.begin() + static_cast<std::ptrdiff_t>(at), n, step);
            model::RowWritten(slot->Data16.data() + at, n);
            model::RowWritten(slot->Data32.data() + at, n);
            std::fill_n(plain16.begin() + static_cast<std::ptrdiff_t>(at), n, value);
            std::fill_n(plain32.begin() + static_cast<std::ptrdiff_t>(at), n, step);
            break;
        }
        ASSERT_TRUE(std::equal(plain16.begin(), plain16.end(), slot->Data16.begin())) << step;
        ASSERT_TRUE(std::equal(plain32.begin(), plain32.end(), slot->Data32.begin())) << step;
    }
    // A slot copied whole into another and cleared there: both as plain arrays.
    auto other = std::make_unique<model::TraceSlot>();
    model::StoreRow(other->Data16.data(), slot->Data16.data(), model::kPointRowLength);
    model::StoreRow(other->Data16.data() + 7, nullptr, model::kPointRowLength - 7);
    EXPECT_TRUE(std::equal(plain16.begin(), plain16.begin() + 7, other->Data16.begin()));
    EXPECT_TRUE(std::all_of(other->Data16.begin() + 7, other->Data16.end(), [](std::uint16_t v) { return v == 0; }));
}

// In the test programs a clear that meets values written in place and not
// marked fails the test; marked ones, or pages never written, pass.
TEST(PointRows, AClearMeetingAnUnmarkedWriteFailsTheTest) {
    auto slot = std::make_unique<model::TraceSlot>();
    slot->Data16[30000] = 7;
    EXPECT_NONFATAL_FAILURE(model::StoreRow(slot->Data16.data() + 100, nullptr, model::kPointRowLength - 100),
                            "without model::RowWritten");
    EXPECT_EQ(slot->Data16[30000], 7);  // the clear itself still skips the page

    model::RowWritten(slot->Data16.data() + 30000, 1);
    slot->Data32[2] = 5;
    model::RowWritten(slot->Data32.data() + 2, 1);
    model::StoreRow(slot->Data16.data() + 100, nullptr, model::kPointRowLength - 100);
    model::StoreRow(slot->Data32.data(), nullptr, model::kPointRowLength);
    EXPECT_EQ(slot->Data16[30000], 0);
    EXPECT_EQ(slot->Data32[2], 0);
}

// Traces of different lengths read into one slot, each clearing the rest of
// both rows as a read does: the pages past the longest trace never take
// memory, however often the rows are cleared. Emptied for good, the slot's
// rows are zeros, written in place or not, and those pages still have none.
TEST(PointRows, PagesNoWriteReachedStayWithoutMemory) {
    auto slot = std::make_unique<model::TraceSlot>();
    const std::vector<std::uint16_t> src16(model::kPointRowLength, 9);
    const std::vector<std::int32_t> src32(model::kPointRowLength, 9);
    constexpr std::size_t kLongest = 12000;
    for (const std::size_t points : {std::size_t{5000}, kLongest, std::size_t{1}, std::size_t{800}}) {
        model::StoreRow(slot->Data16.data(), src16.data(), points);
        model::StoreRow(slot->Data16.data() + points, nullptr, model::kPointRowLength - points);
        model::StoreRow(slot->Data32.data(), src32.data(), points);
        model::StoreRow(slot->Data32.data() + points, nullptr, model::kPointRowLength - points);
    }
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto resident = [&](const void* from, const void* to) {
        const auto lo = reinterpret_cast<std::uintptr_t>(from) / page * page;
        const auto hi = reinterpret_cast<std::uintptr_t>(to) / page * page;
        std::vector<unsigned char> in((hi - lo) / page);
        EXPECT_EQ(::mincore(reinterpret_cast<void*>(lo), hi - lo, in.data()), 0);
        return static_cast<std::size_t>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
    };
    EXPECT_EQ(resident(slot->Data16.data() + kLongest + page, slot->Data16.data() + model::kPointRowLength), 0u);
    EXPECT_EQ(resident(slot->Data32.data() + kLongest + page, slot->Data32.data() + model::kPointRowLength), 0u);
    EXPECT_GT(resident(slot->Data32.data(), slot->Data32.data() + kLongest), 0u);

    // Written in place and not declared, near the start and far out.
    slot->Data16[kLongest / 2] = 3;
    slot->Data32[40000] = 4;
    slot->Rec.PointCount = 800;
    slot->Empty();
    EXPECT_EQ(resident(slot->Data16.data() + kLongest + page, slot->Data16.data() + model::kPointRowLength), 0u);
    EXPECT_EQ(slot->Rec.PointCount, 0);
    EXPECT_TRUE(std::all_of(slot->Data16.begin(), slot->Data16.end(), [](std::uint16_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(slot->Data32.begin(), slot->Data32.end(), [](std::int32_t v) { return v == 0; }));
}

// Every kind of write of a row counts, so that what was worked out from a
// row is known to hold while the count stays; a slot copied or assigned
// takes the other's rows as written values.
TEST(PointRows, EveryWriteOfARowCounts) {
    auto slot = std::make_unique<model::TraceSlot>();
    auto other = std::make_unique<model::TraceSlot>();
    other->Data16[7] = 70;
    other->Data32[9] = -90;
    model::RowWritten(other->Data16.data(), 8);
    model::RowWritten(other->Data32.data(), 10);
    const std::uint16_t levels[3] = {1, 2, 3};
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"copy", [&] { model::StoreRow(slot->Data16.data() + 100, levels, 3); }},
        {"clear", [&] { model::StoreRow(slot->Data16.data(), nullptr, 200); }},
        {"32-bit copy", [&] { model::StoreRow(slot->Data32.data(), other->Data32.data(), 10); }},
        {"in place", [&] { model::RowWritten(slot->Data16.data(), 1); }},
        {"in place, 32-bit", [&] { model::RowWritten(slot->Data32.data(), 1); }},
        {"emptied", [&] { slot->Empty(); }},
        {"assigned", [&] { *slot = *other; }},
        {"a new slot", [&] { model::TraceSlot fresh; }},
        {"a copied slot", [&] { const auto copy = std::make_unique<model::TraceSlot>(*other); }},
    };
    for (const auto& [name, write] : writes) {
        const std::uint64_t before = model::RowWrites();
        write();
        EXPECT_NE(model::RowWrites(), before) << name;
    }
    EXPECT_EQ(slot->Data16[7], 70);
    EXPECT_EQ(slot->Data32[9], -90);
    const auto copy = std::make_unique<model::TraceSlot>(*other);
    EXPECT_EQ(copy->Data16[7], 70);
    EXPECT_EQ(copy->Data32[9], -90);
}

}  // namespace
