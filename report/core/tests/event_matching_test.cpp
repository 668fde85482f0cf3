// Pairing events of two traces and the fibre's first and last events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <memory>
#include <vector>

#include "report/core/event_matching.h"

namespace {

using report::kNoMatch;

// A record whose events lie at the given positions (zero offset `zero`).
std::unique_ptr<model::TraceRecord> Positions(std::vector<std::int32_t> positions, std::int32_t zero = 0,
                                              std::int32_t end = 100000) {
    auto r = std::make_unique<model::TraceRecord>();
    model::EmptyRecord(*r);
    r->ZeroOffset = zero;
    r->FiberEndPos = end;
    // The positions must fit into the Events table; the longest random table below has 99.
    for (std::size_t i = 0; i < positions.size(); ++i) r->Events[i].Position[0] = positions[i];
    r->EventCount = static_cast<std::int16_t>(positions.size());
    return r;
}

// Matches the full event ranges of both records. The list is prefilled with -7, so an entry that
// MatchEvents did not write stands out from a match and from kNoMatch. Direction -1 compares
// distances as they are; 0 mirrors the other trace's distances about the base's fibre length.
std::vector<std::int16_t> Match(const model::TraceRecord& base, const model::TraceRecord& other, std::int16_t dir) {
    std::vector<std::int16_t> m(model::kMaxEvents, -7);
    report::MatchEvents(base, 0, static_cast<std::int16_t>(base.EventCount - 1), other, 0,
                        static_cast<std::int16_t>(other.EventCount - 1), m, dir);
    m.resize(static_cast<std::size_t>(base.EventCount));
    return m;
}

TEST(EventMatching, NearestFreeEventWithinFourPercent) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> base, other;
        std::int16_t dir;
        std::int32_t otherZero, baseEnd;
        std::vector<std::int16_t> matches;
    };
    // The window is 4% of the base distance, ends included: 400 around 10000, so 9600 and 10400
    // match and 9599 does not. At distance 0 the window is empty but for 0 itself, and a negative
    // distance matches nothing. Mirrored, 20100 less the zero offset 100 is 20000, and 50000 -
    // 20000 gives 30000. In the mirrored tie 39800 and 40200 become 10200 and 9800, and the
    // smaller wins, which is index 1.
    const Case cases[] = {
        {"lower bound", {10000}, {9600}, -1, 0, 100000, {0}},
        {"upper bound", {10000}, {10400}, -1, 0, 100000, {0}},
        {"outside", {10000}, {9599}, -1, 0, 100000, {kNoMatch}},
        {"at the start", {0, 0}, {1, 0}, -1, 0, 100000, {1, kNoMatch}},
        {"before the start", {-5}, {-5, 0}, -1, 0, 100000, {kNoMatch}},
        {"tie goes nearer the start", {10000}, {9800, 10200}, -1, 0, 100000, {0}},
        {"tie mirrored", {10000}, {39800, 40200}, 0, 0, 50000, {1}},
        {"used event skipped", {10000, 10100}, {10050, 10300}, -1, 0, 100000, {0, 1}},
        {"used and nothing else", {10000, 10040}, {10050}, -1, 0, 100000, {0, kNoMatch}},
        {"mirrored distance", {30000}, {20100}, 0, 100, 50000, {0}},
    };
    for (const Case& c : cases) {
        const auto base = Positions(c.base, 0, c.baseEnd);
        const auto other = Positions(c.other, c.otherZero);
        EXPECT_EQ(Match(*base, *other, c.dir), c.matches) << c.what;
    }
}

TEST(EventMatching, RangesOutsideTheTablesAreNotRead) {
    const auto base = Positions({10000, 20000});
    const auto other = Positions({10000});
    std::vector<std::int16_t> m(3, -7);
    // A base range starting below 0 leaves the output untouched, whereas a bad range of the other
    // trace, as in the last call, still writes kNoMatch for the base events.
    report::MatchEvents(*base, -1, 1, *other, 0, 0, m, -1);
    EXPECT_EQ(m, (std::vector<std::int16_t>{-7, -7, -7}));
    report::MatchEvents(*base, 0, 120, *other, 0, 120, m, -1);  // cut to the two base events
    EXPECT_EQ(m, (std::vector<std::int16_t>{0, kNoMatch, -7}));
    report::MatchEvents(*base, 0, 1, *other, -1, 0, m, -1);  // no other range: nothing matches
    EXPECT_EQ(m, (std::vector<std::int16_t>{kNoMatch, kNoMatch, -7}));
}

