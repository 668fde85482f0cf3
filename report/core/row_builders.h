// The row builders of the report kinds, one per kind. Each computes its
// kind's rows, headings and report header from the report state it is
// given (settings, fibre names, the job's reference traces), for the slot
// and the wave its caller names; the kinds whose rows are collected keep
// them until they are cleared. A row number outside 1..count gives false
// and leaves the output.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "report/core/report_headers.h"
#include "report/core/report_rows.h"
#include "report/core/report_tables.h"
#include "report/core/report_values.h"

namespace report {

class ReportState;

// The state a builder reads; a builder is neither copied nor moved, as it
// belongs to the state it reads.
class RowBuilder {
public:
    explicit RowBuilder(const ReportState& st) : st_(st) {}
    RowBuilder(const RowBuilder&) = delete;
    RowBuilder& operator=(const RowBuilder&) = delete;

protected:
    ~RowBuilder() = default;
    // The site names of the slot's trace.
    SiteNames SitesOf(int slot) const;
    // The slot's site names, with the header's Site A (near, site 1) and
    // Site B (far, site 2) picked from them.
    SiteNames PickSites(int slot, ReportHeader& header) const;

    const ReportState& st_;
};

// Trace Summary: one row per trace of slot 0..7.
class TraceSummaryBuilder : protected RowBuilder {
public:
    using RowBuilder::RowBuilder;
    void AddTraceSummaryRow(int slot);
    void ClearTraceSummaryRows() { traceSummary_.clear(); }
    bool GetTraceSummaryRow(int n, TraceSummaryRow& row) const;
    std::int16_t GetTraceSummaryRowCount() const { return static_cast<std::int16_t>(traceSummary_.size()); }
    void GetTraceSummaryHeadings(std::array<QString, 31>& headings) const;
    void GetTraceSummaryReportHeader(ReportHeader& header) const;

private:
    std::vector<TraceSummaryRow> traceSummary_;
};

// Fiber Acceptance: the fibre of A->B slot 0..3 and B->A slot + 4.
class FiberAcceptanceBuilder : protected RowBuilder {
public:
    using RowBuilder::RowBuilder;
    void AddFiberAcceptanceRow(int slot);
    void ClearFiberAcceptanceRows() { fiberAcceptance_.clear(); }
    bool GetFiberAcceptanceRow(int n, FiberAcceptanceRow& row) const;
    std::int16_t GetFiberAcceptanceRowCount() const { return static_cast<std::int16_t>(fiberAcceptance_.size()); }
    void AddFiberAcceptanceStatRows(FiberAcceptanceStatRows& rows) const;
    double CalcNonConnectorEventAverage(int slot) const;
    void GetFiberAcceptanceHeadings(std::array<QString, 35>& headings) const;
    void GetFiberAcceptanceReportHeader(int wave, ReportHeader& header) const;

private:
    std::vector<FiberAcceptanceRow> fiberAcceptance_;
};

// Splice Loss Summary: the A->B trace of the slot against the reference.
class SpliceSummaryBuilder : protected RowBuilder {
public:
    using RowBuilder::RowBuilder;
    void AddSpliceLossSummaryRow(int slot);
    void ClearSpliceLossSummaryRows() { spliceSummary_.clear(); }
    bool GetSpliceLossSummaryRow(int n, SpliceLossSummaryRow& row) const;
    std::int16_t GetSpliceLossSummaryRowCount() const { return static_cast<std::int16_t>(spliceSummary_.size()); }
    std::int16_t GetSpliceLossSummarySpliceCount() const { return spliceSummaryCount_; }
    // WaveNo is the fibre number of the wave's slot.
    void AddSpliceLossSummaryStatRows(int wave, SpliceLossSummaryStatRows& stats) const;
    void GetSpliceLossSummaryHeadings(std::array<QString, 19>& headings) const;
    void GetSpliceLossSummaryReportHeader(int wave, ReportHeader& header) const;

private:
    std::vector<SpliceLossSummaryRow> spliceSummary_;
    std::int16_t spliceSummaryCount_ = 0;
};

// Both Ends Measurement Splice Loss Summary: the fibre's both-ends trace
// against the reference fibre's, slot 0..3.
class BothEndsSpliceSummaryBuilder : protected RowBuilder {
public:
    using RowBuilder::RowBuilder;
    void AddBothEndsMeasSpliceLossSummaryRow(int slot);
    void ClearBothEndsMeasSpliceLossSummaryRows() { bothSummary_.clear(); }
    bool GetBothEndsMeasSpliceLossSummaryRow(int n, BothEndsMeasSpliceLossSummaryRow& row) const;
    std::int16_t GetBothEndsMeasSpliceLossSummaryRowCount() const {
        return static_cast<std::int16_t>(bothSummary_.size());
    }
    std::int16_t GetBothEndsMeasSpliceLossSummarySpliceCount() const { return bothSummaryCount_; }
    void AddBothEndsMeasSpliceLossSummaryStatRows(int wave, BothEndsMeasSpliceLossSummaryStatRows& stats) const;
    void GetBothEndsMeasSpliceLossSummaryHeadings(std::array<QString, 19>& headings) const;
    void GetBothEndsMeasSpliceLossSummaryReportHeader(int wave, ReportHeader& header) const;

private:
    std::vector<BothEndsMeasSpliceLossSummaryRow> bothSummary_;
    std::int16_t bothSummaryCount_ = 0;
};

// Both Ends Measurement Splice Loss: both directions and the both-ends
// trace of the fibre at every reference splice, slot 0..3. The statistics
// rows follow the fibre rows; a second call replaces them.
class BothEndsSpliceLossBuilder : protected RowBuilder {
public:
    using RowBuilder::RowBuilder;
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
    void GetBothEndsMeasSpliceLossReportHeader(int wave, ReportHeader& header) const;

private:
    std::vector<BothEndsMeasSpliceLossRow> bothLoss_;
    std::int16_t bothLossCount_ = 0;
    bool bothLossStats_ = false;  // the last three rows are the statistics rows
};

// Event Table, computed while it is output.
class EventTableBuilder : protected RowBuilder {
public:
    using RowBuilder::RowBuilder;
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
    // The header of the wave's slot, the B->A trace's slot for the B side.
    void GetEventTableReportHeader(int wave, ReportHeader& header) const;
};

// Both Ends Measurement table: A->B slot 0..2, B->A slot + 4.
class BothEndsMeasBuilder : protected RowBuilder {
public:
    using RowBuilder::RowBuilder;
    std::int16_t MakeBothEndsMeasRow(int slot, int index, BothEndsMeasRow& row) const;
    void GetBothEndsMeasTraceTotals(int slot, BothEndsMeasRow& row) const;
    // The table comes in fresh; Count 0 and no rows when the combined trace
    // has no event beyond its fibre start.
    void MakeBothEndsMeasTable(int slot, BothEndsMeasTable& table) const;
    void CalcBothEndsMeasTotals(int slot, const BothEndsMeasTable& table, BothEndsMeasTotals& totals) const;
    void GetBothEndsMeasHeadings(int slot, BothEndsMeasHeadings& headings) const;
    void GetBothEndsMeasTotalLabels(BothEndsMeasTotalLabels& labels) const;
    void GetBothEndsMeasReportHeader(int wave, ReportHeader& header) const;
    // The files of the slot's two traces, and the sites named from the
    // A->B trace (Site A) and the end the B->A trace was measured from.
    void GetBothEndsMeasFiberInfo(int slot, BothEndsMeasFiberInfo& info) const;
};

}  // namespace report
