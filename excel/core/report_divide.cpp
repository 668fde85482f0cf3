#include "excel/core/report_divide.h"

#include "excel/core/excel_link.h"
#include "report/core/report_state.h"

namespace excel {

ReportDivide::ReportDivide(ExcelLink& link, report::ReportState& state) : Link(link), State(state) {}

}  // namespace excel
