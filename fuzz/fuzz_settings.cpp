// Fuzz target of the settings file: any file is read into the settings
// block. The format keeps a value on one line, so a line break inside a text
// read (a lone carriage return) is saved as a blank: what is compared is what
// the format keeps. The block read back, saved, leaves the file as it was,
// and reads back as the same block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "libs/settingsfile/settingsfile.h"

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<model::SettingsBlock> NewBlock(const std::string& path) {
    auto block = std::make_unique<model::SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    if (path.size() >= sizeof block->IniPath) __builtin_trap();
    std::memcpy(block->IniPath, path.c_str(), path.size());
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzsupport::WorkFolder() + "/QL518300C.INI";
    fuzzsupport::WriteInput(path, data, size);
    auto first = NewBlock(path), again = NewBlock(path), third = NewBlock(path);
    if (settingsfile::InitFileRead(*first) != 0) return 0;
    if (settingsfile::InitFileWrite(*first) != 0) __builtin_trap();
    const std::string saved = FileText(path);
    if (settingsfile::InitFileRead(*again) != 0) __builtin_trap();
    if (settingsfile::InitFileWrite(*again) != 0) __builtin_trap();
    if (FileText(path) != saved) __builtin_trap();
    if (settingsfile::InitFileRead(*third) != 0) __builtin_trap();
    if (std::memcmp(again.get(), third.get(), sizeof *again) != 0) __builtin_trap();
    return 0;
}
