/*
 * Turns a record's event table into rows in kilometres and dB, and prints such figures for
 * verdicts.
 */
#include "testsupport/judge/table_rows.h"

#include <cmath>
#include <cstdio>

namespace judge {

// Takes light at 3e8 m/s: at an index of 1.5, position 100000 is 1 km.
double PositionToKm(double pos, double ior) { return pos * 1.5 / (ior * 1e5); }

std::vector<Row> RowsOf(const model::TraceRecord& r, double ior) {
    std::vector<Row> out;
    for (int i = 0; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        // Return loss changes sign to become reflectance: 45000 reads as -45 dB.
        out.push_back({PositionToKm(e.Position[0], ior), e.SpliceLoss == model::kNoValue ? NAN : e.SpliceLoss / 1000.0,
                       e.EventType, e.ReturnLoss == model::kNoValue ? NAN : -e.ReturnLoss / 1000.0,
                       e.CumLoss == model::kNoValue ? NAN : e.CumLoss / 1000.0});
    }
    return out;
}

std::string Km(double km) {
    char b[32];
    // The unit is chosen before rounding, so 0.99996 km prints as "1000.0 m".
    if (std::fabs(km) < 1.0)
        std::snprintf(b, sizeof b, "%.1f m", km * 1000.0);
    else
        std::snprintf(b, sizeof b, "%.3f km", km);
    return b;
}

std::string Db(double db) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f dB", db);
    return b;
}

}  // namespace judge
