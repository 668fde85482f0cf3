// A whole Trace Summary report job of 200 fibres measured both ways, printed
// to a PDF file: every trace read and analysed, 400 table rows over their
// pages (goal: under 10 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>

#include "slots/slot_ops.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/qt_printer.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/printed_pages.h"
#include "reportrun/core/report_page.h"
#include "bench/report_job_fixture.h"
#include "bench/qt_bench_main.h"

namespace {

constexpr int kFibers = 200;

void BM_TraceSummaryJob200FibersBothWaysToPdf(benchmark::State& bs) {
    QTemporaryDir dir;
    if (!bench_report::WriteBothWayTraces(dir)) {
        bs.SkipWithError("fixture not written");
        return;
    }
    model::Workspace ws;
    model::RegisterDisplaySlots(ws);
    ws.Units.DistUnit = 0;
    model::SetUnitFormat(ws);
    mainwindow::MainSettingsState settings;
    model::StrToByte(dir.filePath(QStringLiteral("QL518300C.INI")), settings.IniData.IniPath);
    report::ReportState st(ws, settings);
    print::PrintEngine engine(print::PrintHost::None());
    // Each object from here to the job takes earlier ones as arguments, so the declaration order
    // matters: destruction runs backwards and ends the job before what it was built on.
    reportrun::ReportPage page(engine, st);
    reportrun::PrintedPages printed(page);
    reportrun::ReportJob job(ws, st, engine, printed);
    report::ReportOutputParamVars& p = st.ReportOutputParam;
    p.Direction = 1;
    p.NumOfWave = 1;
    p.OutputReportOn = -1;
    p.OutputReportType = report::kKindTraceSummary;
    p.ReportDevice = 0;
    p.InkeepSelectFiles = -1;
    bench_report::ListBothWays(st, dir.path(), kFibers);
    for (auto _ : bs) {
        // A new printer per iteration, inside the timed loop, so its set-up counts towards the
        // result too.
        QPrinter pdf;
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("summary.pdf")));
        // Built on the address of pdf and declared after it, so it is destroyed first.
        auto prn = platform::MakePrinter(&pdf);
        engine.Prn = prn.get();
        // The check after the run reads this flag; a value left by an earlier iteration would make
        // a finished job count as failed.
        engine.CancelFlag = 0;
        job.RunReportJob();
        // SkipWithError does not leave the loop body, so the pointer below is still cleared after
        // a failed run.
        if (engine.CancelFlag != 0 || job.LastResult != -1) bs.SkipWithError("the job did not finish");
        // The engine outlives prn, which ends with this iteration; without this it would keep a
        // dangling pointer.
        engine.Prn = nullptr;
    }
}
BENCHMARK(BM_TraceSummaryJob200FibersBothWaysToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QApplication>(argc, argv); }
