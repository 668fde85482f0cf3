// The dispersion text file in its longest form: the THz graph layout,
// 60,001 table rows of two library calls each, written to a file.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

#include "dispersion/core/cd_text_file.h"
#include "dispersion/core/dispersion_state.h"
#include "libs/cdcalc/cdcalc.h"
#include "libs/tracestore/tracestore.h"
#include "model/units.h"
#include "model/workspace.h"

namespace {

void BM_WriteCDTextFileThzTable(benchmark::State& state) {
    tracestore::d_ini_commem();
    auto ws = std::make_unique<model::Workspace>();
    model::SetUnitFormat(*ws);
    const double wl[4] = {1310.0, 1383.0, 1490.0, 1550.0};
    for (int i = 0; i < 4; ++i) {
        model::TraceRecord& rec = ws->WaveRec(i);
        rec.Wavelength = static_cast<std::int32_t>(wl[i]);
        // Held at a thousand times Wavelength: 1310 becomes 1310000.
        rec.ActualWavelength = rec.Wavelength * 1000;
        rec.IOR = 1468500;
        rec.DispOn = 1;
        // The sum is smallest at 1310 and grows on either side of it, so the four delays lie on a
        // smooth curve that a fit can follow.
        const double delay = 0.0115 * (wl[i] * wl[i] + std::pow(1310.0, 4) / (wl[i] * wl[i]));
        // The cast drops the fraction before the base is added: 1310 gives 4934442 and 1550 gives
        // 4936696.
        rec.Markers[0] = 4895000 + static_cast<std::int32_t>(delay * 50.0 * 1e-12 * 29979245800.0 / 1.5);
        tracestore::d_SetAddr5183(i, &rec, nullptr, nullptr);
    }
    dispersion::DispersionState cd;
    cd.CDUnitFlag = 1;
    cd.CDMarkerWave = 193.414;
    double step = 0.1;
    cdcalc::a_SetCdGraphDataPos(cd.CDGraphDataPos.data(), &cd.CDUnitFlag, &step);
    tracestore::dg_cdSelectGraph(2, 1);
    // An error set before the loop keeps the loop from running, so nothing is timed without a fit.
    if (cdcalc::a_CDCalcCoef() != 0) state.SkipWithError("no fit");
    ws->SelState.DispMode[1] = 2;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thz.csv"));
    for (auto _ : state) benchmark::DoNotOptimize(dispersion::WriteCDTextFile(path, *ws, cd, QStringLiteral("d")));
    // Takes back the addresses of cd's data and of step before those locals are destroyed.
    cdcalc::a_SetCdGraphDataPos(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_WriteCDTextFileThzTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
