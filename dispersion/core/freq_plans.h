// The frequency grids of the dispersion result table: twelve fixed plans and
// one the user defines (start, end, spacing), the rows computed over a plan,
// the entry rules of the user's plan, and the table's texts.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "dispersion/core/dispersion_state.h"

namespace dispersion {

inline constexpr int kFreqPlans = 13;
inline constexpr int kCustomPlan = 12;
inline constexpr int kMaxResultRows = 1001;

// The string number of a plan's text, in plan order (0 "ITU-T 50GHz" ... 12
// "Customize").
int PlanTextNumber(int plan);

struct ResultRow {
    double Freq = 0.0;        // THz
    double Delay = 0.0;       // ps/km
    double Dispersion = 0.0;  // ps/nm/km
    double Slope = 0.0;       // ps/nm/nm/km
};

// Rows 1 to ResultCount in use; row 0 is not used.
struct ResultTableRows {
    std::array<ResultRow, kMaxResultRows + 1> Rows{};
    std::int16_t ResultCount = 0;
};

// Fills Freq of rows 1..n for the state's plan and sets ResultCount = n; the
// other fields stay as they are.
void MakeGridFrequencies(const DispersionState& state, ResultTableRows& table);

// The frequencies, then the fit of the formula and delay, dispersion and
// slope of every row. False when the formula cannot be fitted: the table is
// then empty (ResultCount 0).
bool CalcResultTable(const DispersionState& state, ResultTableRows& table);

// ---- The user's plan ----
// The boxes' texts read with "." as the decimal point whatever the locale:
// digits with at most one ".", at least one digit; false for anything else.
bool ParseFreqText(const QString& text, double& value);
// Spacing 1..999 GHz; start and end 180..240 THz (bounds inclusive).
bool FreqIntervalValid(const QString& text);
bool FreqValid(const QString& text);
// The keys the boxes take: digits and Backspace, and "." in the start and
// end boxes.
bool FreqKeyAccepted(QChar key, bool decimalBox);
// The start or end text cut three characters after its "." (trimmed first);
// false when it needs no cut.
bool CutToThreeDecimals(const QString& text, QString& cut);
// Keeps at most 1001 rows: mode 1 keeps the start and moves the end, mode 2
// keeps the end and moves the start. True when nothing moved.
bool AdjustCustomRange(double& start, double& end, int spacing, int mode);
// The boxes' texts of the values: spacing "###", frequencies "#0.000".
QString SpacingText(double spacing);
QString FreqText(double freq);

// ---- The table's texts ----
// The header of column c for the size mode (0..2), with its blanks.
QString ResultHeader(int column, int sizeMode, int langOffset);
// The four cell texts of a row.
std::array<QString, 4> ResultCells(const ResultRow& row);
// The clipboard text: the header cells without blanks, then the rows, cells
// separated by tabs, every line ended by CR LF.
QString ResultClipText(const ResultTableRows& table, int sizeMode, int langOffset);
// The CSV file's text: the set's file name, the plan, the title, the header
// with its blanks and the rows, cells separated by ",", nothing quoted, every
// line ended by CR LF. fileName and title are trace texts.
QString ResultCsvText(const ResultTableRows& table, const DispersionState& state, const QString& fileName,
                      const QString& title, int sizeMode, int langOffset);

}  // namespace dispersion
