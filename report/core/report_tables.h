// The data of the two report kinds computed while they are output: the
// Event Table (a trace block and one row per event) and the Both Ends
// Measurement table (the events of both directions side by side).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "model/trace_record.h"

namespace report {

// --- Event Table ---

struct EventTableTraceInfo {
    std::int16_t WaveNo = 0;
    QString FileName;
    std::array<std::int16_t, 4> MeasDate{};  // day, month, year, then two bytes as stored
    std::int16_t Wavelength = 0;             // nm
    double Range = 0.0;                      // report distance unit, from position 0
    std::int32_t PulseWidth = 0;             // ns
    double SpliceThreshold = 0.0;            // dB
    double ReturnThreshold = 0.0;
    double FiberEndThreshold = 0.0;
    std::array<std::int16_t, 4> MeasTime{};  // hour, minute, then four bytes as stored
    double SamplingStart = 0.0;
    double SamplingEnd = 0.0;
    double Resolution = 0.0;
    double IOR = 0.0;
    std::int32_t Averages = 0;
    std::int32_t AverageTime = 0;  // s
    double Backscatter = 0.0;      // dB
    double TotalLoss = 0.0;        // dB, the no-value outside 0..99.999
    double TotalReturnLoss = 0.0;
    std::int16_t TRLFlag = 0;  // 0 none, 1 value, 2 bound
};

using EventTableTraceInfoLabels = std::array<QString, 17>;

struct EventTableRow {
    std::int16_t WaveNo = 0;
    std::int16_t AfterStart = 0;  // -1 at or beyond the zero offset
    std::int16_t EventNo = 0;
    double Position = 0.0;  // report distance unit from the zero offset
    std::int32_t RawPosition = 0;
    QString TypeName;
    std::int16_t TypeCode = 0;
    double SpliceLoss = 0.0;
    std::int16_t RLKind = 0;  // 1 return loss, 2 reflectance
    double RLValue = 0.0;
    std::int16_t LossPerDistValid = 0;
    double LossPerDist = 0.0;  // dB per loss-distance unit
    double TLoss = 0.0;
};

// Seven columns of 2, 3, 2, 3, 3, 2 and 3 lines.
using EventTableHeadings = std::array<QString, 18>;

// --- Both Ends Measurement table ---

struct BothEndsMeasRow {
    std::int16_t DataValid = 0;
    std::int16_t EventNo = 0;
    double Position = 0.0;  // report distance unit from the trace's own fibre start
    std::int16_t TypeCode = 0;
    std::int16_t EventType = 0;
    QString TypeName;
    double SpliceLoss = 0.0;  // the no-value for an end event
    std::int16_t RLKind = 0;  // 1 return loss, 2 reflectance
    double RLValue = 0.0;
    double Reflectance = 0.0;
    double ReturnLoss = 0.0;
    std::int16_t FiberLossValid = 0;
    double FiberLoss = 0.0;
    double TotalLoss = 0.0;
    double TotalReturnLoss = 0.0;
    std::int16_t TRLFlag = 0;
};

// Rows 0 to Count: row 0 the A end, row Count the B end.
struct BothEndsMeasTable {
    std::int16_t WaveNo = 0;
    std::int16_t Count = 0;
    std::vector<BothEndsMeasRow> RowsAB;
    std::vector<BothEndsMeasRow> RowsBA;
    std::vector<double> AveSpliceLoss;
};

struct BothEndsMeasTotals {
    double AvgSpliceLossAB = 0.0;
    double AvgSpliceLossBA = 0.0;
    double AvgFiberLossAB = 0.0;
    double AvgFiberLossBA = 0.0;
    double TotalLossAB = 0.0;
    double TotalLossBA = 0.0;
    double TotalReturnLossAB = 0.0;
    double TotalReturnLossBA = 0.0;
    std::int16_t TRLFlagAB = 0;
    std::int16_t TRLFlagBA = 0;
    double AvgAveSpliceLoss = 0.0;
};

// Nine columns of three lines; column 0 and every third line stay empty.
using BothEndsMeasHeadings = std::array<std::array<QString, 3>, 9>;
// Three labels of three lines, only the first set.
using BothEndsMeasTotalLabels = std::array<std::array<QString, 3>, 3>;

struct BothEndsMeasFiberInfo {
    std::int16_t Wavelength = 0;
    QString FileNameAB;
    QString FileNameBA;
    QString FromAB;
    QString ToAB;
    QString FromBA;
    QString ToBA;
};

// Matching work of one direction: one used flag and one candidate per event.
using BothEndsUsedFlags = std::array<bool, model::kMaxEvents>;
using BothEndsCandidates = std::array<std::int16_t, model::kMaxEvents>;

// The events of `trace` from its first beyond the fibre start up to the one
// before its first fibre end that are not used and lie within 4 % of the
// target (both bounds inclusive), appended in index order; their number.
// Positions are position units from the trace's zero offset (direction -1,
// A->B), or for B->A (direction 0) mirrored onto the combined trace:
// (combined fibre end - combined zero offset) - (position - zero offset).
std::int16_t FindBothEndsMeasCandidates(double target, const model::TraceRecord& trace,
                                        const model::TraceRecord& combined, BothEndsCandidates& candidates,
                                        const BothEndsUsedFlags& used, std::int16_t direction);
// The candidate with the smallest (mirrored) position, the first listed on a
// tie: the earliest A->B event, the latest B->A event. -1 without candidates.
std::int16_t ChooseBothEndsMeasCandidate(const model::TraceRecord& trace, const model::TraceRecord& combined,
                                         const BothEndsCandidates& candidates, std::int16_t count,
                                         std::int16_t direction);

// Type code of an event: 1 group, 2 ghost, 3 connection, 4 reflection type
// 1, 5 reflection type 2, 6 end, 0 other.
std::int16_t GetEventTypeCode(const model::EventEntry& event);

}  // namespace report
