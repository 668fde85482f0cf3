// The unit and format words the workspace keeps: the display units, their
// texts and factors, and the number formats (units.h sets and uses them).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace model {

// Unit and format state. DistUnit, LevelResolution and IorMode come from the
// settings; the rest is written only by SetUnitFormat.
struct UnitFormatState {
    std::int16_t DistUnit = 0;         // 0 km, 1 m, 2 kf, 3 ft, 4 mi
    std::int16_t LevelResolution = 0;  // 0 = 0.01 dB, 1 = 0.001 dB
    std::int16_t IorMode = 4;          // 0..3 extended index-of-refraction mode
    QString UnitText;
    QString BaseUnitText;
    double UnitFactor = 0.0;      // display units per centimetre
    double BaseUnitFactor = 0.0;  // base units per centimetre
    QString DistFormat;
    std::array<std::int16_t, 10> DistMaxLengthTbl{};
    std::int16_t DistMaxLength = 0;
    std::int16_t DistKeyMode = 0;
    QString LevelFormat;
    QString NoValueText;
    QString LossPerDistFormat;
};

}  // namespace model
