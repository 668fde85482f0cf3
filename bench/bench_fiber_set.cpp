// The multi-fibre engine over 200 ".sor" files of 50,001 points with 20
// events each, read from a warm cache: the open with the re-search that
// follows it (goal: under 0.5 s, peak RSS under 150 MB), and the re-search
// of every fibre in the event-table state alone (goal: under 300 ms on one
// core), and the saving of the whole set into an empty folder, every file
// through a temporary file and a rename (goal: under 1 s).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "libs/analysis/analysis.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "filesets/core/fiber_set.h"
#include "filesets/core/many_file_source.h"
#include "filesets/core/set_saver.h"
#include "testsupport/recording_fiber_set.h"
#include "bench/peak_rss.h"
#include "testsupport/fiber_files.h"
#include "testsupport/synthetic_trace.h"

namespace {

constexpr int kFiles = 200;

using testsupport::FolderSource;

// 45 km of fibre in 50,001 points: 19 splices and connectors and the end.
testsupport::SynthSpec LongFibre() {
    testsupport::SynthSpec s;
    s.pointCount = model::kPointRowLength;
    s.startLevelDb = 50.0;
    s.fiberEndKm = 45.0;
    s.noiseFloorDb = 12.0;
    for (int k = 1; k <= 19; ++k) s.events.push_back({2.2 * k, 0.1 + 0.01 * k, k % 4 == 0 ? -50.0 : 0.0});
    return s;
}

// The files, written once: one searched trace under 200 names.
struct FileSetOnDisk {
    FileSetOnDisk() {
        auto slot = std::make_unique<model::TraceSlot>();
        testsupport::BuildSyntheticTrace(LongFibre(), *slot);
        tracestore::d_SetAddr5183(model::kSlotWork, &slot->Rec, slot->Data16.data(), slot->Data32.data());
        analysis::a_SearchRecallIni({1, model::kSlotWork});
        analysis::a_ReSearchExec(model::kSlotWork, {1, model::kSlotWork});
        Events = slot->Rec.EventCount;
        Source.Folder = Dir.path();
        model::StrToByte(Dir.path() + QLatin1Char('/'), slot->Rec.FileDir);
        for (int i = 0; i < kFiles; ++i) {
            const QString name = QStringLiteral("fibre%1.sor").arg(i, 3, 10, QLatin1Char('0'));
            model::StrToByte(name, slot->Rec.FileName);
            if (tracefile::DataFileWrite(slot->Rec, 5) != 0)
                std::fprintf(stderr, "not written: %s\n", qPrintable(name));
            Source.Names << name;
        }
        tracestore::d_ini_commem();
    }
    QTemporaryDir Dir;
    FolderSource Source;
    int Events = 0;
};

FileSetOnDisk& Files() {
    static FileSetOnDisk files;
    return files;
}

struct Engine {
    Engine() {
        ws->LangOffset = 20000;
        model::SetUnitFormat(*ws);
        ws->SelState.DispMode[0] = model::ModeMultiFiber;
        ws->SelState.MeasStateNo = model::kMeasStateMultiFiber;
        model::RegisterDisplaySlots(*ws);
    }
    ~Engine() { tracestore::d_ini_commem(); }
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    model::SettingsBlock ini{};
    testsupport::RecordedFiberSet fibers{*ws, ini};
    filesets::FiberSet& set = fibers.set;
    testsupport::RecordingDialogHost dialogs{fibers.calls};
};

void BM_OpenAndReSearch200(benchmark::State& state) {
    FileSetOnDisk& files = Files();
    Engine e;
    e.set.OpenFiles100(files.Source);  // warms the cache
    for (auto _ : state) {
        e.fibers.calls.clear();
        e.set.OpenFiles100(files.Source);
        benchmark::DoNotOptimize(e.set.ReSearchAllFiber());
    }
    state.counters["fibers"] = e.ws->FiberNum;
    state.counters["events"] = e.ws->CurWaveRec().EventCount;
    state.counters["peak_rss_MB"] = bench::PeakRssMiB();
}
BENCHMARK(BM_OpenAndReSearch200)->Unit(benchmark::kMillisecond);

void BM_ReSearchAllFiber200(benchmark::State& state) {
    FileSetOnDisk& files = Files();
    Engine e;
    e.set.OpenFiles100(files.Source);
    for (auto _ : state) {
        e.ws->CurMeasState().Update = model::UpdateMultiFiber;
        benchmark::DoNotOptimize(e.set.ReSearchAllFiber());
    }
    state.counters["fibers"] = e.ws->FiberNum;
    state.counters["events"] = e.ws->CurWaveRec().EventCount;
}
BENCHMARK(BM_ReSearchAllFiber200)->Unit(benchmark::kMillisecond);

void BM_SaveFiberSet200(benchmark::State& state) {
    FileSetOnDisk& files = Files();
    Engine e;
    e.set.OpenFiles100(files.Source);
    filesets::SetSaver saver(*e.ws, e.set, e.dialogs);
    // Every file written without a question, a window or a stop.
    struct WriteOnly : filesets::SaveSetIo {
        int AskOverwrite(const QString&) override { return filesets::kOverwriteNo; }
        void ShowProgress(const QString&) override {}
        void ShowFile(const QString&, const QString&) override {}
        bool ProcessEvents() override { return false; }
        int FileExist(const QString&) override { return 0; }
        int Write(model::TraceRecord& rec, int kind) override { return tracefile::DataFileWrite(rec, kind); }
        void Message(const QString&) override {}
    } io;
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto out = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        written = saver.SaveFiberSet(out->path(), false, filesets::kOverwriteWithoutAsking, io);
        state.PauseTiming();
        out.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = written;
}
BENCHMARK(BM_SaveFiberSet200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
