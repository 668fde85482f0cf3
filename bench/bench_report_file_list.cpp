// The report wizard's file selection page: a folder of 1,000 ".sor" traces
// fills the file list view, every header read (goal: under 1 s with the
// files in the page cache).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstring>

#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "report/wizard_pages.h"

namespace {

void BM_FillReportFileListThousandSor(benchmark::State& state) {
    // QTreeWidget and the other widgets need an application object. It is made only when there is
    // none yet, since Qt allows a single one, and is left alive to the end of the process.
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    QTemporaryDir dir;
    const QDir samples(QStringLiteral(QL_SAMPLES_DIR));
    const QStringList sors = samples.entryList({QStringLiteral("*.sor")}, QDir::Files);
    // Besides explaining an empty samples folder, this keeps the remainder by sors.size() below
    // from dividing by zero.
    if (sors.isEmpty()) {
        state.SkipWithError("no .sor files in samples/");
        return;
    }
    // The samples are copied in turn under the names trace0000.sor to trace0999.sor, so the page
    // finds 1,000 separate files whatever the number of samples.
    for (int i = 0; i < 1000; ++i)
        QFile::copy(samples.filePath(sors[i % sors.size()]),
                    dir.filePath(QStringLiteral("trace%1.sor").arg(i, 4, 10, QLatin1Char('0'))));
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    // The folder is set in the settings before the page is built on them.
    model::StrToByte(dir.path(), settings.IniData.DataFolder);
    report::ReportState st(ws, settings);
    report::WizardHost host;
    host.Settings = &settings;
    report::FileSelectDlg page(st, host);
    page.TBPathMaskText->setText(QStringLiteral("*.sor"));
    for (auto _ : state) {
        page.RefreshFileListView();
        benchmark::DoNotOptimize(page.FileListView->topLevelItemCount());
    }
    // Should read 1000; a lower number shows that copies failed or files were not listed.
    state.counters["listed"] = page.FileListView->topLevelItemCount();
}
BENCHMARK(BM_FillReportFileListThousandSor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
