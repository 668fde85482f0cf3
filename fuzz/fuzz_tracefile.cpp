// Fuzz target of the trace file readers: any bytes given to the ".sor" and
// ".dat" readers must be read or refused without touching memory outside the
// input, the record and the point rows; what is read must write and read
// again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "libs/tracefile/dat_format.h"
#include "libs/tracefile/sor_reader.h"
#include "libs/tracefile/sor_writer.h"
#include "libs/tracefile/tracefile.h"

namespace {

struct Work {
    model::TraceRecord Rec;
    std::uint16_t Rows16[model::kPointRowLength];
    std::int32_t Rows32[model::kPointRowLength];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tracefile::detail;
    static Work* w = new Work;
    // An exact-size copy, so that any read past the input is caught.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size ? size : 1]);
    if (size) std::memcpy(copy.get(), data, size);

    if (LooksLikeSor(copy.get(), size) && ReadSor(copy.get(), size, w->Rec, w->Rows16, 0) == 0) {
        const std::vector<std::uint8_t> again = WriteSor(w->Rec, w->Rows16, (size & 1) != 0);
        if (ReadSor(again.data(), again.size(), w->Rec, w->Rows16, -1) != 0) __builtin_trap();
    }
    const int count = CheckDat(copy.get(), size);
    for (int i = 0; i < count; ++i) ReadDatTrace(copy.get(), size, i, w->Rec, w->Rows16, w->Rows32);
    if (count > 0) {
        const std::vector<std::uint8_t> again = WriteDat({{&w->Rec, w->Rows16, w->Rows32}}, tracefile::kKindDat);
        if (CheckDat(again.data(), again.size()) != 1) __builtin_trap();
    }
    return 0;
}
