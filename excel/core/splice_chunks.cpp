// The splice-loss summaries copied onto the report sheet in column chunks.
#include "excel/core/report_divide.h"

namespace excel {

// filled by the pictures/chunks code
void ReportDivide::CopySpliceTable(std::int16_t) {}
// filled by the pictures/chunks code
std::int16_t ReportDivide::FindSpliceChunk(CellPos&, CellBlock&, std::int16_t&) { return 0; }

}  // namespace excel
