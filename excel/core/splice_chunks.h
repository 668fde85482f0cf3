// The splice-loss summaries copied onto the report sheet in column chunks:
// each chunk holds at most seven splice columns with their three heading
// rows and the row titles; the columns right of the splices and the closing
// rows under the table follow the last chunk, and the rows are cut into
// blocks that fit the page.
//
// Work sheet read: header rows 1-6, heading rows 7-9, table rows from row
// 10, row titles in columns A and B, splice columns from column C (each with
// a heading in row 7), four heading and five table columns right of the
// last splice column, and the closing rows under the table.
#pragma once

#include <cstdint>

#include "excel/core/divide_state.h"
#include "excel/core/job_progress.h"

namespace excel {

class DivideBooks;
class DividePages;

class SpliceChunks {
public:
    // Everything given outlives the chunks.
    SpliceChunks(JobProgress& progress, DivideState& d, DivideBooks& books, DividePages& pages);

    // The splice summary work sheet of wavelength `wave` (1..3) onto the
    // report sheet.
    void CopySpliceTable(std::int16_t wave);
    // 0, 2, 3, 4 or 5.
    std::int16_t FindSpliceChunk(CellPos& position, CellBlock& chunk, std::int16_t& counter);

private:
    JobProgress& progress_;
    DivideState& D;
    DivideBooks& books_;
    DividePages& pages_;
};

}  // namespace excel
