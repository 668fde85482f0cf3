// Fuzz target of zip extraction: any archive is extracted whole or refused,
// and either way nothing appears outside the destination folder and no link
// appears inside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/zip_extract.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const std::string root = fuzzsupport::WorkFolder();
    const std::string archive = root + "/archive.zip";
    const std::string dest = root + "/dest";
    fuzzsupport::WriteInput(archive, data, size);
    fs::create_directory(dest);
    const platform::ZipResult result =
        platform::ExtractZip(QString::fromStdString(archive), QString::fromStdString(dest));

    for (const fs::directory_entry& e : fs::directory_iterator(root))
        if (e.path() != archive && e.path() != dest) __builtin_trap();
    bool any = false;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dest)) {
        if (e.is_symlink()) __builtin_trap();
        any = true;
    }
    // A refused archive leaves nothing.
    if (result != platform::ZipResult::Done && any) __builtin_trap();
    fs::remove_all(dest);
    return 0;
}
