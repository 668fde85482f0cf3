// The multi-fibre mode in a process of its own: a new process opens 200
// ".sor" files of 19,000 points (a 40 km fibre at 2 m, as real traces are),
// the files in the page cache, and searches every fibre again. Timed from
// the start of the process to its end; the process reports its own time,
// its peak memory and the memory the fibres added (goals: open and
// re-search together under 0.25 s, under 0.1 MiB a fibre, peak under 40 MiB).
// The same with 200 copies of the real traces of samples/ (and those below
// QL_REAL_TRACES when set), taken in turn: their shapes, not the synthetic
// fibre's, decide what the search does.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "filesets/core/fiber_set.h"
#include "testsupport/recording_fiber_set.h"
#include "bench/peak_rss.h"
#include "testsupport/fiber_files.h"

namespace {

constexpr int kFiles = 200;
constexpr char kChildFlag[] = "--open-fibres=";

// Resident memory now, in MiB.
double RssMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The child: opens the folder's files as the multi-fibre set and searches
// them again; prints its time, its peak and what the open added.
int OpenInNewProcess(const QString& folder) {
    const auto start = std::chrono::steady_clock::now();
    auto ws = std::make_unique<model::Workspace>();
    ws->LangOffset = 20000;
    model::SetUnitFormat(*ws);
    ws->SelState.DispMode[0] = model::ModeMultiFiber;
    ws->SelState.MeasStateNo = model::kMeasStateMultiFiber;
    model::RegisterDisplaySlots(*ws);
    model::SettingsBlock ini{};
    testsupport::RecordedFiberSet fibers(*ws, ini);
    filesets::FiberSet& set = fibers.set;
    testsupport::FolderSource source;
    source.Folder = folder;
    source.Names = QDir(folder).entryList({QStringLiteral("*.sor")}, QDir::Files, QDir::Name);
    const double before = RssMiB();
    set.OpenFiles100(source);
    const double opened = RssMiB();
    set.ReSearchAllFiber();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d %.6f %.3f %.3f\n", ws->FiberNum, seconds, bench::PeakRssMiB(), (opened - before) / kFiles);
    return 0;
}

struct ChildReport {
    int Fibers = 0;
    double Seconds = 0, PeakMiB = 0, PerFibreMiB = 0;
};

bool RunChild(const std::string& self, const QString& folder, ChildReport& r) {
    const std::string cmd = "'" + self + "' '" + kChildFlag + folder.toStdString() + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    const int got = std::fscanf(p, "%d %lf %lf %lf", &r.Fibers, &r.Seconds, &r.PeakMiB, &r.PerFibreMiB);
    return pclose(p) == 0 && got == 4;
}

std::string g_self;

// Times the child on the folder's files, once first to bring them into the
// page cache.
void TimeChildren(benchmark::State& state, const QString& folder) {
    ChildReport r;
    RunChild(g_self, folder, r);
    double peak = 0, perFibre = 0, inProcess = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!RunChild(g_self, folder, r)) {
            state.SkipWithError("child failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, r.PeakMiB);
        perFibre = r.PerFibreMiB;
        inProcess = r.Seconds;
    }
    state.counters["fibers"] = r.Fibers;
    state.counters["in_process_ms"] = inProcess * 1000.0;
    state.counters["peak_rss_MiB"] = peak;
    state.counters["MiB_per_fibre"] = perFibre;
}

void BM_FirstOpenAndReSearch200InNewProcess(benchmark::State& state) {
    QTemporaryDir dir;
    testsupport::SynthSpec spec;
    spec.pointCount = 19000;
    spec.pointStep = 196;
    spec.startLevelDb = 50.0;
    spec.fiberEndKm = 36.0;
    spec.noiseFloorDb = 12.0;
    spec.noiseSigmaDb = 0.02;
    for (int k = 1; k <= 15; ++k) spec.events.push_back({2.2 * k, 0.1 + 0.01 * k, k % 4 == 0 ? -50.0 : 0.0});
    for (int i = 0; i < kFiles; ++i) {
        spec.seed = static_cast<unsigned>(i + 1);
        const QString name = QStringLiteral("fibre%1.sor").arg(i, 3, 10, QLatin1Char('0'));
        if (testsupport::WriteSyntheticFile(spec, dir.path(), name) != 0) {
            state.SkipWithError("not written");
            return;
        }
    }
    TimeChildren(state, dir.path());
}
BENCHMARK(BM_FirstOpenAndReSearch200InNewProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The ".sor" files of a folder (and below it when recursive), by name.
QStringList SorFiles(const QString& folder, bool recursive) {
    QStringList out;
    QDirIterator it(folder, {QStringLiteral("*.sor"), QStringLiteral("*.SOR")}, QDir::Files,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) out << it.next();
    out.removeDuplicates();
    out.sort();
    return out;
}

void BM_FirstOpenAndReSearch200RealInNewProcess(benchmark::State& state) {
    QStringList real = SorFiles(QStringLiteral(QL_SAMPLES_DIR), false);
    if (const QByteArray more = qgetenv("QL_REAL_TRACES"); !more.isEmpty())
        real << SorFiles(QString::fromLocal8Bit(more), true);
    if (real.isEmpty()) {
        state.SkipWithError("no real traces");
        return;
    }
    QTemporaryDir dir;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("fibre%1.sor").arg(i, 3, 10, QLatin1Char('0'));
        if (!QFile::copy(real[i % real.size()], dir.filePath(name))) {
            state.SkipWithError("not copied");
            return;
        }
    }
    state.counters["traces"] = real.size();
    TimeChildren(state, dir.path());
}
BENCHMARK(BM_FirstOpenAndReSearch200RealInNewProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], kChildFlag, sizeof kChildFlag - 1) == 0)
        return OpenInNewProcess(QString::fromLocal8Bit(argv[1] + sizeof kChildFlag - 1));
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    g_self = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
