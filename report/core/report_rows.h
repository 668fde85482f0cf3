// The rows of the report kinds computed from analysed traces in the report
// slots: Trace Summary, Fiber Acceptance and the three splice-loss kinds.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace report {

// Splice columns a row can hold.
inline constexpr int kMaxSpliceColumns = 100;
using ColumnValues = std::array<double, kMaxSpliceColumns>;

struct TraceSummaryRow {
    std::int16_t WaveNo = 0;
    QString FileName;
    std::int16_t Wavelength = 0;  // nm
    double Range = 0.0;           // report distance unit
    std::int32_t PulseWidth = 0;  // ns
    double IOR = 0.0;
    std::int32_t Averages = 0;
    std::int32_t AverageTime = 0;        // s
    std::array<std::int16_t, 4> Date{};  // day, month, year, and one value nothing reads
    double FiberLength = 0.0;
    double TotalLoss = 0.0;
    double TotalReturnLoss = 0.0;
    std::int16_t TORLFlag = 0;  // 0 none, 1 value, 2 bound
    std::int32_t AcqRange = 0;  // the trace's acquisition range, which picks its distance format
};

struct FiberAcceptanceRow {
    std::int16_t WaveNo = 0;
    QString FiberName;
    double LossAvg = 0.0;
    double LossAtoB = 0.0;
    double LossBtoA = 0.0;
    double LossAvsDiff = 0.0;
    double AvgLength = 0.0;  // report distance unit
    double AvgLoss = 0.0;    // dB per km, kf or mi
    double LossBiAvg = 0.0;
    double LossAvgAtoB = 0.0;
    double LossAvgBtoA = 0.0;
};
// Maximum, minimum, average.
using FiberAcceptanceStatRows = std::array<FiberAcceptanceRow, 3>;

// The fields the two splice-loss summary kinds share.
struct SpliceSummaryFields {
    std::int16_t WaveNo = 0;
    QString FiberName;
    std::int16_t LastColumn = -1;
    std::array<std::int16_t, kMaxSpliceColumns> SpliceNo{};
    ColumnValues Loss{};
    double TotalLoss = 0.0;
    double Average = 0.0;
    double Min = 0.0;
    double Max = 0.0;
};

// Rows: average, minimum, maximum.
template <typename Row>
struct SummaryStatRows {
    std::int16_t WaveNo = 0;
    std::array<Row, 3> Rows;
};

struct SpliceLossSummaryRow : SpliceSummaryFields {
    ColumnValues Distance{};
};
using SpliceLossSummaryStatRows = SummaryStatRows<SpliceLossSummaryRow>;

struct BothEndsMeasSpliceLossSummaryRow : SpliceSummaryFields {
    ColumnValues DistanceA{};
    ColumnValues DistanceB{};
};
using BothEndsMeasSpliceLossSummaryStatRows = SummaryStatRows<BothEndsMeasSpliceLossSummaryRow>;

struct BothEndsMeasSpliceLossRow {
    QString FiberName;
    std::int16_t LastColumn = -1;
    std::int16_t WaveNo = 0;
    ColumnValues DistanceA{};
    ColumnValues DistanceB{};
    ColumnValues LossAtoB{};
    ColumnValues LossBtoA{};
    ColumnValues LossAverage{};
};

}  // namespace report
