// The many-file open window's listing with details: a folder of 1,000 ".sor"
// files, each header read, then sorted by title (goal: under 0.3 s with the
// files in the page cache).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "filesets/core/open_file_table.h"

namespace {

void BM_ListThousandSorWithDetailSortByTitle(benchmark::State& state) {
    QTemporaryDir dir;
    const QDir samples(QStringLiteral(QL_SAMPLES_DIR));
    const QStringList sors = samples.entryList({QStringLiteral("*.sor")}, QDir::Files);
    if (sors.isEmpty()) {
        state.SkipWithError("no .sor files in samples/");
        return;
    }
    for (int i = 0; i < 1000; ++i)
        QFile::copy(samples.filePath(sors[i % sors.size()]),
                    dir.filePath(QStringLiteral("trace%1.sor").arg(i, 4, 10, QLatin1Char('0'))));
    filesets::OpenFileTable table;
    for (auto _ : state) {
        filesets::ScanOpenFiles(dir.path(), true, table);
        filesets::BSort(table, filesets::kSortByTitle);
        benchmark::DoNotOptimize(table.OpenSortIndex.data());
    }
    state.counters["listed"] = table.FileCount();
}
BENCHMARK(BM_ListThousandSorWithDetailSortByTitle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
