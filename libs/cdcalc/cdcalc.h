// The dispersion library. So far it keeps the two addresses the program
// registers at start-up: its graph data array and its unit flag. The graph
// calls work on them for the rest of the run.
#pragma once

#include <cstdint>

namespace cdcalc {

// Points of the program's graph data array (CDGraphDataPos).
inline constexpr int kGraphDataPoints = 35001;

// Registers the graph data (kGraphDataPoints doubles) and the unit flag
// (0 nm, 1 THz). Returns 0.
int a_SetCdGraphDataPos(double* graphData, std::int16_t* unitFlag);

// What was registered last; nullptr before the first registration.
double* RegisteredGraphData();
std::int16_t* RegisteredUnitFlag();

}  // namespace cdcalc
