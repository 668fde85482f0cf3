// The panel limit: which fibres the out-of-limit file list collects, the
// limit text, and the entry rules of the two limit dialogs.
#include "filesets/core/panel_limit.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "libs/tracestore/tracestore.h"

namespace {

using filesets::PanelLimit;
using model::kNoValue;

// Each test fills the workspace through Losses. Collect and Flags then turn the outcome into
// strings, so one comparison covers order, values and the flags left on the fibres.
class ErrorFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        tracestore::d_ini_commem();
        // The same 20000 is passed to LimitText together with ws->Units in the limit text test.
        ws->LangOffset = 20000;
        model::SetUnitFormat(*ws);
    }
    void TearDown() override { tracestore::d_ini_commem(); }

    // Fibre i's loss is losses[i].
    void Losses(std::initializer_list<std::int32_t> losses) {
        // Losses renews the whole set, so each row of a table starts from new records. FiberNum is
        // set as well because Flags loops up to it.
        model::RenewFiberSet(*ws, static_cast<int>(losses.size()));
        ws->FiberNum = static_cast<std::int16_t>(losses.size());
        int i = 0;
        for (std::int32_t v : losses) ws->FiberWaveRec(i++).LossResult.Loss = v;
    }
    // "fibre:value" of each collected entry, and the flags of every fibre.
    QString Collect(const PanelLimit& limit, bool out) {
        // Collecting also writes LimitFlag, so Flags shows a row's result only when it is read
        // after this call.
        QStringList parts;
        for (const filesets::ErrorFileEntry& e : filesets::CollectErrorFiles(*ws, limit, out))
            parts << QStringLiteral("%1:%2").arg(e.Fiber).arg(e.Value);
        return parts.join(QLatin1Char(' '));
    }
    QString Flags() {
        QStringList parts;
        for (int i = 0; i < ws->FiberNum; ++i) parts << QString::number(ws->FiberWaveRec(i).LimitFlag);
        return parts.join(QLatin1Char(' '));
    }

    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
};

