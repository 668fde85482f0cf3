// The rules of the display conditions dialog without its widgets: the date
// example and the mask of the settings an OK changed.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace dialogs {

// The four display settings the dialog edits, by option index.
struct DisplayConditions {
    std::int16_t DistUnit = 0;         // 0 km, 1 m, 2 kf, 3 ft, 4 mile
    std::int16_t LevelResolution = 0;  // 0 = 0.01 dB, 1 = 0.001 dB
    std::int16_t CursorMode = 0;       // 0 Select Marker, 1 All Marker
    std::int16_t DateFormat = 0;       // 0 D-M-Y, 1 M-D-Y, 2 Y-M-D
};

// Bits of the change mask: what an OK of the dialog changed, its answer.
inline constexpr std::int16_t kChangedUnit = 1;
inline constexpr std::int16_t kChangedLevel = 2;
inline constexpr std::int16_t kChangedCursor = 4;
inline constexpr std::int16_t kChangedDate = 8;
std::int16_t DispChangeMaskOf(const DisplayConditions& before, const DisplayConditions& after);

// The date in format 0, 1 or 2: the month as its English abbreviation in
// the English texts (also for offset 0), as two digits in the Japanese ones;
// "Mar-12-2024", "03-12-2024". Empty for any other format.
QString DateExampleText(int format, int langOffset, const QDate& date);

}  // namespace dialogs
