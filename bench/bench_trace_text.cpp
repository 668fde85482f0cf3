// The trace text file in its longest form: 50,001 points, 99 events and the
// header, written to a file.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/core/trace_text.h"

namespace {

void BM_WriteTraceTextAllSections(benchmark::State& state) {
    auto ws = std::make_unique<model::Workspace>();
    model::SetUnitFormat(*ws);
    model::SettingsBlock ini{};
    std::memset(&ini, 0, sizeof ini);
    ini.EventMark[1] = -1;
    ini.SpliceErrorOut = 2;
    model::TraceRecord& r = ws->WorkWaveRec();
    std::strcpy(r.FileDir, "/traces/");
    std::strcpy(r.FileName, "long.sor");
    std::strcpy(r.DataFlag, "CC");
    r.IOR = 1468000;
    r.PulseWidthCount = 1;
    r.PulseWidths[0] = {1000, 20000, model::kPointRowLength};
    r.EventCount = model::kMaxEvents;
    // Events sit 4000 apart, matching SectionLength: the first at 1000, the second at 5000, the
    // last (i = 98) at 393000. Splice and cumulative loss grow with the index, so the rows differ
    // from one another.
    for (int i = 0; i < model::kMaxEvents; ++i) {
        model::EventEntry& e = r.Events[i];
        e.Position[0] = 1000 + 4000 * i;
        e.SpliceLoss = 30 * i;
        e.ReturnLoss = -45000;
        e.SectionLoss = 800;
        e.SectionLength = 4000;
        e.CumLoss = 900 * i;
        e.SpliceError = 20;
    }
    r.Sampling.SegmentCount = 1;
    // LastPoint is an index, not a count, hence the minus one: 50,001 points end at 50000.
    r.Sampling.Segments[0].LastPoint = model::kPointRowLength - 1;
    // A falling line, one step down every two points: 30000 at the first point, 5000 at index
    // 50000, so the value never drops below zero and fits 16 bits unsigned.
    for (int i = 0; i < model::kPointRowLength; ++i)
        ws->Work().Data16[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(30000 - i / 2);
    // The source holds only pointers to the record, samples, units and settings, so ws and ini
    // must live until the loop is done.
    print::TraceTextSource src;
    src.Rec = &r;
    src.Data16 = &ws->Work().Data16;
    src.Units = &ws->Units;
    src.Ini = &ini;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    for (auto _ : state)
        if (print::WriteTraceText(path, QStringLiteral("/traces/long.sor"), src, true, true, true) != 0)
            state.SkipWithError("write failed");
}
BENCHMARK(BM_WriteTraceTextAllSections)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
