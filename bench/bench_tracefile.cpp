// Reading trace files: the whole folder of public sample traces per
// iteration (goal: under 5 ms for all 25 on one core, checksums included).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <vector>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"

namespace {

QString FixtureDir() {
    for (const QString& d : {QStringLiteral(QL_SOURCE_DIR "/../shared/fixtures/sor"),
                             QStringLiteral("/work/shared/fixtures/sor")})
        if (QFile::exists(d + "/SOURCES.md")) return d;
    return {};
}

void BM_ReadSampleFolder(benchmark::State& state) {
    const QString dir = FixtureDir();
    if (dir.isEmpty()) {
        state.SkipWithError("public sample traces not found");
        return;
    }
    // Record names hold 47 bytes: read copies under short names.
    QTemporaryDir tmp;
    const QStringList files = QDir(dir).entryList({"*.sor", "*.SOR"}, QDir::Files, QDir::Name);
    std::vector<QString> names;
    for (int i = 0; i < files.size(); ++i) {
        const QString name = QString("f%1.sor").arg(i);
        QFile::copy(dir + "/" + files[i], tmp.path() + "/" + name);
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
