// The report workbooks assembled from work workbooks: one Event Table fibre
// (two wavelengths: two work workbooks and two graphs) and one Trace Summary
// of 200 rows (goal: under 300 ms each); a whole one-way Event Table report of
// 200 fibres to a workbook: job, sheet writers, assembly and copy (goal:
// under 5 s).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "bench/report_job_fixture.h"
#include "slots/slot_ops.h"
#include "excel/core/job_workbooks.h"
#include "excel/core/excel_link.h"
#include "excel/core/excel_reports.h"
#include "excel/core/report_divide.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/workbook/template_generator.h"
#include "platform/workbook/workbook.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "bench/qt_bench_main.h"

namespace {

// Templates, settings and work-folder root in one temporary folder.
struct Setup {
    QTemporaryDir dir;
    bool ok = false;
    excel::ExcelServices services;
    // A failure to make the templates is kept in ok, which the benchmarks test before they go on;
    // the error text is dropped.
    Setup() {
        QString error;
        ok = workbook::GenerateTemplates(QStringLiteral(QL_SAMPLES_DIR "/../resources/templates/report_templates.txt"),
                                         dir.path(), &error);
        // Settings, templates and work folders all stay below the temporary folder, which is
        // deleted with this object.
        services.SettingsPath = dir.filePath(QStringLiteral("QL518300C.INI"));
        services.TemplatesFolder = dir.path();
        services.TempRoot = dir.path();
    }
};

// A work workbook of `header` header rows and `rows` table rows of 12 cells.
void WriteWork(const QString& path, int header, int rows) {
    workbook::Application app;
    workbook::Workbook w = app.Add();
    workbook::Worksheet s = w.Worksheets(1);
    for (int r = 1; r <= header; ++r) s.Cells(r, 2).SetValue(QStringLiteral("Header %1").arg(r));
    // The table starts right under the header. With 17 header rows and 30 table rows it fills rows
    // 18 to 47; for i = 2, row 20 holds "trace_2.sor" in column 2 and 5.002 in column 5.
    for (int i = 0; i < rows; ++i) {
        s.Cells(header + 1 + i, 2).SetValue(QStringLiteral("trace_%1.sor").arg(i));
        for (int k = 3; k <= 12; ++k) s.Cells(header + 1 + i, k).SetValue(i * 0.001 + k);
    }
    w.SaveAs(path);
}

// Runs the assembly of kind over copies of the given work files.
void Assemble(benchmark::State& bs, int kind, const std::vector<std::pair<QString, QString>>& files,
              const std::function<void(report::ReportState&)>& params) {
    Setup setup;
    if (!setup.ok) {
        bs.SkipWithError("templates not made");
        return;
    }
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    model::StrToByte(setup.services.SettingsPath, settings.IniData.IniPath);
    report::ReportState st(ws, settings);
    st.Job.ReportOutFile = setup.dir.filePath(QStringLiteral("out.xlsx"));
    // The caller's settings are applied before the assembly objects are made and before any
    // assembly runs.
    params(st);
    excel::ExcelLink link(setup.services);
    excel::ReportDivide divide(link, st);
    if (link.ExcelOutputStart() != excel::kTrue) {
        bs.SkipWithError("no work folder");
        return;
    }
    // Read only after ExcelOutputStart has succeeded, since that call sets up the work folder. The
    // name is put directly before the file names below, so it has to end with a separator.
    const QString folder = link.Folder.GetWorkFolder();
    for (auto _ : bs) {
        // Putting the input files in place is left out of the time. They are offered again in each
        // pass; QFile::copy does not replace a file that already exists, so one still there from
        // the pass before stays as it is.
        bs.PauseTiming();
        for (const auto& [source, name] : files) QFile::copy(source, folder + name);
        // The file numbers start again in each pass, matching the copied names, which are the same
        // every time.
        divide.ResetDivideFileNo();
        bs.ResumeTiming();
        if (divide.ExecReportDivideExcel(static_cast<std::int16_t>(kind)) != excel::kTrue)
            bs.SkipWithError("the assembly failed");
    }
    // Closes what ExcelOutputStart opened, once for all passes and outside the timed loop.
    link.ExcelOutputEnd();
}

void BM_AssembleEventTableFibre(benchmark::State& bs) {
    QTemporaryDir source;
    const QString w1 = source.filePath(QStringLiteral("w1")), w2 = source.filePath(QStringLiteral("w2"));
    WriteWork(w1, 17, 30);
    WriteWork(w2, 17, 30);
    // One blank picture stands for both graphs, so the picture costs the same in every run and no
    // drawing is measured.
    QImage graph(900, 600, QImage::Format_RGB32);
    graph.fill(Qt::white);
    const QString g = source.filePath(QStringLiteral("g.png"));
    graph.save(g);
    // The names tie the files to the settings below: the two work workbooks differ in the digit
    // after WorkFile and both end in 0001, whereas the pictures also count up in their last
    // number. NumOfWave = 2 goes with the two of each.
    Assemble(bs, report::kKindEventTable,
             {{w1, QStringLiteral("WorkFile1_0001.tmp")},
              {w2, QStringLiteral("WorkFile2_0001.tmp")},
              {g, QStringLiteral("TmpMetaFile_1_0001.png")},
              {g, QStringLiteral("TmpMetaFile_2_0002.png")}},
             [](report::ReportState& st) {
                 st.ReportOutputParam.Direction = 0;
                 st.ReportOutputParam.NumOfWave = 2;
                 st.ReportOutputParam.OutputWaveOn = -1;
                 st.ReportOutputParam.OutputWaveNumber = 1;
                 st.ReportOutputParam.OutputReportOn = -1;
             });
}
BENCHMARK(BM_AssembleEventTableFibre)->Unit(benchmark::kMillisecond);

void BM_AssembleTraceSummary200Rows(benchmark::State& bs) {
    QTemporaryDir source;
    const QString w = source.filePath(QStringLiteral("w"));
    // Six header rows and 200 table rows, so the data fills rows 7 to 206.
    WriteWork(w, 6, 200);
    Assemble(bs, report::kKindTraceSummary, {{w, QStringLiteral("WorkFile1_0001.tmp")}}, [](report::ReportState& st) {
        st.ReportOutputParam.NumOfWave = 1;
        // With the graphs switched off, the single work workbook is all the input handed over.
        st.ReportOutputParam.OutputWaveOn = 0;
        st.ReportOutputParam.OutputReportOn = -1;
    });
}
BENCHMARK(BM_AssembleTraceSummary200Rows)->Unit(benchmark::kMillisecond);

constexpr int kFibers = 200;

void BM_EventTableWorkbookReport200Fibres(benchmark::State& bs) {
    Setup setup;
    QTemporaryDir traces;
    // The templates are tested first, so no traces are written when they could not be made.
    if (!setup.ok || !bench_report::WriteBothWayTraces(traces)) {
        bs.SkipWithError("fixture not written");
        return;
    }
    model::Workspace ws;
    model::RegisterDisplaySlots(ws);
    mainwindow::MainSettingsState settings;
    model::StrToByte(setup.services.SettingsPath, settings.IniData.IniPath);
    report::ReportState st(ws, settings);
    print::PrintEngine engine(print::PrintHost::None());
    reportrun::ReportJob job(ws, st, engine);
    excel::ExcelLink link(setup.services);
    excel::NoExcelHost host;  // English, no boxes
    // The link holds a plain pointer to the host, so the host must stay alive for as long as the
    // link is used. It is set before the report writers are built on the link.
    link.Services.Host = &host;
    excel::ExcelReports reports(link, st);
    excel::ReportDivide divide(link, st);
    const QString out = setup.dir.filePath(QStringLiteral("out/report.xlsx"));
    QDir().mkpath(setup.dir.filePath(QStringLiteral("out")));
    st.Job.ReportOutFile = out;
    excel::JobWorkbooks workbooks(reports, divide, job);
    // The job must be given its workbook writers before RunReportJob. All these objects work on
    // the same report state and link, and the locals live until the benchmark ends.
    job.AttachWorkbooks(workbooks);
    report::ReportOutputParamVars& p = st.ReportOutputParam;
    p.Direction = 0;
    p.NumOfWave = 1;
    // Device 1 sends the report to workbooks, which is why the engine is never given a printer
    // here. In these parameters -1 means on and 0 off.
    p.ReportDevice = 1;
    p.OutputReportOn = -1;
    p.OutputReportType = report::kKindEventTable;
    p.InkeepSelectFiles = -1;
    bench_report::ListBothWays(st, traces.path(), kFibers);
    for (auto _ : bs) {
        // The output name and the cancel flag are set again before each run, so nothing an earlier
        // run left in them has an effect.
        st.Job.ReportOutFile = out;
        engine.CancelFlag = 0;
        job.RunReportJob();
        // Both are needed for success: the job was not cancelled, and its result is -1, the value
        // for true.
        if (engine.CancelFlag != 0 || job.LastResult != -1) bs.SkipWithError("the job did not finish");
    }
    // QDir counts "." and ".." as entries, hence the 2 taken off: a folder of three workbooks
    // counts 5 and gives 3.
    bs.counters["workbooks"] = static_cast<double>(QDir(setup.dir.filePath(QStringLiteral("out"))).count() - 2);
}
BENCHMARK(BM_EventTableWorkbookReport200Fibres)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QGuiApplication>(argc, argv); }
