// A whole one-way Event Table report of 200 fibres with a trace graph for
// every fibre, as the report wizard runs it: to report workbooks (job, graph
// pictures, sheet writers, assembly and copy; goal: at most half the peer's
// CPU and wall time below, both as the job alone and as a whole process) and
// to a PDF file (goal: under 3 s wall). Graphs in colour on white with
// crosses.
//
// The peer: openpyxl (openpyxl_workbook_peer.py beside this file) writing
// the same workbooks, with the same cells, styles, merges, breaks, page
// set-up and picture a fibre, planned from the job's own workbooks before it
// is timed; both through its write-only worksheet (its faster way) and its
// ordinary one. Its counters are the child's wall and CPU seconds, start to
// exit. The job alone gives the process's CPU time over the job as cpu_s;
// the job's whole process is this program run again as a child that does
// the job once over templates and traces made beforehand.
// With QL_BENCH_KEEP set to a folder, the written files are copied there
// (to compare the output of two builds).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <memory>
#include <sys/resource.h>

#include "bench/qt_bench_main.h"
#include "bench/report_job_fixture.h"
#include "excel/core/excel_link.h"
#include "excel/core/excel_reports.h"
#include "excel/core/job_workbooks.h"
#include "excel/core/report_divide.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/qt_printer.h"
#include "platform/workbook/template_generator.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/printed_pages.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/report_page.h"
#include "reportrun/report_graph_place.h"
#include "slots/slot_ops.h"

namespace {

constexpr int kFibers = 200;

// The printed pages with the graphs of the report wizard (no error window).
class GraphPages : public reportrun::PrintedPages {
public:
    GraphPages(reportrun::ReportPage& page, reportrun::ReportGraphs& graphs) : PrintedPages(page), graphs_(graphs) {}
    void PrintReportWave(std::int16_t w, bool pair, std::int32_t perPage, std::int16_t direction) override {
        graphs_.PrintReportWave(w, pair, perPage, direction);
    }
    std::int16_t MakeReportWaveMetaFile(const QString& folder, std::int16_t w, bool pair, std::int16_t n,
                                        std::int16_t direction) override {
        return graphs_.MakeReportWaveMetaFile(folder, w, pair, n, direction);
    }

private:
    reportrun::ReportGraphs& graphs_;
};

// The job's parts over one temporary folder: templates, settings, the two
// traces listed as every fibre, the output folder "out".
struct Job {
    QTemporaryDir dir;
    QTemporaryDir traces;
    QString dirPath_, tracesPath_;
    bool ok = false;
    excel::ExcelServices services;
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    std::unique_ptr<report::ReportState> st;
    print::PrintEngine engine{print::PrintHost::None()};
    std::unique_ptr<reportrun::ReportPage> page;
    std::unique_ptr<reportrun::ReportGraphs> graphs;
    std::unique_ptr<GraphPages> printed;
    std::unique_ptr<reportrun::ReportJob> job;

    // With dirPath and tracesPath empty, everything is made in temporary
    // folders; with them given (a child process over a parent's job), the
    // templates, traces and out folder there are used as they are.
    explicit Job(const QString& dirPath = {}, const QString& tracesPath = {})
        : dirPath_(dirPath.isEmpty() ? dir.path() : dirPath),
          tracesPath_(tracesPath.isEmpty() ? traces.path() : tracesPath) {
        QString error;
        ok = !dirPath.isEmpty() ||
             (workbook::GenerateTemplates(QStringLiteral(QL_SAMPLES_DIR "/../resources/templates/report_templates.txt"),
                                          dir.path(), &error) &&
              bench_report::WriteBothWayTraces(traces, true) && QDir().mkpath(Dir(QStringLiteral("out"))));
        services.SettingsPath = Dir(QStringLiteral("QL518300C.INI"));
        services.TemplatesFolder = dirPath_;
        services.TempRoot = dirPath_;
        services.WorkBooksInMemory = true;  // as the program runs its jobs
        model::RegisterDisplaySlots(ws);
        ws.Units.DistUnit = 0;
        model::SetUnitFormat(ws);
        model::StrToByte(services.SettingsPath, settings.IniData.IniPath);
        settings.IniData.GraphColor[0] = 2;
        settings.IniData.GraphXMarker[0] = -1;
        st = std::make_unique<report::ReportState>(ws, settings);
        page = std::make_unique<reportrun::ReportPage>(engine, *st);
        graphs = std::make_unique<reportrun::ReportGraphs>(*st, *page, settings);
        printed = std::make_unique<GraphPages>(*page, *graphs);
        job = std::make_unique<reportrun::ReportJob>(ws, *st, engine, *printed);
        report::ReportOutputParamVars& p = st->ReportOutputParam;
        p.Direction = 0;
        p.NumOfWave = 1;
        p.OutputReportOn = -1;
        p.OutputWaveOn = -1;
        p.OutputWaveNumber = 1;
        p.OutputReportType = report::kKindEventTable;
        p.InkeepSelectFiles = -1;
        bench_report::ListBothWays(*st, tracesPath_, kFibers);
    }

