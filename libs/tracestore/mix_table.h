// The mix event table: the events of several traces of one measurement in
// one list, made by the analysis library and read back here by row. Rows are
// numbered from 0.
#pragma once

#include <cstdint>
#include <vector>

#include "model/trace_record.h"

namespace tracestore {

struct MixRow {
    model::EventEntry Event{};    // the event as its trace held it when the table was made
    std::int16_t Slot = 0;        // slot of the trace the event belongs to
    std::int16_t EventNo = 0;     // event number within that trace, 1-based
    std::int16_t MixNo = 0;       // mix number, 1-based; shared by the events at one place
    std::int32_t Wavelength = 0;  // nominal wavelength of the trace, nm
};

// Replaces the whole table (the analysis library's a_MixTable writes it).
void SetMixTable(std::vector<MixRow> rows);

// Kind 1 copies rows first .. first + count - 1 of the mix event table, as
// far as they exist, into the three arrays: the event, its mix number and
// its trace's wavelength. Returns the number of rows copied; -1 for another
// kind, a negative first row or count, or a missing array.
int dg_GetEventTable2(int kind, int first, int count, model::EventEntry* events, std::int16_t* mixNo,
                      std::int32_t* wavelength);

// Number of rows; 0 = no mix table.
int d2_Mixeventnum();

// Slot, event number and mix number of a row; -1 for a row that does not exist.
int d_mixtracenum(int row);
int d_mixeventnum(int row);
int d_mixmixno(int row);

}  // namespace tracestore
