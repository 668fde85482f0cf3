// The Expand options of the print dialog's last OK, which the batch print
// run applies from the template trace to every file: 0 unchecked, 1
// checked, 2 greyed (counts as unchecked).
#pragma once

#include <cstdint>

namespace print {

struct ExpandOptions {
    std::int16_t ExpandFix = 0;
    std::int16_t ExpandMode = 0;
    std::int16_t ExpandIOR = 0;
    std::int16_t ExpandScreen = 0;
    std::int16_t ExpandHori = 0;
};

}  // namespace print
