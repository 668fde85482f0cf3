// Fuzz target of the dispersion set file (".cdm"): any file is read into the
// four member slots or refused; a set that was read writes and reads again
// with the same settings and members.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "model/trace_record.h"

namespace {

// What one slot of the data library points at: a record with its 16-bit and 32-bit point rows.
struct Member {
    model::TraceRecord Rec;
    std::uint16_t Rows16[model::kPointRowLength];
    std::int32_t Rows32[model::kPointRowLength];
};

// Sets the folder and file name of a record. Both fields are cleared first, so the copies end in a
// zero; a folder too long is cut, while name must be shorter than FileName.
void Name(model::TraceRecord& rec, const std::string& folder, const char* name) {
    std::memset(rec.FileDir, 0, sizeof rec.FileDir);
    std::memset(rec.FileName, 0, sizeof rec.FileName);
    std::memcpy(rec.FileDir, folder.c_str(), std::min(folder.size(), sizeof rec.FileDir - 1));
    std::memcpy(rec.FileName, name, std::strlen(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made and registered once, on the first input. The data library is given the addresses of
    // these records and rows, so the array must neither move nor be freed while the process runs.
    static Member* members = [] {
        auto* m = new Member[4]();
        tracestore::d_ini_commem();
        for (int i = 0; i < 4; ++i) tracestore::d_SetAddr5183(i, &m[i].Rec, m[i].Rows16, m[i].Rows32);
        return m;
    }();
    const std::string folder = fuzzsupport::WorkFolder() + "/";
    fuzzsupport::WriteInput(folder + "in.cdm", data, size);
    for (int i = 0; i < 4; ++i) Name(members[i].Rec, folder, "in.cdm");

    model::CDData settings{};
    if (tracefile::DataFileReadCDM(settings, 0) != 0) return 0;
    // Only member 0 is renamed before the write and the second read, neither of which is passed a
    // path.
    Name(members[0].Rec, folder, "out.cdm");
    if (tracefile::DataFileWriteCDM(4, settings) != 0) __builtin_trap();
    // The second read fills the same four slots, so without this copy the rows would be compared
    // with themselves.
    auto before = std::make_unique<Member[]>(4);
    for (int i = 0; i < 4; ++i) before[i] = members[i];
    model::CDData again{};
    if (tracefile::DataFileReadCDM(again, 0) != 0) __builtin_trap();
    // Both blocks start zeroed, so bytes the reader leaves alone compare equal.
    if (std::memcmp(&again, &settings, sizeof again) != 0) __builtin_trap();
    for (int i = 0; i < 4; ++i)
        if (std::memcmp(before[i].Rows16, members[i].Rows16, sizeof before[i].Rows16) != 0 ||
            before[i].Rec.Wavelength != members[i].Rec.Wavelength)
            __builtin_trap();
    return 0;
}
