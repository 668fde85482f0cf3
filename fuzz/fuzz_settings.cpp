// Fuzz target of the settings file: any file is read into the settings
// block; the block saved and read again is the same block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "libs/settingsfile/settingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzsupport::WorkFolder() + "/QL518300C.INI";
    fuzzsupport::WriteInput(path, data, size);
    auto first = std::make_unique<model::SettingsBlock>();
    auto again = std::make_unique<model::SettingsBlock>();
    std::memset(first.get(), 0, sizeof *first);
    std::memset(again.get(), 0, sizeof *again);
    if (path.size() >= sizeof first->IniPath) __builtin_trap();
    std::memcpy(first->IniPath, path.c_str(), path.size());
    std::memcpy(again->IniPath, path.c_str(), path.size());
    if (settingsfile::InitFileRead(*first) != 0) return 0;
    if (settingsfile::InitFileWrite(*first) != 0) __builtin_trap();
    if (settingsfile::InitFileRead(*again) != 0) __builtin_trap();
    if (std::memcmp(first.get(), again.get(), sizeof *first) != 0) __builtin_trap();
    return 0;
}
