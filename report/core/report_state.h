// The report subsystem's state over the shared workspace: the report
// settings, the report file lists, the report job's shared words and the
// operations the wizard pages, the report job and the reports call.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "report/core/report_files.h"
#include "report/core/report_headers.h"
#include "report/core/report_job_data.h"
#include "report/core/report_rows.h"
#include "report/core/report_settings.h"
#include "report/core/report_tables.h"
#include "report/core/report_values.h"

namespace model {
class Workspace;
}
namespace mainwindow {
struct MainSettingsState;
}

namespace report {

class ReportState {
public:
    // The settings file is the one the main window's settings name
    // (IniData.IniPath); the date format is theirs too.
    ReportState(model::Workspace& ws, mainwindow::MainSettingsState& settings);

    // --- Report settings ---
    ReportSettings Settings;
    ReportOutputParamVars& ReportOutputParam = Settings.ReportOutputParam;
    // The wizard's step driver calls this each time the wizard opens. It also
    // keeps a copy of the file lists for Cancel (DropOtherWavelengthFiles).
    void LoadReportOutputParam();
    // Execute of the output parameters page.
    bool SaveReportOutputParam();
    ReportWaveSettingRec& ReportWaveSetting(int w) {
        return Settings.ReportWaveSetting.at(static_cast<std::size_t>(w));
    }
    ReportSiteSettingRec& ReportSiteSetting(int site) {
        return Settings.ReportSiteSetting.at(static_cast<std::size_t>(site));
    }

    // --- Report file lists ---
    ReportFileTable FileLists;
    ReportFileList& FileList(int w, int d) { return FileLists(w, d); }
    void ClearAllReportFileLists() { ClearWaveFileLists(FileLists); }
    // Moves the files of wavelengths 2..n of direction d into list (1, d)
    // and empties lists (2, d) and (3, d).
    void MergeWaveFileLists(std::int16_t d, std::int16_t n);
    // The operation set-up page calls this when it empties or merges a list,
    // so that Cancel can bring the lists back.
    void MarkSetupListChange() { setupChangedLists_ = true; }
    // Cancel of a wizard page: after the set-up page changed lists, the lists
    // as the wizard opened with; otherwise, after a change from a fixed
    // number of wavelengths to Any, list (1, 1) without the files of another
    // wavelength than its reference fibre's.
    void DropOtherWavelengthFiles();
    // Reads the file's header into the record; false, record unchanged, when
    // the file cannot be read.
    std::int16_t GetReportFileInfo(const QString& path, ReportFileInfo& info);
    std::int16_t GetReportFileParams(const QString& path, ReportFileParams& params);
    // The display name of the header item used as ID; empty for 0.
    QString GetItemUsedName(std::int32_t id) const;

    // --- Report values and site names ---
    std::int16_t GetWavesPerPage() const;
    void GetSiteNames(std::int16_t& slot, SiteNames& names) const;
    void SetDefaultSiteNames(QString& nearName, QString& farName, std::int16_t direction) const;

    // --- Report headers and fibre names ---
    std::int16_t ReportWaveNo = 0;
    std::vector<QString> ReportFiberName{QString()};
    // The fibre name of a slot; empty for a slot without one.
    QString FiberNameOf(int slot) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < ReportFiberName.size()
                   ? ReportFiberName[static_cast<std::size_t>(slot)]
                   : QString();
    }
    std::int32_t ReportFiberCount = 0;
    std::int16_t GetCurrentFiberNo() const { return GetFiberNo(ReportWaveNo); }
    QString GetReportTitle() const;
    static void SplitReportDate(const double& date, ReportDate& parts);
    QString FormatReportDate(const ReportDate& parts) const;
    std::int16_t GetReportDistMode() const;
    QString GetReportDistUnit() const;
    QString GetLossDistUnit() const;
    void SetFiberName(const QString& path, std::int16_t& slot, ReportFileInfo& info);
    // Lines 1 and 2 into elements 1 and 2; returns 0.
    int GetFiberNameHeadings(std::array<QString, 3>& headings) const;
    QString GetFiberNameHeading() const;
    std::int16_t GetFiberNameKind() const;

    // --- The report job's words ---
    ReportJobData Job;