    QString Dir(const QString& name) const { return dirPath_ + QLatin1Char('/') + name; }
    QString Out(const QString& name) const { return Dir(QStringLiteral("out/") + name); }

    // The written files into QL_BENCH_KEEP, when set.
    void Keep() const {
        const QString keep = qEnvironmentVariable("QL_BENCH_KEEP");
        if (keep.isEmpty()) return;
        QDir().mkpath(keep);
        const QDir out(Out(QString()));
        for (const QString& name : out.entryList(QDir::Files)) {
            QFile::remove(keep + QLatin1Char('/') + name);
            QFile::copy(out.filePath(name), keep + QLatin1Char('/') + name);
        }
    }
};

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// User and system seconds of the process (RUSAGE_SELF) or of its children
// waited for (RUSAGE_CHILDREN).
double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The job's workbooks, to the job's out folder; false when it failed.
bool RunWorkbookJob(Job& j, excel::ExcelLink& link) {
    excel::ExcelReports reports(link, *j.st);
    excel::ReportDivide divide(link, *j.st);
    excel::JobWorkbooks workbooks(reports, divide, *j.job);
    j.job->AttachWorkbooks(workbooks);
    j.st->ReportOutputParam.ReportDevice = 1;
    j.st->Job.ReportOutFile = j.Out(QStringLiteral("report.xlsx"));
    j.engine.CancelFlag = 0;
    j.job->RunReportJob();
    return j.engine.CancelFlag == 0 && j.job->LastResult == -1;
}

void BM_EventTableWorkbookReportWithGraphs200Fibres(benchmark::State& bs) {
    Job j;
    if (!j.ok) {
        bs.SkipWithError("fixture not written");
        return;
    }
    excel::ExcelLink link(j.services);
    excel::NoExcelHost host;  // English, no boxes
    link.Services.Host = &host;
    excel::ExcelReports reports(link, *j.st);
    excel::ReportDivide divide(link, *j.st);
    excel::JobWorkbooks workbooks(reports, divide, *j.job);
    j.job->AttachWorkbooks(workbooks);
    j.st->ReportOutputParam.ReportDevice = 1;
    double cpu = 0;
    for (auto _ : bs) {
        const double t0 = Now(), c0 = CpuSeconds(RUSAGE_SELF);
        j.st->Job.ReportOutFile = j.Out(QStringLiteral("report.xlsx"));
        j.engine.CancelFlag = 0;
        j.job->RunReportJob();
        if (j.engine.CancelFlag != 0 || j.job->LastResult != -1) bs.SkipWithError("the job did not finish");
        cpu += CpuSeconds(RUSAGE_SELF) - c0;
        bs.SetIterationTime(Now() - t0);
    }
    bs.counters["cpu_s"] = cpu / static_cast<double>(bs.iterations());
    bs.counters["workbooks"] = static_cast<double>(QDir(j.Out(QString())).count() - 2);
    j.Keep();
}
BENCHMARK(BM_EventTableWorkbookReportWithGraphs200Fibres)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// Runs program with args to its end: false unless it exits with 0.
bool RunToEnd(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Times a whole child process an iteration, start to exit: its wall time,
// and its CPU seconds as the counter cpu_s.
void TimeChildProcess(benchmark::State& bs, const QString& program, const QStringList& args) {
    double cpu = 0;
    for (auto _ : bs) {
        const double t0 = Now(), c0 = CpuSeconds(RUSAGE_CHILDREN);
        if (!RunToEnd(program, args)) bs.SkipWithError("the child process failed");
        cpu += CpuSeconds(RUSAGE_CHILDREN) - c0;
        bs.SetIterationTime(Now() - t0);
    }
    bs.counters["cpu_s"] = cpu / static_cast<double>(bs.iterations());
}

// The argument that makes this program a child running the workbook job
// once, over a parent's templates and traces (main below).
constexpr const char* kJobProcess = "--workbook-job-process";

// The job as a whole process of its own, start to exit, as the peer below
// is timed: the templates, settings and traces are made beforehand, as an
// installed program finds its templates in place.
void BM_EventTableWorkbookReportWholeProcess200Fibres(benchmark::State& bs) {
    Job j;
    if (!j.ok) {
        bs.SkipWithError("fixture not written");
        return;
    }
    TimeChildProcess(bs, QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kJobProcess), j.dirPath_, j.tracesPath_});
    bs.counters["workbooks"] = static_cast<double>(QDir(j.Out(QString())).count() - 2);
}
BENCHMARK(BM_EventTableWorkbookReportWholeProcess200Fibres)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// mode: "write-only" (openpyxl's streamed worksheet, its faster way) or
// "write" (its ordinary worksheet).
void BM_OpenpyxlPeerWritesTheSameWorkbooks200Fibres(benchmark::State& bs, const char* mode) {
    const QString python = QStringLiteral(QL_OPENPYXL_PYTHON);
    if (python.isEmpty()) {
        bs.SkipWithError("no python3 with openpyxl");
        return;
    }
    Job j;
    excel::ExcelLink link(j.services);
    excel::NoExcelHost host;
    link.Services.Host = &host;
    if (!j.ok || !RunWorkbookJob(j, link)) {
        bs.SkipWithError("the job's workbooks were not written");
        return;
    }
    const QString script = QStringLiteral(QL_BENCH_DIR "/openpyxl_workbook_peer.py");
    const QString plan = j.Dir(QStringLiteral("plan.json"));
    const QString picture = j.Dir(QStringLiteral("picture.png"));
    const QString peerOut = j.Dir(QStringLiteral("peer"));
    QDir().mkpath(peerOut);
    if (!RunToEnd(python, {script, QStringLiteral("plan"), j.Out(QString()), plan, picture})) {
        bs.SkipWithError("the peer's plan failed");
        return;
    }
    TimeChildProcess(bs, python, {script, QString::fromLatin1(mode), plan, picture, peerOut});
    bs.counters["workbooks"] = static_cast<double>(QDir(peerOut).count() - 2);
}
BENCHMARK_CAPTURE(BM_OpenpyxlPeerWritesTheSameWorkbooks200Fibres, write_only, "write-only")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_OpenpyxlPeerWritesTheSameWorkbooks200Fibres, ordinary, "write")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_EventTableReportWithGraphs200FibresToPdf(benchmark::State& bs) {
    Job j;
    if (!j.ok) {
        bs.SkipWithError("fixture not written");
        return;
    }
    j.st->ReportOutputParam.ReportDevice = 0;
    for (auto _ : bs) {
        const double t0 = Now();
        QPrinter pdf;
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(j.Out(QStringLiteral("report.pdf")));
        auto prn = platform::MakePrinter(&pdf);
        j.engine.Prn = prn.get();
        j.engine.CancelFlag = 0;
        j.job->RunReportJob();
        if (j.engine.CancelFlag != 0 || j.job->LastResult != -1) bs.SkipWithError("the job did not finish");
        j.engine.Prn = nullptr;
        prn.reset();
        bs.SetIterationTime(Now() - t0);
    }
    j.Keep();
}
BENCHMARK(BM_EventTableReportWithGraphs200FibresToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

// The workbook job once as a child process (kJobProcess FOLDER TRACES), or
// the benchmarks.
int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kJobProcess) == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        Job j(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        excel::ExcelLink link(j.services);
        excel::NoExcelHost host;
        link.Services.Host = &host;
        return j.ok && RunWorkbookJob(j, link) ? 0 : 1;
    }
    return bench_qt::RunBenchmarks<QApplication>(argc, argv);
}
