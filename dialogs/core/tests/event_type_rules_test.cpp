// The event-type proposal and its Group Event offer.
#include <gtest/gtest.h>

#include <memory>

#include "dialogs/core/event_type_rules.h"

namespace {

using dialogs::ProposeEventType;

TEST(EventTypeProposal, ByEditAndCurrentEvent) {
    struct Case {
        const char* name;
        std::int16_t editOp, type, ghost, group;
        std::int32_t neighbour;  // position of event 2; the current event 1 spans 1000..2000
        // The choice handed in as previous comes back unchanged in the type 5 row (1) and the
        // delete row (2). In the other rows it differs from the expected choice, so a proposal
        // that merely returned it would fail.
        std::int16_t current, shown, previous;
        std::int16_t choice;
        bool groupEnabled;
    } cases[] = {
        {"adding proposes Reflect", 0, 0, 1, 1, 9999, 1, 3, 4, 0, true},
        {"ghost wins over group", 3, 1, 1, 1, 1500, 1, 3, 0, 4, true},
        {"grouped with a neighbour", 2, 1, 0, 1, 2000, 1, 3, 0, 3, true},
        {"non-reflective", 3, 0, 0, 0, 1500, 1, 3, 4, 1, true},
        {"fibre end", 3, 4, 0, 0, 1500, 1, 3, 4, 2, true},
        {"type 5 keeps the last choice", 3, 5, 0, 0, 1500, 1, 3, 1, 1, true},
        {"no event in the span", 3, 1, 0, 1, 2001, 1, 3, 4, 0, false},
        {"last shown event", 3, 1, 0, 1, 1500, 3, 3, 4, 0, false},
        {"delete proposes nothing", 1, 0, 0, 0, 1500, 1, 3, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = std::make_unique<model::TraceRecord>();
        r->EditOp = c.editOp;
        r->CurEvent = c.current;
        model::EventEntry& cur = r->Events[c.current - 1];
        cur.EventType = c.type;
        cur.GhostFlag = c.ghost;
        cur.GroupFlag = c.group;
        cur.Position[0] = 1000;
        cur.Position[3] = 2000;
        // Event 1 needs its span set separately because cur is event 3 in the row for the last
        // shown event.
        r->Events[0].Position[0] = 1000;
        r->Events[0].Position[3] = 2000;
        r->Events[1].Position[0] = c.neighbour;
        // Event 3 starts far past the span, which leaves event 2 as the only possible neighbour:
        // at 2000 it still counts as inside, at 2001 it does not. Where event 3 is current, this
        // replaces the 1000 written through cur.
        r->Events[2].Position[0] = 99999;
        const auto p = ProposeEventType(*r, c.shown, c.previous);
        EXPECT_EQ(p.Choice, c.choice);
        EXPECT_EQ(p.GroupEnabled, c.groupEnabled);
    }
}

}  // namespace
