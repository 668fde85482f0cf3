// Writes the project's synthetic sample traces into a folder:
//   make_samples <folder>      (the project keeps them in samples/)
#include <cstdio>
#include <filesystem>

#include "testsupport/synthetic_samples.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const int result = testsupport::WriteSyntheticSamples(argv[1]);
    if (result != 0) {
        std::fprintf(stderr, "make_samples: writing failed (%d)\n", result);
        return 1;
    }
    for (const std::string& name : testsupport::SyntheticSampleNames())
        std::printf("%s\n", (std::filesystem::path(argv[1]) / name).c_str());
    return 0;
}
