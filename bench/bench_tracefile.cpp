// Reading trace files: every ".sor" of the sample folders per iteration
// (samples/, and QL_EXTRA_SAMPLES when set; goal: under 5 ms for 25 such
// files on one core, checksums included).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <vector>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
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

}  // namespace

BENCHMARK_MAIN();
