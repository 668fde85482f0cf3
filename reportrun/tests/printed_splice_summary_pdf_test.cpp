// A printed Splice Loss Summary of 12 fibres and 14 splices followed by the
// fibre-name table, to a PDF file read back with pdftotext.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "mainwindow/core/settings.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/qt_printer.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "report/core/tests/trace_builders.h"
#include "reportrun/core/printed_name_table.h"
#include "reportrun/core/report_page.h"
#include "reportrun/tests/printed_pdf.h"
#include "testsupport/pdf_text.h"
#include "testsupport/qt_app.h"

namespace {

// Losses and names are computed from the fibre and splice numbers, so the same helpers that fill
// the trace records also build the text expected on the page. The test adds one summary row and
// one file-list entry per fibre, prints both tables through a single call, and then searches the
// extracted text for each expected row.
constexpr int kFibres = 12, kSplices = 14;

// The remainder plus one gives 1 to 89, so a loss is between 0.01 and 0.89, never zero and exact
// at two decimals: fibre 1, splice 1 gives 20 % 89 + 1 = 21, or 0.21.
double LossOf(int f, int k) { return ((f * 7 + k * 13) % 89 + 1) / 100.0; }

QString Name(int f) { return QStringLiteral("F%1").arg(f, 2, 10, QLatin1Char('0')); }

// A trace with events at 0 and 1..kSplices km and its end beyond.
void Trace(model::TraceRecord& r, int f) {
    report_testing::SetTrace(r, {{0.0}}, kSplices + 1.0, 4.0);
    for (int k = 1; k <= kSplices + 1; ++k) {
        r.Events[k] = r.Events[0];
        r.Events[k].Position[0] = report_testing::Pos(k);
        // The record holds thousandths, so 0.21 becomes 210. Adding 0.5 keeps the cast from
        // truncating a product that lands just under the whole number.
        r.Events[k].SpliceLoss = static_cast<std::int32_t>(LossOf(f, k) * 1000.0 + 0.5);
        r.Events[k].EventType = static_cast<std::int16_t>(k == kSplices + 1 ? 4 : 0);
    }
    // That makes 16 events: the start, 14 splices and the end, which must not be counted as a
    // splice.
    r.EventCount = kSplices + 2;
}

}  // namespace

TEST(PrintedSpliceSummaryPdf, TwelveFibresFourteenSplicesAndTheNameTable) {
    testing_qt::EnsureApplication();
    if (!testing_pdf::HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup --tests installs it";
    auto ws = std::make_unique<model::Workspace>();
    mainwindow::MainSettingsState settings;
    ws->Units.DistUnit = 0;
    model::SetUnitFormat(*ws);
    report::ReportState state(*ws, settings);
    state.Job.ReportKind = report::kKindSpliceSummary;
    state.ReportOutputParam.NumOfWave = 1;
    state.ReportOutputParam.OutputFiberNameToFileNameMap = -1;
    Trace(state.Job.RepWaveRec[0], 0);
    report::ReportFileList& list = state.FileList(1, 1);
    list.Count = kFibres;
    list.FileNames.assign(kFibres, QString());
    list.FileInfo.assign(kFibres, report::ReportFileInfo{});
    for (int f = 1; f <= kFibres; ++f) {
        Trace(ws->WaveRec(0), f);
        state.ReportFiberName[0] = Name(f);
        // Slot 0 and the name entry are reused for each fibre, so the row has to be added after
        // both are set and before the next pass overwrites them.
        state.AddSpliceLossSummaryRow(0);
        const auto i = static_cast<std::size_t>(f - 1);
        // The folder is there to show that the table prints the bare file name: the check below
        // expects "1550nm f01.sor", without "site/".
        list.FileNames[i] = QStringLiteral("site/") + Name(f).toLower() + QStringLiteral(".sor");
        list.FileInfo[i].ReportName = Name(f);
        list.FileInfo[i].Wavelength = 1550;
    }
    ASSERT_EQ(state.GetSpliceLossSummarySpliceCount(), kSplices);

    QTemporaryDir dir;
    const QString text = testing_report::PrintReportToPdf(state, dir.filePath(QStringLiteral("summary.pdf")),
                                                          [](reportrun::ReportPage& page) {
                                                              reportrun::PrintFileNameMatchTable(page);
                                                              page.ReportNewPage();
                                                          });
    // Collapsing each run of whitespace to one space makes the matches independent of column gaps
    // and line breaks.
    const QString flat = text.simplified();
    EXPECT_TRUE(flat.contains(QStringLiteral("Splice Loss Summary Report"))) << text.toStdString();
    // Each fibre's losses in both column groups: splices 1-10, then 11-14.
    for (int f = 1; f <= kFibres; ++f) {
        // Both groups repeat the fibre name, so fibre 1's second row reads "F01 0.62 0.75 0.88
        // 0.12".
        QString first = Name(f), second = Name(f);
        for (int k = 1; k <= kSplices; ++k)
            (k <= 10 ? first : second) += QLatin1Char(' ') + QString::number(LossOf(f, k), 'f', 2);
        EXPECT_TRUE(flat.contains(first + QLatin1Char(' '))) << first.toStdString();
        EXPECT_TRUE(flat.contains(second + QLatin1Char(' '))) << second.toStdString();
    }
    EXPECT_TRUE(flat.contains(QStringLiteral("Fiber Name File Name")));
    for (int f = 1; f <= kFibres; ++f)
        EXPECT_TRUE(
            flat.contains(Name(f) + QStringLiteral(" A->B 1550nm ") + Name(f).toLower() + QStringLiteral(".sor")))
            << f;
}
