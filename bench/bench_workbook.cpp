// A report work workbook: open the English template, write 2,000 rows of 12
// cells below the Trace Summary origin with a row inserted and borders drawn
// for each, save. Goal: under 1 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/workbook/template_generator.h"
#include "platform/workbook/workbook.h"
#include "bench/qt_bench_main.h"

static void BM_WorkWorkbook2000Rows(benchmark::State& state) {
    QTemporaryDir dir;
    QString error;
    // The templates are generated once, before the loop, so their cost stays out of the measured
    // time.
    if (!workbook::GenerateTemplates(QStringLiteral(QL_SAMPLES_DIR "/../resources/templates/report_templates.txt"),
                                     dir.path(), &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QString templ = dir.path() + "/Template_E.xltx";
    const QString out = dir.path() + "/WorkFile1_0001.tmp";
    // Each iteration opens the template again and saves under another name, so inserted rows do
    // not pile up from one iteration to the next.
    for (auto _ : state) {
        workbook::Application app;
        workbook::Workbook wb = app.Open(templ);
        workbook::Worksheet ws = wb.Worksheets("TraceSummary");
        const workbook::Range origin = ws.GetRange("RP02.TABULATE.ORIGIN");
        const int r0 = origin.Row(), c0 = origin.Column();
        for (int i = 0; i < 2000; ++i) {
            const int r = r0 + i;
            ws.Cells(r, c0).SetValue(QStringLiteral("trace_%1.sor").arg(i));
            // Eleven numbers beside the name make up the 12 cells; i = 500, k = 3 gives 3.5.
            for (int k = 1; k < 12; ++k) ws.Cells(r, c0 + k).SetValue(i * 0.001 + k);
            const workbook::Range row = ws.GetRange(ws.Cells(r, c0), ws.Cells(r, c0 + 11));
            // The bottom edge of one row and the top edge of the next are both set, although they
            // meet at the same line.
            for (int edge : {workbook::kEdgeTop, workbook::kEdgeBottom}) {
                workbook::Border b = row.Borders(edge);
                b.SetWeight(workbook::kHairline);
                b.SetColorIndex(workbook::kColorIndexAutomatic);
            }
            // Opens a row just below the one written, pushing down whatever follows; the next pass
            // fills it. The insert is always below the origin, so r0 stays valid, and one inserted
            // row remains after the last pass.
            ws.Rows(QString::number(r + 1)).Insert(workbook::kShiftDown);
        }
        wb.SaveAs(out);
    }
}
BENCHMARK(BM_WorkWorkbook2000Rows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QCoreApplication>(argc, argv); }
