// What the report job shares with the report data, as plain data until the
// job itself exists.
#pragma once

#include <QString>
#include <cstdint>

#include "model/trace_record.h"
#include "model/zero_pages.h"

namespace report {

// Report kinds (ReportKind, OutputReportType).
inline constexpr int kKindTracesOnly = 0;
inline constexpr int kKindBothEnds = 1;
inline constexpr int kKindTraceSummary = 2;
inline constexpr int kKindFiberAcceptance = 3;
inline constexpr int kKindBothEndsSpliceSummary = 4;
inline constexpr int kKindSpliceSummary = 5;
inline constexpr int kKindBothEndsSpliceLoss = 6;
inline constexpr int kKindEventTable = 7;

// ReportErrorCode values.
inline constexpr int kErrUnreadable = 1;
inline constexpr int kErrNoFiberEnd = 2;
inline constexpr int kErrPatchCordEvent = 3;
inline constexpr int kErrBothEndsTable = 4;
inline constexpr int kErrMemory = 5;
inline constexpr int kErrNoReferenceEvent = 6;

struct ReportJobData {
    std::int32_t ReportKind = 0;
    std::int16_t ReportErrorCode = 0;
    QString ReportOutFile;  // the output workbook of a workbook report
    // The reference fibre's traces by report slot 0..7 (zero records that
    // take memory only once a report job writes them).
    model::ZeroPageArray<model::TraceRecord> RepWaveRec{8};
    // Indexes 1..3 by report wavelength (element 0 unused): the reference
    // fibre's combined both-ends trace, and the reported fibre's.
    model::ZeroPageArray<model::TraceRecord> RepBothSpliceRec{4};
    model::ZeroPageArray<model::TraceRecord> RepBothMeasRec{4};
    // Event Table pages: wavelengths 1 and 2 of a fibre together, and two
    // fibres to a page.
    std::int16_t EventTablePairWaves = 0;
    std::int16_t EventTablePairFibers = 0;
};

}  // namespace report