    // --- Event matching and fibre start ---
    // Moves the trace's fibre start to event n (1-based) that ends the patch
    // cord; n <= 0 leaves it. False, ReportErrorCode 3, for n at or beyond the
    // event count.
    std::int16_t SetPatchCordEnd(model::TraceRecord& rec, const std::int16_t& n);

    // --- Rows. A row number outside 1..count gives false and leaves the output. ---
    // Trace Summary: one row per trace of slot 0..7.
    void AddTraceSummaryRow(int slot);
    void ClearTraceSummaryRows() { traceSummary_.clear(); }
    bool GetTraceSummaryRow(int n, TraceSummaryRow& row) const;
    std::int16_t GetTraceSummaryRowCount() const { return static_cast<std::int16_t>(traceSummary_.size()); }
    void GetTraceSummaryHeadings(std::array<QString, 31>& headings) const;
    void GetTraceSummaryReportHeader(ReportHeader& header) const;

    // Fiber Acceptance: the fibre of A->B slot 0..3 and B->A slot + 4.
    void AddFiberAcceptanceRow(int slot);
    void ClearFiberAcceptanceRows() { fiberAcceptance_.clear(); }
    bool GetFiberAcceptanceRow(int n, FiberAcceptanceRow& row) const;
    std::int16_t GetFiberAcceptanceRowCount() const { return static_cast<std::int16_t>(fiberAcceptance_.size()); }
    void AddFiberAcceptanceStatRows(FiberAcceptanceStatRows& rows) const;
    double CalcNonConnectorEventAverage(int slot) const;
    void GetFiberAcceptanceHeadings(std::array<QString, 35>& headings) const;
    void GetFiberAcceptanceReportHeader(ReportHeader& header) const;

    // Splice Loss Summary: the A->B trace of the slot against the reference.
    void AddSpliceLossSummaryRow(int slot);
    void ClearSpliceLossSummaryRows() { spliceSummary_.clear(); }
    bool GetSpliceLossSummaryRow(int n, SpliceLossSummaryRow& row) const;
    std::int16_t GetSpliceLossSummaryRowCount() const { return static_cast<std::int16_t>(spliceSummary_.size()); }
    std::int16_t GetSpliceLossSummarySpliceCount() const { return spliceSummaryCount_; }
    void AddSpliceLossSummaryStatRows(SpliceLossSummaryStatRows& stats) const;
    void GetSpliceLossSummaryHeadings(std::array<QString, 19>& headings) const;
    void GetSpliceLossSummaryReportHeader(ReportHeader& header) const;

    // Both Ends Measurement Splice Loss Summary: the fibre's both-ends trace
    // against the reference fibre's, slot 0..3.
    void AddBothEndsMeasSpliceLossSummaryRow(int slot);
    void ClearBothEndsMeasSpliceLossSummaryRows() { bothSummary_.clear(); }
    bool GetBothEndsMeasSpliceLossSummaryRow(int n, BothEndsMeasSpliceLossSummaryRow& row) const;
    std::int16_t GetBothEndsMeasSpliceLossSummaryRowCount() const {
        return static_cast<std::int16_t>(bothSummary_.size());
    }
    std::int16_t GetBothEndsMeasSpliceLossSummarySpliceCount() const { return bothSummaryCount_; }
    void AddBothEndsMeasSpliceLossSummaryStatRows(BothEndsMeasSpliceLossSummaryStatRows& stats) const;
    void GetBothEndsMeasSpliceLossSummaryHeadings(std::array<QString, 19>& headings) const;
    void GetBothEndsMeasSpliceLossSummaryReportHeader(ReportHeader& header) const;

    // Both Ends Measurement Splice Loss: both directions and the both-ends
    // trace of the fibre at every reference splice, slot 0..3. The statistics
    // rows follow the fibre rows; a second call replaces them.
    void AddBothEndsMeasSpliceLossRow(int slot);
    void AddBothEndsMeasSpliceLossStatRows();
    void ClearBothEndsMeasSpliceLossRows() {
        bothLoss_.clear();
        bothLossStats_ = false;
    }
    bool GetBothEndsMeasSpliceLossRow(int n, BothEndsMeasSpliceLossRow& row) const;
    std::int16_t GetBothEndsMeasSpliceLossRowCount() const { return static_cast<std::int16_t>(bothLoss_.size()); }
    std::int16_t GetBothEndsMeasSpliceLossSpliceCount() const { return bothLossCount_; }
    void GetBothEndsMeasSpliceLossHeadings(std::array<QString, 10>& headings) const;
    void GetBothEndsMeasSpliceLossReportHeader(ReportHeader& header) const;

