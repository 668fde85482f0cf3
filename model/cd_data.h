// Approximation settings of a dispersion set, handed whole to the file
// library when a dispersion file is read or written. The program uses the
// first two fields; the rest belongs to the file library's format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace model {

struct CDData {
    std::int16_t AproxFormula = 0;  // 0 SMF, 1 DSF, 2 Any
    std::int16_t RefWave = 0;       // slot 0..3 of the reference member
    std::uint8_t Rest[712] = {};
};

static_assert(sizeof(CDData) == 716);
static_assert(offsetof(CDData, RefWave) == 2);

}  // namespace model
