// The printed reports on the report page: the report of the job's kind, the
// fibre-name table and the printed error list. Graphs and the error list
// window need the window's view and widgets: here a graph file fails and no
// window is shown; the report wizard's printed reports add them.
#pragma once

#include "reportrun/core/report_outputs.h"

namespace reportrun {

class ReportPage;

class PrintedPages : public PrintedReports {
public:
    explicit PrintedPages(ReportPage& page) : Page(page) {}

    ReportPage& Page;

    bool InitReportPage() override;
    void ResetPageNo() override;
    void PrintReport(std::int16_t wave) override;
    void ReportNewPage() override;
    void PrintFileNameMatchTable() override;
    void PrintReportWave(std::int16_t, bool, std::int32_t, std::int16_t) override {}
    std::int16_t MakeReportWaveMetaFile(const QString&, std::int16_t, bool, std::int16_t, std::int16_t) override {
        return 0;
    }
    void ErrorFileListDlg(const ReportJob&) override {}
    void PrintErrorFileList(const ReportJob& job) override;
};

}  // namespace reportrun
