/*
 * Forwards the requests of the PrintedReports interface to the one report page it refers to, or to
 * the free function that prints the wanted report or list on that page.
 */
#include "reportrun/core/printed_pages.h"

#include "reportrun/core/printed_error_list.h"
#include "reportrun/core/printed_name_table.h"
#include "reportrun/core/printed_report.h"
#include "reportrun/core/report_page.h"

namespace reportrun {

// The result is true whatever the page's initialisation did.
bool PrintedPages::InitReportPage() {
    Page.InitReportPage();
    return true;
}

void PrintedPages::ResetPageNo() { Page.ResetPageNo(); }

void PrintedPages::PrintReport(std::int16_t wave) { reportrun::PrintReport(Page, wave); }

void PrintedPages::ReportNewPage() { Page.ReportNewPage(); }

void PrintedPages::PrintFileNameMatchTable() { reportrun::PrintFileNameMatchTable(Page); }

void PrintedPages::PrintErrorFileList(const ReportJob& job) { reportrun::PrintErrorFileList(Page, job); }

}  // namespace reportrun