TEST(EventMatching, FiberEndAndFirstEventAfterStart) {
    auto r = Positions({100, 200, 300, 400});
    const std::int16_t types[] = {0, 1, 4, 4};
    for (int i = 0; i < 4; ++i) r->Events[i].EventType = types[i];
    std::int16_t count = 4;
    // The first end event (type 4) wins. With none the count itself comes back, so a result equal
    // to the count means no end was found, and a count beyond the table is cut to kMaxEvents.
    EXPECT_EQ(report::GetFiberEndEventNo(r->Events, count), 2);
    r->Events[2].EventType = 0;
    r->Events[3].EventType = 0;
    EXPECT_EQ(report::GetFiberEndEventNo(r->Events, count), 4);
    count = 0;
    EXPECT_EQ(report::GetFiberEndEventNo(r->Events, count), 0);
    count = 500;
    EXPECT_EQ(report::GetFiberEndEventNo(r->Events, count), model::kMaxEvents);

    r->ZeroOffset = 100;
    // The event must lie strictly after the zero offset: the one at 100 is passed over and index
    // 1, at 200, is returned. With the offset at 400 no event is left and the result is -1.
    EXPECT_EQ(report::GetFirstEventAfterStart(*r), 1);
    r->ZeroOffset = 400;
    EXPECT_EQ(report::GetFirstEventAfterStart(*r), -1);
    r->EventCount = 0;
    r->ZeroOffset = 0;
    EXPECT_EQ(report::GetFirstEventAfterStart(*r), -1);
}

// The window search of MatchEvents gives what a scan of every event with
// FindMatchCandidates and ChooseNearestCandidate gives, also for event
// tables out of position order, ties and both directions.
TEST(EventMatching, WindowSearchAgreesWithTheScan) {
    // The fixed seed repeats the same tables, so a failing round can be run again.
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        // Counts from 0 include empty tables, and positions from -2000 put events before the fibre
        // start.
        std::uniform_int_distribution<int> count(0, 99), pos(-2000, 100000), coarse(0, 20);
        const auto table = [&] {
            std::vector<std::int32_t> p(static_cast<std::size_t>(count(random)));
            // Some tables on a coarse grid, so that equal distances occur.
            const bool grid = round % 3 == 0;
            for (std::int32_t& x : p) x = grid ? 5000 * coarse(random) : pos(random);
            // Odd rounds stay unsorted, so a window search that relied on the stored order would
            // miss events there.
            if (round % 2 == 0) std::sort(p.begin(), p.end());
            return Positions(p, round % 5 == 0 ? 1000 : 0);
        };
        const auto base = table();
        const auto other = table();
        for (std::int16_t dir : {std::int16_t{-1}, std::int16_t{0}}) {
            const std::vector<std::int16_t> fast = Match(*base, *other, dir);
            // Starts empty for each direction, since the two matchings are independent.
            std::vector<bool> used(model::kMaxEvents, false);
            const double length = static_cast<double>(base->FiberEndPos) - base->ZeroOffset;
            // Events go in table order, because an earlier one takes its partner away from the
            // later ones. Another order could give other pairs from the same tables.
            for (int e = 0; e < base->EventCount; ++e) {
                const double d = static_cast<double>(base->Events[e].Position[0]) - base->ZeroOffset;
                const auto c = report::FindMatchCandidates(*other, 0, static_cast<std::int16_t>(other->EventCount - 1),
                                                           used, d, dir == -1, length);
                const std::int16_t choice = report::ChooseNearestCandidate(*other, c, d, dir == -1, length);
                // Stops at the first difference, as the used marks would no longer describe the
                // fast result after it.
                ASSERT_EQ(fast[static_cast<std::size_t>(e)], choice) << "round " << round << " event " << e;
                if (choice != kNoMatch) used[static_cast<std::size_t>(choice)] = true;
            }
        }
    }
}

}  // namespace
