// Where tests and benchmarks find sample traces:
//  - the project's samples/ folder, named by QL_SAMPLES_DIR, which the build
//    defines for tests (cmake/Testing.cmake) and benchmarks;
//  - further traces that may not be kept in the project, in the folder named
//    by the environment variable QL_EXTRA_SAMPLES. Tests that need one of
//    them skip when the variable is unset.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifndef QL_SAMPLES_DIR
#error "QL_SAMPLES_DIR names the samples folder; the build defines it for tests and benchmarks"
#endif

namespace testsupport {

// Why a test that needs a trace from QL_EXTRA_SAMPLES did not run.
inline constexpr const char* kNoExtraSamples =
    "needs sample traces that are not kept in the project: set QL_EXTRA_SAMPLES to their folder";

inline std::filesystem::path SamplesDir() { return std::filesystem::path(QL_SAMPLES_DIR); }

// The folder QL_EXTRA_SAMPLES names, or an empty path when it is unset.
inline std::filesystem::path ExtraSamplesDir() {
    const char* dir = std::getenv("QL_EXTRA_SAMPLES");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// The folders to look in: samples/, then the extra folder when set.
inline std::vector<std::filesystem::path> SampleDirs() {
    std::vector<std::filesystem::path> dirs{SamplesDir()};
    if (!ExtraSamplesDir().empty()) dirs.push_back(ExtraSamplesDir());
    return dirs;
}

// The extra folder's file `name`; empty when QL_EXTRA_SAMPLES is unset.
inline std::filesystem::path ExtraSample(std::string_view name) {
    const std::filesystem::path dir = ExtraSamplesDir();
    return dir.empty() ? dir : dir / name;
}

// Sample `name` from the first folder that holds it; empty when none does.
inline std::filesystem::path FindSample(std::string_view name) {
    std::error_code ec;
    for (const std::filesystem::path& dir : SampleDirs())
        if (std::filesystem::is_regular_file(dir / name, ec)) return dir / name;
    return {};
}

// The bytes of a file; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The trace files of every sample folder whose extension (any case) is one
// of `extensions` (".sor", ".dat"), each file once (samples/ first; a file
// of the extra folder with the name or the bytes of one already listed is
// left out), sorted by file name.
inline std::vector<std::filesystem::path> SampleTraces(const std::vector<std::string>& extensions = {".sor"}) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::set<std::string> seen, contents;
    for (const fs::path& dir : SampleDirs()) {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (!e.is_regular_file() || std::find(extensions.begin(), extensions.end(), ext) == extensions.end())
                continue;
            if (!seen.insert(e.path().filename().string()).second) continue;
            if (!contents.insert(FileBytes(e.path())).second) continue;
            files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return files;
}

}  // namespace testsupport
