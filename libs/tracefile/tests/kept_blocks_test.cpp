// The ".sor" blocks the reader does not interpret, kept by slot number: a
// read into a slot replaces what the slot kept, a copy of the trace to
// another slot keeps them for the copy, and saving writes them again.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "libs/tracefile/carry_store.h"
#include "libs/tracefile/tracefile.h"
#include "sor_builder.h"
#include "test_support.h"

namespace {

using tftest::SorBuilder;

// A small trace with a vendor block of `bytes` bytes (none for 0), its
// bytes i * step.
std::vector<std::uint8_t> TraceWithBlock(std::size_t bytes, unsigned step = 7) {
    SorBuilder b;
    b.Gen().Fxd({{100, 20000, 100}});
    b.Points({{1000, std::vector<std::uint16_t>(100, 1000)}});
    if (bytes > 0) {
        std::vector<std::uint8_t> body(bytes);
        for (std::size_t i = 0; i < bytes; ++i) body[i] = static_cast<std::uint8_t>(i * step);
        b.Raw("VendorBigBlock", body);
    }
    return b.Build();
}

class KeptBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        tftest::WriteBytes(tmp.path() + "/big.sor", TraceWithBlock(kBig));
        tftest::WriteBytes(tmp.path() + "/plain.sor", TraceWithBlock(0));
    }
    int Read(tftest::RegisteredSlot& slot, const char* name) {
        slot.Name(tmp.path(), name);
        return tracefile::DataFileRead(slot.Rec());
    }
    // Saved under `name` and read back: whether the big block came along.
    bool SavedWithBlock(tftest::RegisteredSlot& slot, const char* name) {
        slot.Name(tmp.path(), name);
        if (tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor) != 0) return false;
        return tftest::ReadBytes(tmp.path() + "/" + name).size() > kBig;
    }

    static constexpr std::size_t kBig = 8u << 20;
    QTemporaryDir tmp;
};

TEST_F(KeptBlocks, ReadingIntoASlotAgainKeepsOneCopy) {
    tftest::RegisteredSlot slot(3);
    ASSERT_EQ(Read(slot, "plain.sor"), 0);
    const std::size_t base = tracefile::detail::KeptBytes();
    ASSERT_EQ(Read(slot, "big.sor"), 0);
    const std::size_t once = tracefile::detail::KeptBytes();
    EXPECT_GE(once, base + kBig);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Read(slot, "big.sor"), 0);
    EXPECT_EQ(tracefile::detail::KeptBytes(), once);
    EXPECT_TRUE(SavedWithBlock(slot, "saved.sor"));

    // A file without such blocks read into the slot frees them.
    ASSERT_EQ(Read(slot, "plain.sor"), 0);
    EXPECT_EQ(tracefile::detail::KeptBytes(), base);
}

// The blocks of a trace copied to another slot number (the current trace,
// a parked one) survive a new read into the slot it came from, and are
// shared, not copied.
TEST_F(KeptBlocks, CopiedTraceKeepsItsBlocks) {
    tftest::RegisteredSlot slot(4), copy(5);
    ASSERT_EQ(Read(copy, "plain.sor"), 0);
    ASSERT_EQ(Read(slot, "plain.sor"), 0);
    const std::size_t base = tracefile::detail::KeptBytes();
    ASSERT_EQ(Read(slot, "big.sor"), 0);
    const std::size_t once = tracefile::detail::KeptBytes();
    copy.Rec() = slot.Rec();
    tracefile::KeptBlocksCopy(5, 4);
    EXPECT_EQ(tracefile::detail::KeptBytes(), once);

    ASSERT_EQ(Read(slot, "plain.sor"), 0);
    EXPECT_EQ(tracefile::detail::KeptBytes(), once);
    EXPECT_TRUE(SavedWithBlock(copy, "copy.sor"));
    EXPECT_FALSE(SavedWithBlock(slot, "slot.sor"));

    // A ".dat" holding the trace names its blocks while a slot keeps them.
    copy.Name(tmp.path(), "copy.dat");
    ASSERT_EQ(tracefile::DataFileWrite(copy.Rec(), tracefile::kKindDat), 0);
    ASSERT_EQ(Read(slot, "copy.dat"), 0);
    ASSERT_EQ(Read(copy, "plain.sor"), 0);
    EXPECT_EQ(tracefile::detail::KeptBytes(), once);
    EXPECT_TRUE(SavedWithBlock(slot, "fromdat.sor"));
    ASSERT_EQ(Read(slot, "plain.sor"), 0);
    EXPECT_EQ(tracefile::detail::KeptBytes(), base);
}

// A read that fails leaves what the slot kept, as it leaves its record.
TEST_F(KeptBlocks, FailedReadKeepsTheSlotsBlocks) {
    tftest::RegisteredSlot slot(6);
    ASSERT_EQ(Read(slot, "big.sor"), 0);
    const std::size_t once = tracefile::detail::KeptBytes();
    std::vector<std::uint8_t> cut = TraceWithBlock(0);
    cut.resize(cut.size() / 2);
    tftest::WriteBytes(tmp.path() + "/cut.sor", cut);
    EXPECT_EQ(Read(slot, "cut.sor"), tracefile::kErrNotReadable);
    EXPECT_EQ(tracefile::detail::KeptBytes(), once);
    EXPECT_TRUE(SavedWithBlock(slot, "after.sor"));
}

// Large blocks are kept as shares of the file image they were read in: a
// slot's block stays as read while other large files are read into other
// slots again and again, and each is saved with its own bytes.
TEST_F(KeptBlocks, LargeBlocksKeepTheirBytesAcrossOtherReads) {
    tftest::WriteBytes(tmp.path() + "/other.sor", TraceWithBlock(kBig, 13));
    tftest::RegisteredSlot slot(3), other(4);
    ASSERT_EQ(Read(slot, "big.sor"), 0);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Read(other, "other.sor"), 0);
    slot.Name(tmp.path(), "big2.sor");
    ASSERT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor), 0);
    other.Name(tmp.path(), "other2.sor");
    ASSERT_EQ(tracefile::DataFileWrite(other.Rec(), tracefile::kKindSor), 0);
    // Written again by this library, each file is what it wrote the first time.
    for (const char* name : {"big", "other"}) {
        tftest::RegisteredSlot again(5);
        ASSERT_EQ(Read(again, (std::string(name) + "2.sor").c_str()), 0);
        again.Name(tmp.path(), (std::string(name) + "3.sor").c_str());
        ASSERT_EQ(tracefile::DataFileWrite(again.Rec(), tracefile::kKindSor), 0);
        EXPECT_EQ(tftest::ReadBytes(tmp.path() + "/" + name + "2.sor"),
                  tftest::ReadBytes(tmp.path() + "/" + name + "3.sor"))
            << name;
    }
    const std::vector<std::uint8_t> big = tftest::ReadBytes(tmp.path() + "/big2.sor");
    const std::vector<std::uint8_t> other2 = tftest::ReadBytes(tmp.path() + "/other2.sor");
    ASSERT_EQ(big.size(), other2.size());
    EXPECT_NE(big, other2);
    // The block's bytes, found by their pattern, are the original ones.
    std::vector<std::uint8_t> body(kBig);
    for (std::size_t i = 0; i < kBig; ++i) body[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_NE(std::search(big.begin(), big.end(), body.begin(), body.end()), big.end());
}

}  // namespace
