// An event table as the judge reads it: each row's place and figures in
// kilometres and dB, from the record's fields alone.
#pragma once

#include <string>
#include <vector>

#include "model/trace_record.h"

namespace judge {

// The table's event types (the record's EventType field).
enum Kind { kNonReflective = 0, kReflective = 1, kSaturated = 2, kEnd = 4, kGroup = 5 };

struct Row {
    double km;      // from the trace's first point
    double lossDb;  // NaN: none
    int kind;
    double reflDb;  // reflectance; NaN: none
    double cumDb;   // loss from the fibre's start to the event; NaN: none
    bool used = false;
};

// Kilometres of fibre in `pos` record positions (100 ps round trip).
double PositionToKm(double pos, double ior);

std::vector<Row> RowsOf(const model::TraceRecord& r, double ior);

// A distance or a figure as a verdict names it: "850.0 m", "1.234 km";
// "0.123 dB".
std::string Km(double km);
std::string Db(double db);

}  // namespace judge
