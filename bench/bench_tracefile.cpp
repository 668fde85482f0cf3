// Reading trace files: every ".sor" of the sample folders per iteration
// (samples/, and QL_EXTRA_SAMPLES when set; goal: under 5 ms for 25 such
// files on one core, checksums included), and the memory of reading a file
// with a large vendor block again and again.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "libs/tracefile/carry_store.h"
#include "libs/tracefile/record_extras.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "bench/peak_rss.h"
#include "testsupport/sample_files.h"

namespace {

void BM_ReadSampleFolder(benchmark::State& state) {
    const auto files = testsupport::SampleTraces();
    if (files.empty()) {
        state.SkipWithError("no sample traces");
        return;
    }
    // Record names hold 47 bytes: read copies under short names.
    QTemporaryDir tmp;
    std::vector<QString> names;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString name = QString("f%1.sor").arg(i);
        QFile::copy(QString::fromStdString(files[i].string()), tmp.path() + "/" + name);
        names.push_back(name);
    }
    auto slot = std::make_unique<model::TraceSlot>();
    tracestore::d_SetAddr5183(0, &slot->Rec, slot->Data16.data(), slot->Data32.data());
    model::StrToByte(tmp.path() + "/", slot->Rec.FileDir);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const QString& name : names) {
            std::memset(slot->Rec.FileName, 0, sizeof slot->Rec.FileName);
            model::StrToByte(name, slot->Rec.FileName);
            if (tracefile::DataFileRead(slot->Rec) != 0) state.SkipWithError("read failed");
            bytes += slot->Rec.PointCount * 2;
        }
        benchmark::DoNotOptimize(slot->Data16.data());
    }
    state.counters["files"] = static_cast<double>(names.size());
    tracestore::d_SetAddr5183(0, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_ReadSampleFolder)->Unit(benchmark::kMillisecond);

// Twelve reads into one slot of a trace with a 63 MiB vendor block (goal:
// the blocks kept once, the peak near two copies of the block: the file
// image and what is kept).
void BM_ReadLargeBlockAgain(benchmark::State& state) {
    namespace tfd = tracefile::detail;
    QTemporaryDir tmp;
    auto slot = std::make_unique<model::TraceSlot>();
    tracestore::d_SetAddr5183(0, &slot->Rec, slot->Data16.data(), slot->Data32.data());
    auto name = [&](const QString& dir, const char* file) {
        std::memset(slot->Rec.FileDir, 0, sizeof slot->Rec.FileDir);
        std::memset(slot->Rec.FileName, 0, sizeof slot->Rec.FileName);
        model::StrToByte(dir + "/", slot->Rec.FileDir);
        model::StrToByte(QString::fromLatin1(file), slot->Rec.FileName);
    };
    // The file: a sample trace written again with a large block kept for it.
    name(QString::fromStdString(testsupport::SamplesDir().string()), "ql__pair_A_to_B_1550.sor");
    if (tracefile::DataFileRead(slot->Rec) != 0) {
        state.SkipWithError("sample not readable");
        return;
    }
    // A child process makes the block and writes the file, so that this
    // process's peak memory is the reads' alone.
    const pid_t child = fork();
    if (child == 0) {
        tfd::SorExtras x{};
        tfd::LoadExtras(slot->Rec, x);
        const tfd::CarryKey key =
            tfd::KeepBlocks(0, {{"VendorBigBlock", 200, std::vector<std::uint8_t>(63u << 20, 7)}});
        x.CarryNonce = key.Nonce;
        x.CarrySerial = key.Serial;
        tfd::StoreExtras(slot->Rec, x);
        name(tmp.path(), "big.sor");
        _exit(tracefile::DataFileWrite(slot->Rec, tracefile::kKindSor) == 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < 12; ++i) {
            name(tmp.path(), "big.sor");
            if (tracefile::DataFileRead(slot->Rec) != 0) state.SkipWithError("read failed");
        }
    }
    state.counters["kept_MiB"] = static_cast<double>(tfd::KeptBytes()) / (1 << 20);
    state.counters["peak_rss_MiB"] = bench::PeakRssMiB();
    tracestore::d_SetAddr5183(0, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_ReadLargeBlockAgain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
