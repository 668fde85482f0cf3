/*
 * Keeps one process-wide list of mix rows, which SetMixTable replaces whole and the readers use by
 * index. Single-row reads and the block copy share one bounds check, so a row outside the list
 * ends in -1 or a shorter copy.
 */
#include "libs/tracestore/mix_table.h"

#include <utility>

namespace tracestore {
namespace {

std::vector<MixRow>& Table() {
    static std::vector<MixRow> rows;
    return rows;
}

// The pointer holds only until the next SetMixTable, so callers use it at once and do not keep it.
const MixRow* RowAt(int row) {
    const std::vector<MixRow>& t = Table();
    if (row < 0 || static_cast<std::size_t>(row) >= t.size()) return nullptr;
    return &t[static_cast<std::size_t>(row)];
}

}  // namespace

void SetMixTable(std::vector<MixRow> rows) { Table() = std::move(rows); }

int dg_GetEventTable2(int kind, int first, int count, model::EventEntry* events, std::int16_t* mixNo,
                      std::int32_t* wavelength) {
    if (kind != 1 || first < 0 || count < 0 || !events || !mixNo || !wavelength) return -1;
    int copied = 0;
    for (; copied < count; ++copied) {
        // With 3 rows, first 1 and count 4, rows 1 and 2 are copied, row 3 ends the loop and the
        // result is 2.
        const MixRow* r = RowAt(first + copied);
        if (!r) break;
        events[copied] = r->Event;
        mixNo[copied] = r->MixNo;
        wavelength[copied] = r->Wavelength;
    }
    return copied;
}

int d2_Mixeventnum() { return static_cast<int>(Table().size()); }

int d_mixtracenum(int row) {
    const MixRow* r = RowAt(row);
    return r ? r->Slot : -1;
}

int d_mixeventnum(int row) {
    const MixRow* r = RowAt(row);
    return r ? r->EventNo : -1;
}

int d_mixmixno(int row) {
    const MixRow* r = RowAt(row);
    return r ? r->MixNo : -1;
}

}  // namespace tracestore
