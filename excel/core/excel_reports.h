// The report sheet writers: each fills a copy of the template's sheet of its
// report kind from the report state and saves it alone as a work workbook of
// the job's work folder. Here the kind dispatch, the Event Table sheet and the
// Trace Summary sheet; the other kinds are reached through their slots.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "excel/core/excel_link.h"

namespace report {
class ReportState;
struct WarningSetting;
}  // namespace report

namespace excel {

class ExcelReports {
public:
    ExcelReports(ExcelLink& link, report::ReportState& state);

    ExcelLink& Link;
    report::ReportState& State;

    // Processes pending window events; true when the job's Cancel was
    // pressed (CancelFlag 1). Unset: never cancelled.
    std::function<bool()> Cancelled;
    // The progress window's lblProgress caption.
    std::function<void(const QString&)> ShowProgress;
    // The writers of kinds 1 (with the work number) and 3 to 6; unset, they
    // give 0 and the job stops.
    std::function<std::int16_t(std::int16_t)> BothEndsMeasurement;
    std::function<std::int16_t()> FiberAcceptance;
    std::function<std::int16_t()> BothEndsMeasSpliceLossSummary;
    std::function<std::int16_t()> SpliceLossSummary;
    std::function<std::int16_t()> BothEndsMeasSpliceLoss;

    // The work workbook of the current report kind; kinds 1 and 7 number
    // theirs with n. 0 for another kind or a failed writer.
    std::int16_t ExcelOutReport(std::int16_t n);

    // --- Event Table (kind 7): block 0 (A) the trace of ReportWaveNo, block
    // 1 (B) that of ReportWaveNo + 4 ---
    std::int16_t ExcelOutEventTable(std::int16_t& n);
    std::int16_t CheckTemplateEventTable();
    void WriteEventTableHeaderCells();
    void WriteEventTableTraceInfoCells(int block);
    std::int16_t WriteEventTableRows(int block, std::int16_t first, std::int16_t last);
    static std::array<QString, 17> GetEventTableInfoCellNames(int block);
    static std::array<QString, 4> GetEventTableTableCellNames(int block);

    // --- Trace Summary (kind 2) ---
    std::int16_t ExcelOutTraceSummary();
    std::int16_t WriteTraceSummaryRows(std::int16_t first, std::int16_t last);
    std::int16_t WriteTraceSummaryHeaderCells();
    std::int16_t CheckTemplateTraceSummary();

    // --- Splice loss summaries, Mapping and Error workbooks ---
    // Kind 5 (A->B) and kind 4 (both ends) share one writer; the sheet
    // description picks the sheet, names, rows and the kind's differences.
    struct SpliceSummarySheet;
    static const SpliceSummarySheet& SpliceLossSummarySheet();
    static const SpliceSummarySheet& BothEndsMeasSpliceLossSummarySheet();
    std::int16_t ExcelOutSpliceLossSummary();
    std::int16_t ExcelOutBothEndsMeasSpliceLossSummary();
    std::int16_t CheckTemplateSpliceLossSummary();
    std::int16_t CheckTemplateBothEndsMeasSpliceLossSummary();
    std::int16_t ExcelOutSpliceSummary(const SpliceSummarySheet& sheet);
    void WriteSpliceLossSummaryHeaderCells(const SpliceSummarySheet& sheet);
    // The table of n fibre rows; false when it stopped on a cancel.
    bool WriteSpliceLossSummaryTable(const SpliceSummarySheet& sheet, std::int16_t n);

private:
    bool IsCancelled() const { return Cancelled && Cancelled(); }
    const report::WarningSetting& Warning(int waveNo) const;
    QString DateText(double date) const;
    QString ReportDateText(const std::array<std::int16_t, 4>& parts) const;
    QString Dist8(double distance, bool withUnit) const;
};

}  // namespace excel
