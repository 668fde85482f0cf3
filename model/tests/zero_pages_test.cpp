// Arrays on fresh pages: zeros until written, with no memory taken by pages
// no write reached; sized, copied and grown as a vector would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "model/trace_record.h"
#include "model/zero_pages.h"

namespace {

// Pages of [from, to) in memory, whole pages only.
std::size_t Resident(const void* from, const void* to) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto lo = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
    const auto hi = reinterpret_cast<std::uintptr_t>(to) / page * page;
    if (hi <= lo) return 0;
    std::vector<unsigned char> in((hi - lo) / page);
    EXPECT_EQ(::mincore(reinterpret_cast<void*>(lo), hi - lo, in.data()), 0);
    return static_cast<std::size_t>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
}

TEST(ZeroPageArray, FreshElementsAreZerosWithoutMemory) {
    model::ZeroPageArray<model::TraceRecord> records(8);
    model::ZeroPageArray<double> values(35001);
    EXPECT_EQ(Resident(records.begin(), records.end()), 0u);
    EXPECT_EQ(Resident(values.begin(), values.end()), 0u);
    ASSERT_EQ(records.size(), 8u);
    ASSERT_EQ(values.size(), 35001u);
    const auto* bytes = reinterpret_cast<const unsigned char*>(records.data());
    EXPECT_TRUE(std::all_of(bytes, bytes + 8 * sizeof(model::TraceRecord), [](unsigned char c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](double v) { return v == 0.0; }));
    records[7].PointCount = 5;
    EXPECT_EQ(records.at(7).PointCount, 5);
    EXPECT_THROW(records.at(8), std::out_of_range);
}

TEST(ZeroPageArray, ResizeAndCopyKeepValuesAndZeroNewElements) {
    model::ZeroPageArray<double> a(1000);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<double>(i) + 0.5;
    a.resize(300);  // shrunk, then grown within its memory: no old values come back
    a.resize(600);
    EXPECT_EQ(a[299], 299.5);
    EXPECT_TRUE(std::all_of(a.begin() + 300, a.end(), [](double v) { return v == 0.0; }));
    a.resize(5000);  // grown past its memory
    ASSERT_EQ(a.size(), 5000u);
    EXPECT_EQ(a[0], 0.5);
    EXPECT_EQ(a[299], 299.5);
    EXPECT_TRUE(std::all_of(a.begin() + 300, a.end(), [](double v) { return v == 0.0; }));

    model::ZeroPageArray<double> b(a);
    b[1] = -1.0;
    EXPECT_EQ(a[1], 1.5);
    model::ZeroPageArray<double> c(3);
    c = b;
    ASSERT_EQ(c.size(), 5000u);
    EXPECT_EQ(c[1], -1.0);
    EXPECT_EQ(c[299], 299.5);
    c = model::ZeroPageArray<double>();
    EXPECT_TRUE(c.empty());
}

}  // namespace
