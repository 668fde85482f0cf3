/*
 * Checks the rules for chosen and saved trace files: which loaded slot matches a chosen file,
 * which save types are offered, and which kind and analysis go with a save. The rules work on
 * plain values, so the tests fill slot arrays or tables of cases and compare results, with no file
 * on disk.
 */
#include "mainwindow/core/trace_file_rules.h"

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

SlotFile F(const char* folder, const char* name, std::int16_t group = 0) {
    return {QString::fromLatin1(folder), QString::fromLatin1(name), group};
}

TEST(TraceFileRules, LoadedTracesAreMatchedByFolderAndNameIgnoringCase) {
    SlotFiles loaded{};
    loaded[0] = F("/d/", "a.sor");
    loaded[1] = F("/d/", "b.sor");
    loaded[4] = F("/e/", "a.sor");
    SlotFiles chosen{};
    chosen[0] = F("/d/", "B.SOR");  // another slot, other case
    chosen[2] = F("/d", "a.sor");   // folder without its final "/"
    chosen[3] = F("/d/", "a.sor");  // the same trace again: a second copy
    chosen[5] = F("/E/", "a.sor");
    chosen[6] = F("/f/", "a.sor");  // not loaded
    // Both copies of a.sor take loaded slot 0, because a match does not use a loaded trace up; -1
    // stands for an empty slot or a file that is not loaded.
    const std::array<int, 8> expect = {1, -1, 0, 0, -1, 4, -1, -1};
    EXPECT_EQ(MatchLoadedTraces(loaded, chosen, false), expect);

    std::array<int, 8> none;
    none.fill(-1);
    EXPECT_EQ(MatchLoadedTraces(loaded, chosen, true), none);
}

TEST(TraceFileRules, MembersOfAGroupTakeOverTheMemberAtTheirPlace) {
    SlotFiles loaded{};
    for (int i = 0; i < 3; ++i) loaded[i] = F("/d/", "set.dat", 1);
    loaded[3] = F("/d/", "one.sor");
    SlotFiles chosen{};
    chosen[0] = F("/d/", "one.sor");
    for (int i = 2; i < 5; ++i) chosen[i] = F("/d/", "set.dat", 4);  // moved two slots on, renumbered
    chosen[6] = F("/d/", "set.dat");                                 // typed by hand, no group: the first member
    // Slots 2, 3 and 4 are members 0, 1 and 2 of their group and so take loaded slots 0, 1 and 2;
    // the group numbers 4 and 1 are not compared.
    const std::array<int, 8> expect = {3, -1, 0, 1, 2, -1, 0, -1};
    EXPECT_EQ(MatchLoadedTraces(loaded, chosen, false), expect);
}

TEST(TraceFileRules, SaveAsOffersByModeAndFileKind) {
    struct Case {
        std::int16_t mode, tab, kind;
        // Each place in offered is one save type, 1 when it can be chosen; pre is the index of the
        // one preselected.
        std::array<std::int32_t, 6> offered;
        std::int32_t pre;
    } cases[] = {
        {1, 4, 5, {0, 0, 1, 1, 0, 0}, 3},  // both-ends "Both" tab, whatever the kind
        {1, 0, 5, {1, 1, 1, 0, 0, 1}, 1},  // both-ends, another tab: by the kind
        {0, 4, 7, {0, 1, 1, 0, 0, 0}, 1}, {0, 0, 1, {0, 0, 0, 1, 0, 0}, 3},  {0, 0, 2, {1, 1, 1, 1, 0, 1}, 0},
        {0, 0, 3, {1, 1, 1, 1, 0, 1}, 0}, {0, 0, 10, {0, 0, 0, 0, 1, 0}, 4}, {0, 0, 12, {0, 0, 0, 0, 1, 0}, 4},
        {0, 0, 5, {1, 1, 1, 0, 0, 1}, 1}, {0, 0, 13, {1, 1, 1, 0, 0, 1}, 5}, {0, 0, 4, {1, 1, 1, 0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        const SaveTypeOffer o = SaveTypesFor(c.mode, c.tab, c.kind);
        EXPECT_EQ(o.Offered, c.offered) << c.mode << " " << c.tab << " " << c.kind;
        EXPECT_EQ(o.Preselected, c.pre) << c.mode << " " << c.tab << " " << c.kind;
    }
}

TEST(TraceFileRules, SaveKindsAndSavedAnalysis) {
    const std::int16_t kinds[] = {4, 5, 8, 1, 12, 13};
    for (int t = 0; t < 6; ++t) EXPECT_EQ(SaveKindOf(t), kinds[t]) << t;
    EXPECT_EQ(SaveKindOf(6), -1);
    // Modes 3 and 4 have no value of their own, so the record's 9 passes through.
    const std::int16_t analysis[] = {4, 7, 5, 9, 9, 4};  // modes 0..5, record value 9
    for (int m = 0; m < 6; ++m) EXPECT_EQ(SavedAnalysisFor(static_cast<std::int16_t>(m), 9), analysis[m]) << m;
}

}  // namespace
