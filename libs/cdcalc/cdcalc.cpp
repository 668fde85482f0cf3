#include "libs/cdcalc/cdcalc.h"

namespace cdcalc {

namespace {

double* g_graphData = nullptr;
std::int16_t* g_unitFlag = nullptr;

}  // namespace

int a_SetCdGraphDataPos(double* graphData, std::int16_t* unitFlag) {
    g_graphData = graphData;
    g_unitFlag = unitFlag;
    return 0;
}

double* RegisteredGraphData() { return g_graphData; }
std::int16_t* RegisteredUnitFlag() { return g_unitFlag; }

}  // namespace cdcalc
