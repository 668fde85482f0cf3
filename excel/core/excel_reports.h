// The report sheet writers: each fills a copy of the template's sheet of its
// report kind from the report state and saves it alone as a work workbook of
// the job's work folder. ExcelOutReport calls the writer of the job's kind;
// the writers ask the job's JobProgress whether to stop and show their count
// in its progress window.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "excel/core/excel_link.h"
#include "excel/core/job_progress.h"
#include "report/core/report_rows.h"
#include "report/core/report_tables.h"

namespace report {
class ReportState;
struct WarningSetting;
}  // namespace report

namespace excel {

class ExcelReports {
public:
    // The job's cancel test and progress window (none by default) outlive
    // the writers.
    ExcelReports(ExcelLink& link, report::ReportState& state, JobProgress& progress = NoJobProgress::Instance());

    ExcelLink& Link;
    report::ReportState& State;
    JobProgress& Progress;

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
    // --- Both Ends Measurement, Both Ends Splice Loss, Fiber Acceptance ---
    // The template's label of the item chosen as fibre name (sheet
    // "Template", rows 4 to 12).
    QString GetFiberNameItemText() const;

    // Both Ends Measurement (kind 1): the fibre of ReportWaveNo, saved as
    // work workbook n.
    std::int16_t ExcelOutBothEndsMeasurement(std::int16_t n);
    std::int16_t CheckTemplateBothEndsMeasurement();
    void WriteBothEndsMeasHeaderCells();
    void WriteBothEndsMeasTableCells();
    // One direction's five cells (direction 1 A->B, 2 B->A) of table row
    // `row` from (r, c); c is left after the last cell.
    void WriteBothEndsMeasRowCells(int direction, const report::BothEndsMeasTable& table, int row, double r, double& c,
                                   const report::WarningSetting& warning);
    void WriteBothEndsMeasDirectionHeadings(int direction, const report::BothEndsMeasTable& table);

    // Both Ends Measurement Splice Loss (kind 6): one work workbook per
    // splice of the list.
    std::int16_t ExcelOutBothEndsMeasSpliceLoss();
    std::int16_t CheckTemplateBothEndsMeasSpliceLoss();
    void WriteBothEndsMeasSpliceLossHeaderCells(int splice);
    void WriteBothEndsMeasSpliceLossTableCells(int first, int last, int splice);
    void DeleteBothEndsMeasSpliceLossTable();

    // Fiber Acceptance (kind 3): the rows of one wavelength.
    std::int16_t ExcelOutFiberAcceptance();
    std::int16_t CheckTemplateFiberAcceptance();
    void WriteFiberAcceptanceHeader();
    std::int16_t WriteFiberAcceptanceTable(std::int16_t first, std::int16_t last);
    void SetFiberAcceptanceHeadingCell(const QString& name, const QString& text);
    // Average, Min, Max rows of the value texts LossAvg to LossAvgBtoA.
    std::array<std::array<QString, 9>, 3> BuildFiberAcceptanceStatTexts(
        const report::FiberAcceptanceStatRows& rows) const;
    QString FormatFiberAcceptanceLength(double value) const;
    // --- end Both Ends Measurement, Both Ends Splice Loss, Fiber Acceptance ---

private:
    bool IsCancelled() const { return Progress.Cancelled(); }
    const report::WarningSetting& Warning(int waveNo) const;
    // The report date (days since 30 December 1899) as the report's date text.
    QString DateText(double date) const;
    QString ReportDateText(const std::array<std::int16_t, 4>& parts) const;
    QString Dist8(double distance, bool withUnit) const;
};

}  // namespace excel
