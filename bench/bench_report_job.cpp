// A whole Event Table report job of 100 fibres measured from both ends on
// the recording printer: the reference, every fibre read, analysed and
// combined, the event rows of both directions built for every page
// (goal: under 2 s).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "slots/slot_ops.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "bench/report_job_fixture.h"
#include "bench/qt_bench_main.h"

namespace {

constexpr int kFibers = 100;

// Printed reports that read every event row of the report's two traces and
// print nothing.
class RowReading : public reportrun::NoPrintedReports {
public:
    RowReading(model::Workspace& ws, report::ReportState& st) : ws_(ws), st_(st) {}
    bool InitReportPage() override { return true; }
    void PrintReport(std::int16_t wave) override {
        for (const int slot : {static_cast<int>(wave), wave + 4}) {
            report::EventTableRow row;
            for (int i = 0; i < ws_.WaveRec(slot).EventCount; ++i, ++Rows) st_.GetEventTableRow(slot, i, row);
        }
    }
    std::int64_t Rows = 0;

private:
    model::Workspace& ws_;
    report::ReportState& st_;
};

void BM_EventTableJob100FibersBothWays(benchmark::State& bs) {
    QTemporaryDir dir;
    if (!bench_report::WriteBothWayTraces(dir)) {
        bs.SkipWithError("fixture not written");
        return;
    }
    model::Workspace ws;
    model::RegisterDisplaySlots(ws);
    mainwindow::MainSettingsState settings;
    model::StrToByte(dir.filePath(QStringLiteral("QL518300C.INI")), settings.IniData.IniPath);
    report::ReportState st(ws, settings);
    print::PrintEngine engine(print::PrintHost::None());
    RowReading printed(ws, st);
    reportrun::ReportJob job(ws, st, engine, printed);
    report::ReportOutputParamVars& p = st.ReportOutputParam;
    p.Direction = 1;
    p.NumOfWave = 1;
    p.OutputReportOn = -1;
    p.OutputReportType = report::kKindEventTable;
    p.InkeepSelectFiles = -1;
    bench_report::ListBothWays(st, dir.path(), kFibers);
    for (auto _ : bs) {
        auto prn = std::make_unique<platform::Printer>(std::make_unique<platform::RecordingPrinterBackend>());
        engine.Prn = prn.get();
        engine.CancelFlag = 0;
        job.RunReportJob();
        if (engine.CancelFlag != 0 || job.LastResult != -1) bs.SkipWithError("the job did not finish");
        engine.Prn = nullptr;
    }
    bs.counters["event_rows"] = static_cast<double>(printed.Rows);
}
BENCHMARK(BM_EventTableJob100FibersBothWays)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QCoreApplication>(argc, argv); }
