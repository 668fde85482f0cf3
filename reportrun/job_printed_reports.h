// The report wizard's printed reports: the pages, with the trace graphs of
// the job (printed, or as picture files) and the error file list window.
#pragma once

#include "reportrun/core/printed_pages.h"

class QWidget;
namespace ui {
class WindowLook;
}

namespace reportrun {

class ReportGraphs;

class JobPrintedReports : public PrintedPages {
public:
    // The error list window opens over owner with look.
    JobPrintedReports(ReportPage& page, ReportGraphs& graphs, const ui::WindowLook& look, QWidget* owner)
        : PrintedPages(page), graphs_(graphs), look_(look), owner_(owner) {}

    void PrintReportWave(std::int16_t w, bool pair, std::int32_t wavesPerPage, std::int16_t direction) override;
    std::int16_t MakeReportWaveMetaFile(const QString& folder, std::int16_t w, bool pair, std::int16_t n,
                                        std::int16_t direction) override;
    void ErrorFileListDlg(const ReportJob& job) override;

private:
    ReportGraphs& graphs_;
    const ui::WindowLook& look_;
    QWidget* owner_;
};

}  // namespace reportrun