// Type 1 tests the lower bound, 2 the upper, 3 both, and 0 sets no limit. A fibre is within only
// when strictly inside, so 1000 is out at lower 1000 and 5000 is out at upper 5000. Entries are
// sorted by value, and the two fibres at 1000 keep fibre order.
TEST_F(ErrorFilesTest, FibresOutsideOrWithinTheLimitSmallestFirst) {
    const std::int32_t N = kNoValue;
    struct Row {
        const char* what;
        PanelLimit limit;
        bool out;
        const char* collected;
        const char* flags;
    };
    // Losses: 3.000, 1.000, no value, 1.000, 5.000.
    const Row rows[] = {
        {"no limit, within: every fibre, no value last",
         {0, 0, 0, 0},
         false,
         "1:1000 3:1000 0:3000 4:5000 2:2147483647",
         "7 7 7 7 7"},
        {"no limit, outside: none", {0, 0, 0, 0}, true, "", "7 7 7 7 7"},
        {"lower only is strict", {0, 1, 1000, 0}, true, "1:1000 3:1000 2:2147483647", "0 -1 -1 -1 0"},
        {"lower only, within", {0, 1, 1000, 0}, false, "0:3000 4:5000", "0 -1 -1 -1 0"},
        {"upper only", {0, 2, 0, 5000}, true, "4:5000 2:2147483647", "0 0 -1 0 -1"},
        {"both", {0, 3, 1000, 5000}, true, "1:1000 3:1000 4:5000 2:2147483647", "0 -1 -1 -1 -1"},
        {"an unknown item collects nothing", {7, 3, 1000, 5000}, false, "", "7 7 7 7 7"},
        {"an unknown type collects nothing", {0, 4, 1000, 5000}, false, "", "7 7 7 7 7"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Losses({3000, 1000, N, 1000, 5000});
        // Judging writes only 0 or -1, so a 7 still there afterwards shows that the flag was not
        // touched.
        for (int i = 0; i < 5; ++i) ws->FiberWaveRec(i).LimitFlag = 7;
        EXPECT_EQ(Collect(r.limit, r.out), QString::fromLatin1(r.collected));
        EXPECT_EQ(Flags(), QString::fromLatin1(r.flags));
    }
}

// The four results hold 1 to 4, so a mix-up between items shows in the number: item 2 must read
// SpliceLoss and give 3. Item 4 has no result and gives kNoValue.
TEST_F(ErrorFilesTest, EachItemJudgesItsOwnResult) {
    Losses({0});
    model::TraceRecord& f = ws->FiberWaveRec(0);
    f.LossResult.Loss = 1;
    f.LossResult.LossPerDist = 2;
    f.SpliceResult.SpliceLoss = 3;
    f.LossResult.TORL = 4;
    for (int item = 0; item < 4; ++item) EXPECT_EQ(filesets::JudgedValue(f, item), item + 1);
    EXPECT_EQ(filesets::JudgedValue(f, 4), kNoValue);

    // An empty set collects nothing.
    ws->FiberNum = 0;
    // The record of fibre 0 still holds a loss of 1 here. The empty result shows that FiberNum
    // bounds the collection, not the records present.
    EXPECT_EQ(Collect({0, 0, 0, 0}, false), "");
}

// Bounds are in thousandths and shown with two decimals, padded to five characters: 1000 gives "
// 1.00" and 12340 gives "12.34". Type 0 ignores the bounds even when they are set, and the item
// picks the name.
TEST_F(ErrorFilesTest, LimitTextInTheLevelFormat) {
    struct Row {
        PanelLimit limit;
        const char* text;
    };
    const Row rows[] = {
        {{0, 0, 1000, 5000}, "No Limit"},
        {{0, 1, 1000, 5000}, " 1.00 < Loss"},
        {{1, 2, 1000, 5000}, "F.Loss <  5.00"},
        {{0, 3, 1000, 5000}, " 1.00 < Loss <  5.00"},
        {{2, 3, -250, 12340}, "-0.25 < S.Loss < 12.34"},
        {{3, 2, 0, 60000}, "T.R.Loss < 60.00"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(filesets::LimitText(r.limit, ws->Units, 20000), QString::fromUtf8(r.text)) << r.text;
}

// Boxes are read in dB and stored in thousandths, with a comma accepted as the decimal point. Type
// is 1 for the lower switch plus 2 for the upper, and the bounds are swapped only when both are
// on.
TEST(LimitDlgOk, TheEntryBecomesThePanelLimit) {
    struct Row {
        const char* what;
        const char* lower;
        const char* upper;
        bool lowerOn, upperOn;
        int option;
        bool accepted;
        std::int16_t item, type;
        std::int32_t lo, hi;
    };
    // A limit that is on must lie within 100 dB or the whole entry is refused, while one that is
    // off is clamped to 1000 dB, stored as 1000000. Options 0 and 1 give the item of the same
    // number, option 2 gives item 3. 0.0625 and 0.1875 are exact in binary, so 62.5 and 187.5 are
    // true ties and round to 62 and 188.
    const Row rows[] = {
        {"both on, reversed: swapped", "5", "2", true, true, 0, true, 0, 3, 2000, 5000},
        {"lower only keeps the order", "5", "2", true, false, 1, true, 1, 1, 5000, 2000},
        {"an upper limit on beyond 100 dB", "1", "150", false, true, 0, false, 2, 0, 7, 8},
        {"an upper limit off is kept", "1", "150", false, false, 0, true, 0, 0, 1000, 150000},
        {"a lower limit on beyond -100 dB", "-100.001", "0", true, false, 0, false, 2, 0, 7, 8},
        {"a limit off is held to 1000 dB", "99999999", "-99999999", false, false, 2, true, 3, 0, 1000000, -1000000},
        {"empty boxes are 0", "", "", true, true, 0, true, 0, 3, 0, 0},
        {"options hidden keep the item", "0,5", "1.5", true, true, -1, true, 2, 3, 500, 1500},
        {"halves to the even neighbour", "0.0625", "0.1875", true, true, 0, true, 0, 3, 62, 188},
    };
    // A refused entry must return exactly this limit. Its item 2 is also what option -1 keeps.
    const PanelLimit current{2, 0, 7, 8};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const filesets::LimitEntryResult res = filesets::LimitDlgOk(
            {QString::fromLatin1(r.lower), QString::fromLatin1(r.upper), r.lowerOn, r.upperOn, r.option}, current);
        EXPECT_EQ(res.Accepted, r.accepted);
        EXPECT_EQ(res.Limit.Item, r.item);
        EXPECT_EQ(res.Limit.Type, r.type);
        EXPECT_EQ(res.Limit.Lower, r.lo);
        EXPECT_EQ(res.Limit.Upper, r.hi);
    }
}

TEST(EventLimitEntry, LoadShowsGeneralNumbersAndStoreLimitsThem) {
    model::SettingsBlock ini{};
    ini.Limit100[0] = 1500;
    ini.Limit100[3] = 60000;
    ini.Limit100[4] = -250;
    // Check i is bit i of LimitOn and the fibre end is bit 8, so 8 + 256 switches on Checks[3] and
    // FiberEnd.
    ini.LimitOn = 8 + 256;
    const filesets::EventLimitEntry loaded = filesets::LoadEventLimits(ini);
    EXPECT_EQ(loaded.Values[0], "1.5");
    EXPECT_EQ(loaded.Values[3], "60");
    EXPECT_EQ(loaded.Values[4], "-0.25");
    EXPECT_EQ(loaded.Values[1], "0");
    EXPECT_TRUE(loaded.Checks[3]);
    EXPECT_FALSE(loaded.Checks[0]);
    EXPECT_TRUE(loaded.FiberEnd);

    filesets::EventLimitEntry e;
    // This covers the comma, both clamps, the empty box, text that is no number, a tie, and values
    // exactly on the 1000 dB bounds, which pass unchanged.
    e.Values = {"1,25", "2000", "-5000", "", "abc", "0.0625", "1000", "-1000"};
    e.Checks = {true, true, false, true, false, false, false, false};
    e.FiberEnd = false;
    // The entry is corrected in place too: box 3 was checked but empty, so it comes back as "0"
    // and unchecked. LimitOn is rebuilt rather than added to, which drops the earlier 8 and 256.
    filesets::StoreEventLimits(e, ini);
    const std::int32_t expected[8] = {1250, 1000000, -1000000, 0, 0, 62, 1000000, -1000000};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ini.Limit100[i], expected[i]) << i;
    EXPECT_EQ(ini.LimitOn, 1 + 2) << "an emptied box switches its limit off";
    EXPECT_EQ(e.Values[3], "0");
    EXPECT_FALSE(e.Checks[3]);

    // Only the splice upper limit and the fibre end: 2 + 256.
    e.Checks = {false, true, false, false, false, false, false, false};
    e.FiberEnd = true;
    filesets::StoreEventLimits(e, ini);
    EXPECT_EQ(ini.LimitOn, 258);
}

}  // namespace
