// What the judge is given and what it says: a threshold set a table was
// searched at, and its verdict on the table.
#pragma once

#include <cstdint>
#include <string>

namespace judge {

// Thresholds in 0.001 dB: splice loss, return loss, fibre end. All zero:
// the trace's own (what its record holds).
struct ThresholdSet {
    const char* name;
    std::int32_t splice, refl, end;
    bool userSet;  // one of the four sets a user commonly types
};

// A table's verdict at one threshold set: right, or what was wrong.
struct Verdict {
    bool right = true;
    bool off = false;  // a real trace's total or end off (at sets where they are judged)
    std::string why;
};

}  // namespace judge
