// The trail of a search: which stage and rule decided each event of the
// table, the fibre end, the total and the candidates left out. The search marks its
// events with their rules as it goes (EventWhy); a trail is collected only
// while a SearchTrail is kept on the thread (KeepTrail), never otherwise.
#pragma once

#include <cstddef>
#include <vector>

#include "libs/analysis/search_event.h"

namespace analysis::detail {

struct SearchTrail {
    // The last search's events as it returned them, each with its rules:
    // entry i of the table it wrote.
    std::vector<Event> events;
    // The fibre end's rules, in the order the stages decided them.
    std::vector<const char*> end;
    // The candidates left out, each at its start point, with the rule.
    struct Dropped {
        int start;
        const char* rule;
    };
    std::vector<Dropped> dropped;
    // The total's rule, named where the table's figures are derived.
    const char* total = nullptr;
    // What the total leaves out before a zero offset inside the fibre.
    const char* totalZero = nullptr;
    // The rule each section's loss (the fibre before entry i) was read by.
    std::vector<const char*> sections;
};

// The trail the searches on this thread write to; null (no trail) unless
// a KeepTrail is alive.
inline thread_local SearchTrail* trailSink = nullptr;
inline SearchTrail*& TrailSink() { return trailSink; }

inline void NoteEnd(const char* rule) {
    if (SearchTrail* t = TrailSink()) t->end.push_back(rule);
}
inline void NoteSection(int i, const char* rule) {
    if (SearchTrail* t = TrailSink(); t && i >= 0) {
        if (t->sections.size() <= static_cast<std::size_t>(i)) t->sections.resize(static_cast<std::size_t>(i) + 1);
        t->sections[static_cast<std::size_t>(i)] = rule;
    }
}
inline void NoteDropped(int start, const char* rule) {
    if (SearchTrail* t = TrailSink()) t->dropped.push_back({start, rule});
}

// Keeps the trail of the searches on this thread in `trail` while it
// lives; each search starts it afresh.
class KeepTrail {
public:
    explicit KeepTrail(SearchTrail& trail) : before_(TrailSink()) { TrailSink() = &trail; }
    ~KeepTrail() { TrailSink() = before_; }
    KeepTrail(const KeepTrail&) = delete;
    KeepTrail& operator=(const KeepTrail&) = delete;

private:
    SearchTrail* before_;
};

}  // namespace analysis::detail