    // --- Event Table (computed while it is output) ---
    void GetEventTableTraceInfo(int slot, EventTableTraceInfo& info) const;
    void GetEventTableTraceInfoLabels(EventTableTraceInfoLabels& labels) const;
    // Fills the row of event `index` (0-based) of the slot's trace; a slot
    // outside 0..7 or an index outside the event table leaves it.
    void GetEventTableRow(int slot, int index, EventTableRow& row) const;
    void GetEventTableHeadings(int slot, EventTableHeadings& headings) const;
    QString GetEventTypeName(const model::EventEntry& event) const;
    // dB per loss-distance unit of the section before the event; the
    // no-value without a section.
    double CalcLossPerDistance(int slot, const model::EventEntry& event) const;
    void GetEventTableReportHeader(ReportHeader& header) const;

    // --- Both Ends Measurement table: A->B slot 0..2, B->A slot + 4 ---
    std::int16_t MakeBothEndsMeasRow(int slot, int index, BothEndsMeasRow& row) const;
    void GetBothEndsMeasTraceTotals(int slot, BothEndsMeasRow& row) const;
    // The table comes in fresh; Count 0 and no rows when the combined trace
    // has no event beyond its fibre start.
    void MakeBothEndsMeasTable(int slot, BothEndsMeasTable& table) const;
    void CalcBothEndsMeasTotals(int slot, const BothEndsMeasTable& table, BothEndsMeasTotals& totals) const;
    void GetBothEndsMeasHeadings(int slot, BothEndsMeasHeadings& headings) const;
    void GetBothEndsMeasTotalLabels(BothEndsMeasTotalLabels& labels) const;
    void GetBothEndsMeasReportHeader(ReportHeader& header) const;
    void GetBothEndsMeasFiberInfo(int slot, BothEndsMeasFiberInfo& info) const;

    // --- Report kind dispatch by Job.ReportKind ---
    // The builders give no result: 0 always.
    std::int16_t AddReportRow(std::int16_t& slot);
    std::int16_t ClearReportRows();
    void GetReportHeader(ReportHeader& header) const;
    // The current date and time as a report date (days since 30 December
    // 1899, the time as the fraction); tests set their own.
    std::function<double()> Clock;

    model::Workspace& Ws;

private:
    QString IniPath() const;
    // The site names of a slot's trace as GetSiteNames finds them, with the
    // trace records and the report direction given.
    void SiteNamesOf(int slot, const model::TraceRecord& own, const model::TraceRecord& partner,
                     std::int16_t reportDirection, SiteNames& names) const;
    // A site's UseSiteInfo picks one name of a pair; another value leaves
    // the field as it is.
    void PickNear(const SiteNames& names, int site, QString& field) const;
    void PickFar(const SiteNames& names, int site, QString& field) const;
    QString Res(int n) const;
    // The two lines of the fibre-name heading into entries 1 and 2.
    template <std::size_t N>
    void FiberNameLines(std::array<QString, N>& headings) const;

    std::vector<TraceSummaryRow> traceSummary_;
    std::vector<FiberAcceptanceRow> fiberAcceptance_;
    std::vector<SpliceLossSummaryRow> spliceSummary_;
    std::int16_t spliceSummaryCount_ = 0;
    std::vector<BothEndsMeasSpliceLossSummaryRow> bothSummary_;
    std::int16_t bothSummaryCount_ = 0;
    std::vector<BothEndsMeasSpliceLossRow> bothLoss_;
    std::int16_t bothLossCount_ = 0;
    bool bothLossStats_ = false;  // the last three rows are the statistics rows

    mainwindow::MainSettingsState& mainSettings_;
    ReportFileTable savedLists_;
    bool setupChangedLists_ = false;
};

}  // namespace report
