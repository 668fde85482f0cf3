// The memory of a program that opens one trace after another, as a client of
// the automation interface does: a sample opened 30,000 times into the eight
// slots in turn, the window brought up to date after each open. Reports the
// heap in use after the first 1,000 opens and its growth for every 1,000
// opens after them (goal: a plateau, under 50 kB a 1,000 opens).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <algorithm>
#include <vector>

#include "app/running_program.h"
#include "bench/qt_bench_main.h"
#include "mainwindow/main_form.h"
#include "model/trace_slots.h"

namespace {

// Bytes the allocator has handed out and not had back.
double HeapInUseKiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
}

// The resident size, for comparison with what a user sees.
double RssMiB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0.0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0.0;
}

}  // namespace

static void BM_OpenOneTraceOverAndOver(benchmark::State& state) {
    const int opens = static_cast<int>(state.range(0));
    constexpr int kStep = 1000;
    const QString path = QStringLiteral(QL_SAMPLES_DIR "/mjuenema__example.sor");
    app::RunningProgram program;
    program.Start();
    std::vector<double> heap;  // after every kStep opens
    int failed = 0;
    for (auto _ : state) {
        for (int i = 1; i <= opens; ++i) {
            if (program.form->Opening().FileOpen(path, (i - 1) % model::kDisplaySlots) != 0) ++failed;
            QCoreApplication::processEvents();
            if (i % kStep == 0) heap.push_back(HeapInUseKiB());
        }
    }
    if (failed != 0) state.SkipWithError("an open failed");
    if (heap.size() < 2) {
        state.SkipWithError("fewer than 2,000 opens");
        return;
    }
    const double steps = static_cast<double>(heap.size() - 1);
    state.counters["heap_after_1000_kB"] = heap.front();
    state.counters["growth_per_1000_kB"] = (heap.back() - heap.front()) / steps;
    // The largest growth over any 1,000 opens after the first: a plateau
    // keeps it near zero, a leak shows in every step.
    double worst = 0.0;
    for (std::size_t k = 1; k < heap.size(); ++k) worst = std::max(worst, heap[k] - heap[k - 1]);
    state.counters["worst_1000_kB"] = worst;
    state.counters["rss_MB"] = RssMiB();
}
BENCHMARK(BM_OpenOneTraceOverAndOver)->Arg(30000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QApplication>(argc, argv); }
