// The event as the search finds and measures it, the thresholds it judges
// events by, and what else the search saw: the types the search's public
// calls and its internal stages share.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/analysis/trace_access.h"

namespace analysis::detail {

// Thresholds in 0.001 dB: splice loss, return loss (a reflection counts
// when its return loss is at or below it), fibre-end loss.
struct Thresholds {
    std::int32_t splice = 200;
    std::int32_t refl = 55000;
    std::int32_t end = 3000;
};

// Which stage and rule decided an event: short stable names (the deciding
// function and a few words) that a search trail (search_trail.h) reports.
// The search only ever writes them: a store where a stage decides.
struct EventWhy {
    const char* found = nullptr;   // the scale or stage that found it
    const char* place = nullptr;   // what placed its start last
    const char* joined = nullptr;  // the last stage that joined a neighbour to it
    const char* kept = nullptr;    // the rule that listed it
    const char* loss = nullptr;    // how its loss was read
    const char* kind = nullptr;    // the rule of its kind
};

// One event while it is searched or measured, in point indexes.
struct Event {
    int start = 0;    // the event point
    int end = 0;      // last point of its transition; the right range starts after it
    int rises = 0;    // separate rising edges inside it; two or more make a group
    int region = -1;  // the detected stretch it was split from, -1 when whole
    std::int16_t kind = 0;
    // False for a clear feature that stays below the thresholds: it is not
    // reported, but no least-squares range reaches across it.
    bool report = true;

    // Measurement.
    int la = 0, lb = -1, ra = 0, rb = -1;  // left and right least-squares ranges
    Line left, right;
    bool lossOk = false;
    double loss = 0, lossErr = 0;  // 0.001 dB
    int peak = -1;                 // point of the highest smoothed level
    bool peakOk = false;           // a reflection stands out of the backscatter
    double height = 0;             // peak above the backscatter before the event, 0.001 dB
    bool saturated = false;
    double sigma = 0;  // point noise next to the event, 0.001 dB

    EventWhy why;
};

// What the search saw besides its events: every feature it kept, those
// below the thresholds included (each bounds its neighbours' ranges), and
// the first point of the noise floor (the point count when there is none).
struct SearchFeatures {
    std::vector<Event> all;
    int noiseStart = 0;
};

}  // namespace analysis::detail
