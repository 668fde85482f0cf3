#include "libs/tracefile/tracefile.h"

#include <algorithm>

namespace tracefile {

void WaveDataCopy(std::uint16_t* dest16, std::int32_t* dest32, const std::uint16_t* src16,
                  const std::int32_t* src32) {
    if (dest16 != src16) std::copy_n(src16, model::kPointRowLength, dest16);
    if (dest32 != src32) std::copy_n(src32, model::kPointRowLength, dest32);
}

int c_prereport(const char* path, model::TraceRecord& rec) {
    (void)path;
    (void)rec;
    return -16;
}

}  // namespace tracefile
