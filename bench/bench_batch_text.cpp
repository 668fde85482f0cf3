// The batch text output of 1,000 trace files (the sample traces under 40
// names each) into an empty folder: every file read and written with all
// three sections, wall-clock time (goal: under 2 s). QL_BENCH_KEEP names a
// folder that gets a copy of the last run's files, to compare builds.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "batch/core/batch_run.h"
#include "batch/core/file_selection.h"
#include "libs/tracefile/tracefile.h"
#include "testsupport/recording_window_roles.h"
#include "testsupport/sample_files.h"

namespace {

constexpr int kEntries = 1000;

// The file library's read; no window.
class LibraryHost : public batch::TextRunHost {
public:
    int Read(model::TraceRecord& rec) override { return tracefile::DataFileRead(rec); }
    void ShowFile(const QString&, const QString&) override {}
    void ProcessEvents() override {}
    void HideNoWaveLabel() override {}
    // Every question is answered with abort at once, so a run never waits for a user.
    int Ask(const QString&, bool) override { return platform::MsgAbort; }
    void Tell(const QString&) override {}
};

void BM_BatchTextThousandFiles(benchmark::State& state) {
    const auto samples = testsupport::SampleTraces();
    if (samples.empty()) {
        state.SkipWithError("no sample traces");
        return;
    }
    QTemporaryDir in;
    QStringList entries;
    for (int i = 0; i < kEntries; ++i) {
        const QString name = QStringLiteral("t%1.sor").arg(i, 4, 10, QLatin1Char('0'));
        const auto& sample = samples[static_cast<std::size_t>(i) % samples.size()];
        // The first names get real copies and the later ones link back to them, so the copies must
        // come first. With 25 samples, t0000.sor to t0024.sor are copies and t0027.sor links to
        // t0002.sor, as 27 % 25 is 2.
        if (i < static_cast<int>(samples.size()))
            QFile::copy(QString::fromStdString(sample.string()), in.filePath(name));
        else
            QFile::link(in.filePath(QStringLiteral("t%1.sor").arg(i % static_cast<int>(samples.size()), 4, 10,
                                                                  QLatin1Char('0'))),
                        in.filePath(name));
        entries << batch::BatchFileEntry(name, in.path());
    }
    auto ws = std::make_unique<model::Workspace>();
    ws->LangOffset = 20000;
    model::SetUnitFormat(*ws);
    model::RegisterDisplaySlots(*ws);
    model::SettingsBlock ini{};
    std::int16_t cancel = 0;
    qint64 bytes = 0;
    LibraryHost host;
    QStringList calls;
    testsupport::RecordingTraceDisplay display(calls);
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each pass, made with the clock stopped, so no pass finds files that an
        // earlier one wrote.
        auto out = std::make_unique<QTemporaryDir>();
        batch::TextRun run;
        run.Ws = ws.get();
        run.Entries = entries;
        // QTemporaryDir::path() has no closing slash, so it is added here.
        run.Folder = out->path() + QLatin1Char('/');
        run.Header = run.Events = run.Points = true;
        run.CancelFlag = &cancel;
        run.Units = &ws->Units;
        run.Ini = &ini;
        run.Host = &host;
        run.Display = &display;
        state.ResumeTiming();
        batch::BatchOutputText(run);
        state.PauseTiming();
        // Starts again at zero, so the MB counter holds the size of the last pass only and not the
        // sum of all three.
        bytes = 0;
        const QFileInfoList written = QDir(out->path()).entryInfoList(QDir::Files);
        for (const QFileInfo& f : written) bytes += f.size();
        // Each entry must give one file of its own; a different count marks the benchmark as
        // failed instead of reporting a time for part of the work.
        if (written.size() != kEntries) state.SkipWithError("not every file written");
        if (const QString keep = qEnvironmentVariable("QL_BENCH_KEEP"); !keep.isEmpty()) {
            QDir().mkpath(keep);
            for (const QFileInfo& f : written) {
                // QFile::copy does not overwrite, so a file kept from an earlier pass or run is
                // removed first.
                QFile::remove(keep + QLatin1Char('/') + f.fileName());
                QFile::copy(f.filePath(), keep + QLatin1Char('/') + f.fileName());
            }
        }
        // Deletes the folder and the files in it while the clock is stopped; left to the end of
        // the loop body, the deletion would be timed.
        out.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_BatchTextThousandFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
