// The printed Event Table of two public traces (one fibre, both ways) to a
// PDF file read back with pdftotext, and the report's printer choice over
// the program's QPrinter.
#include <gtest/gtest.h>

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLineF>
#include <algorithm>
#include <vector>

#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "slots/slot_ops.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/qt_printer.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_page.h"
#include "reportrun/default_printer_link.h"
#include "reportrun/tests/printed_pdf.h"
#include "testsupport/pdf_text.h"
#include "testsupport/qt_app.h"

namespace {

// Loads a sample trace into rec. The reader takes its path from the record itself, so the folder,
// with its closing slash, and the name must be set first; a return of 0 means success.
bool ReadSample(model::TraceRecord& rec, const char* name) {
    model::StrToByte(QStringLiteral(QL_SAMPLES_DIR "/"), rec.FileDir);
    model::StrToByte(QString::fromLatin1(name), rec.FileName);
    return tracefile::DataFileRead(rec) == 0;
}

}  // namespace

// Prints one fibre's event tables for both directions and looks for their headings, file names,
// first row number and page number in the text read back from the PDF.
TEST(PrintedReportPdf, EventTableOfOneFibreBothWays) {
    testing_qt::EnsureApplication();
    if (!testing_pdf::HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup --tests installs it";
    auto ws = std::make_unique<model::Workspace>();
    mainwindow::MainSettingsState settings;
    tracestore::d_ini_commem();
    model::RegisterDisplaySlots(*ws);
    // Slot 0 takes the A->B trace and slot 4 the B->A trace of the same fibre.
    ASSERT_TRUE(ReadSample(ws->WaveRec(0), "ql__pair_A_to_B_1550.sor"));
    ASSERT_TRUE(ReadSample(ws->WaveRec(4), "ql__pair_B_to_A_1550.sor"));
    // Makes sure the trace brings events to print before the table's content is judged.
    ASSERT_GT(ws->WaveRec(0).EventCount, 1);
    ws->Units.DistUnit = 1;  // m
    // Follows the change of DistUnit, so that the formats match metres; the \"(m)\" headings below
    // depend on it.
    model::SetUnitFormat(*ws);
    report::ReportState state(*ws, settings);
    state.Job.ReportKind = report::kKindEventTable;
    state.ReportOutputParam.Direction = 1;

    QTemporaryDir dir;
    const QString text = testing_report::PrintReportToPdf(state, dir.filePath(QStringLiteral("report.pdf")));
    // Turns each run of spaces and line breaks into one space, so the searches do not depend on
    // how pdftotext lays out the columns.
    const QString flat = text.simplified();
    EXPECT_TRUE(flat.contains(QStringLiteral("Event Table"))) << text.toStdString();
    EXPECT_TRUE(flat.contains(QStringLiteral("File:ql__pair_A_to_B_1550.sor")));
    EXPECT_TRUE(flat.contains(QStringLiteral("File:ql__pair_B_to_A_1550.sor")));
    EXPECT_EQ(flat.count(QStringLiteral("(m)")), 2);  // the position headings of both tables
    EXPECT_TRUE(flat.contains(QStringLiteral("01 ")));
    EXPECT_TRUE(flat.contains(QStringLiteral("Page1")));
}

// The printer over a PDF file that keeps what it was asked to draw: each
// text with its face, size and weight, and each rule.
class KeptDrawing : public platform::QtPrinterBackend {
public:
    using QtPrinterBackend::QtPrinterBackend;
    struct Text {
        double X, Y;
        QString Str, Face;
        double Size;
        bool Bold;
    };
    // Blank texts are not kept, since they have no ink a rule could touch. The call still goes on
    // to the real backend, so the PDF is drawn as usual.
    void StyledText(double x, double y, const QString& text, const QString& face, double size, std::uint32_t color,
                    bool bold, bool opaque) override {
        if (!text.trimmed().isEmpty()) Texts.push_back({x, y, text, face, size, bold});
        QtPrinterBackend::StyledText(x, y, text, face, size, color, bold, opaque);
    }
    void Line(double x1, double y1, double x2, double y2, std::uint32_t color, double widthTwips) override {
        Lines.push_back(QLineF(x1, y1, x2, y2));
        QtPrinterBackend::Line(x1, y1, x2, y2, color, widthTwips);
    }
    // Neither list records the page, so the comparison treats all texts and rules as lying on one
    // sheet.
    std::vector<Text> Texts;
    std::vector<QLineF> Lines;
};

// The printed Event Table in both languages: no rule of its tables touches
// the ink of a text, headings and cells alike, in the printer's own fonts.
TEST(PrintedReportPdf, TableRulesClearTheTextInBothLanguages) {
    testing_qt::EnsureApplication();
    QTemporaryDir dir;
    for (const int lang : {10000, 20000}) {
        SCOPED_TRACE(lang);
        auto ws = std::make_unique<model::Workspace>();
        ws->LangOffset = lang;
        mainwindow::MainSettingsState settings;
        tracestore::d_ini_commem();
        model::RegisterDisplaySlots(*ws);
        ASSERT_TRUE(ReadSample(ws->WaveRec(0), "ql__pair_A_to_B_1550.sor"));
        ASSERT_TRUE(ReadSample(ws->WaveRec(4), "ql__pair_B_to_A_1550.sor"));
        ws->Units.DistUnit = 1;
        model::SetUnitFormat(*ws);
        report::ReportState state(*ws, settings);
        state.Job.ReportKind = report::kKindEventTable;
        state.ReportOutputParam.Direction = 1;

        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("report%1.pdf").arg(lang)));
        auto backend = std::make_unique<KeptDrawing>(&printer);
        // Taken before the backend is moved into prn. The move passes on ownership but leaves the
        // object where it is, so the reference holds as long as prn lives.
        KeptDrawing& kept = *backend;
        platform::Printer prn(std::move(backend));
        print::PrintEngine engine;
        // The engine has a language offset of its own, separate from the workspace's, so both are
        // set.
        engine.LangOffset = lang;
        engine.Prn = &prn;
        ASSERT_TRUE(engine.StartJob());
        reportrun::ReportPage page(engine, state);
        page.InitReportPage();
        page.ResetPageNo();
        reportrun::PrintReport(page, 0);
        page.ReportNewPage();
        prn.EndDoc();

        // A rule stays a twentieth of a millimetre off the ink (pen width
        // included): less shows as touching on paper.
        constexpr double kGap = 1440.0 / 25.4 / 20.0;
        // With 1440 twips to the inch, a millimetre is about 56.69 twips and kGap about 2.83.
        int crossings = 0;
        int checked = 0;
        for (const KeptDrawing::Text& t : kept.Texts) {
            const QRectF ink = kept.TextInk(t.X, t.Y, t.Str, t.Face, t.Size, t.Bold);
            for (const QLineF& l : kept.Lines) {
                // Only horizontal rules that share some width with the text are compared. For ink
                // from 100 to 400, a rule from 400 to 900 merely meets its edge and is skipped.
                if (l.y1() != l.y2() || std::max(l.x1(), l.x2()) <= ink.left() ||
                    std::min(l.x1(), l.x2()) >= ink.right())
                    continue;
                ++checked;
                // For ink from 100 to 300, a rule at 98 counts as touching, as it lies below
                // 97.17, while one at 97 passes.
                if (l.y1() > ink.top() - kGap && l.y1() < ink.bottom() + kGap) {
                    ++crossings;
                    ADD_FAILURE() << "a rule at " << l.y1() << " touches \"" << t.Str.toStdString() << "\" ("
                                  << ink.top() << " to " << ink.bottom() << ")";
                }
            }
        }
        // Counts pairs of text and rule, not rules. Without this check, a page with no tables
        // would pass with no crossings.
        EXPECT_GT(checked, 50);
        EXPECT_EQ(crossings, 0);
    }
}

// No print job is started, so the two file names serve only as settings to compare.
TEST(ProgramPrinterChoice, TheChoiceAtOpeningComesBackAtClosing) {
    testing_qt::EnsureApplication();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("first.pdf"));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 12, 14, 16)));
    reportrun::ProgramPrinterAccess access(&printer);
    reportrun::DefaultPrinter keeper(access);
    keeper.SaveDefaultPrinter();
    // Read after saving and before the changes, as the reference for the final comparison.
    const reportrun::PrinterChoice before = reportrun::ReadPrinterChoice(printer);

    printer.setOutputFileName(QStringLiteral("chosen.pdf"));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()));
    printer.setColorMode(QPrinter::GrayScale);
    keeper.RestoreDefaultPrinter();
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("first.pdf"));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer.colorMode(), QPrinter::Color);
    // Compares the whole choice, and so covers whatever ReadPrinterChoice reads beyond the four
    // values checked one by one.
    EXPECT_EQ(reportrun::ReadPrinterChoice(printer), before);
}
