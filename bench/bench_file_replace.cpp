// Saving one file into a large folder: each save replaces the file through
// a temporary one; the folder's stale temporary files are looked for once.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/file_replace.h"

namespace {

// A folder of 50,000 other files, as a busy measurement folder holds.
void BM_SaveIntoALargeFolder(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    for (int i = 0; i < state.range(0); ++i) {
        const int fd = ::open((folder + "/trace" + std::to_string(i) + ".sor").c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) ::close(fd);
    }
    const std::string text(4096, 'x');
    int n = 0;
    for (auto _ : state) {
        const std::string path = folder + "/out" + std::to_string(n++ % 16) + ".csv";
        if (platform::ReplaceFileContents(path, text.data(), text.size()) != 0) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveIntoALargeFolder)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
