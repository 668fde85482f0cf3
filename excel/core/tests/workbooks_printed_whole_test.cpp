// Every report kind's workbook, made by the report job from the sample pair
// and a few other samples in English and in Japanese, with the trace plot
// off and on (its pages divided), converted to PDF by LibreOffice: every
// heading and every value of the sheets is found whole in the text of the
// PDF (a text cut by its neighbour or by its column is not), no number is
// shown as "###", and a heading of several lines stands in rows high enough
// for them. Each kind is a test of its own with one LibreOffice run of its
// few workbooks: all kinds in one run took two minutes on a busy machine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <map>

#include "slots/slot_ops.h"
#include "excel/core/job_workbooks.h"
#include "excel/core/excel_link.h"
#include "excel/core/excel_reports.h"
#include "excel/core/report_divide.h"
#include "excel/core/tests/excel_fixture.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/workbook/workbook.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "testsupport/libreoffice.h"
#include "testsupport/qt_app.h"

namespace {

// One job's workbooks (some kinds write one a fibre or splice): their
// language and kind, and where they and their PDF files are.
struct Made {
    int Lang = 0;
    int Kind = 0;
    bool Plot = false;  // the trace plot on
    QString Workbook;   // the output the user chose
    QStringList Workbooks;
    QStringList Pdfs;
};

// Other samples, fibres of the one-way kinds. They are copied under names as
// long as the pair's: the name columns are sized for names of that length.
const char* const kOtherSamples[] = {"JamesHarrison__example4-1310nm.sor", "mooslerTxx__EXFO_FTB7400_1550_U.SOR",
                                     "sid5432__demo_ab.sor", "fabry44__F1_TT07_FO_004_1310_OE.sor"};

// The trace plots as plain pictures of a plot's size, where the job's plots
// go: the divided pages place them as they place the drawn ones.
struct PlainPlots : reportrun::NoPrintedReports {
    std::int16_t MakeReportWaveMetaFile(const QString& folder, std::int16_t w, bool, std::int16_t n,
                                        std::int16_t) override {
        QImage plot(640, 400, QImage::Format_RGB32);
        plot.fill(Qt::white);
        const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        return plot.save(dir + QStringLiteral("TmpMetaFile_%1_%2.png").arg(w).arg(n, 4, 10, QLatin1Char('0'))) ? -1 : 0;
    }
};

class WorkbooksPrintedWholeTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(dir_.isValid());
        const QString folder = dir_.path();
        // QL_KEEP_WORKBOOKS keeps the workbooks and their PDF files to look at.
        if (qEnvironmentVariableIsSet("QL_KEEP_WORKBOOKS")) {
            dir_.setAutoRemove(false);
            std::cout << "workbooks and PDF files in " << folder.toStdString() << "\n";
        }
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("templates")));
        ASSERT_TRUE(excel_testing::MakeTemplates(folder + QStringLiteral("/templates")));
        // The traces: the pair, and the other samples as fibres of one way.
        const QDir samples(QStringLiteral(QL_SAMPLES_DIR));
        for (const char* name : {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor"})
            ASSERT_TRUE(QFile::copy(samples.filePath(QLatin1String(name)), folder + QLatin1Char('/') + name));
        int n = 0;
        for (const char* name : kOtherSamples)
            ASSERT_TRUE(QFile::copy(samples.filePath(QLatin1String(name)),
                                    folder + QStringLiteral("/ql__sample_%1_fibre.sor").arg(++n, 2, 10, QChar('0'))));
    }

    // The workbooks of the kind in both languages, the trace plot off and
    // on, converted in one run.
    void MakeAndConvert(int kind) {
        const QString folder = dir_.path();
        QStringList workbooks;
        for (const bool plot : {false, true})
            for (const int lang : {platform::kLangEnglish, platform::kLangJapanese}) {
                Made m;
                m.Lang = lang;
                m.Kind = kind;
                m.Plot = plot;
                // Neither name begins the other: the workbooks of a job are
                // found by its output's name.
                m.Workbook = folder + QStringLiteral("/out/%1%2_kind%3.xlsx")
                                          .arg(lang == platform::kLangJapanese ? "ja" : "en")
                                          .arg(plot ? "_plot" : "")
                                          .arg(kind);
                ASSERT_NO_FATAL_FAILURE(Make(m));
                workbooks << m.Workbooks;
                made_.push_back(m);
            }
        const QStringList pdfs =
            testing_lo::ConvertToPdf(workbooks, folder + QStringLiteral("/pdf"), folder + QStringLiteral("/lo"));
        qsizetype i = 0;
        for (Made& m : made_)
            for (qsizetype k = 0; k < m.Workbooks.size() && i < pdfs.size(); ++k) m.Pdfs << pdfs[i++];
    }

    // Runs the report job of m's kind and language to its workbook, as the
    // report wizard's Execute does with a workbook as the output.
    void Make(Made& m) {
        const QString folder = dir_.path();
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("out")));
        model::Workspace ws;
        model::RegisterDisplaySlots(ws);
        ws.LangOffset = m.Lang;
        ws.Units.DistUnit = 0;  // km
        model::SetUnitFormat(ws);
        mainwindow::MainSettingsState settings;
        // A settings file for each language: the first job writes the
        // template of its language into it.
        const QString ini = folder + QStringLiteral("/QL518300C_%1.INI").arg(m.Lang);
        model::StrToByte(ini, settings.IniData.IniPath);
        report::ReportState st(ws, settings);
        for (int site = 1; site <= 2; ++site) {
            st.ReportSiteSetting(site).UseSiteInfo = 2;
            st.ReportSiteSetting(site).SiteAsName =
                site == 1 ? QStringLiteral("North Exchange") : QStringLiteral("South Exchange");
        }
        print::PrintEngine engine(print::PrintHost::None());
        PlainPlots plots;
        reportrun::ReportJob job(ws, st, engine, plots);

        excel::ExcelServices services;
        services.SettingsPath = ini;
        services.TemplatesFolder = folder + QStringLiteral("/templates");
        services.TempRoot = folder;
        excel_testing::ScriptedHost host;
        host.LangOffsetStep = [lang = m.Lang] { return lang; };
        services.Host = &host;
        excel::ExcelLink link(services);
        excel::ExcelReports reports(link, st);
        excel::ReportDivide divide(link, st);
        const QString out = m.Workbook;
        excel::JobWorkbooks workbooks(reports, divide, job);
        job.AttachWorkbooks(workbooks);

        report::ReportOutputParamVars& p = st.ReportOutputParam;
        const bool oneWay = m.Kind == report::kKindTraceSummary || m.Kind == report::kKindSpliceSummary ||
                            m.Kind == report::kKindEventTable;
        p.Direction = oneWay ? 0 : 1;
        p.NumOfWave = 1;
        p.ReportDevice = 1;
        p.OutputReportOn = -1;
        p.OutputWaveOn = m.Plot ? -1 : 0;
        p.OutputWaveNumber = 0;
        p.OutputReportType = m.Kind;
        p.InkeepSelectFiles = -1;
        const QString a = folder + QStringLiteral("/ql__pair_A_to_B_1550.sor");
        const QString b = folder + QStringLiteral("/ql__pair_B_to_A_1550.sor");
        for (int d = 1; d <= (oneWay ? 1 : 2); ++d) {
            report::ReportFileList& list = st.FileList(1, d);
            list.RefFile = d == 1 ? a : b;
            list.FileNames = {d == 1 ? a : b, d == 1 ? b : a};
            if (oneWay && m.Kind != report::kKindSpliceSummary)
                for (int n = 1; n <= static_cast<int>(std::size(kOtherSamples)); ++n)
                    list.FileNames.push_back(folder +
                                             QStringLiteral("/ql__sample_%1_fibre.sor").arg(n, 2, 10, QChar('0')));
            list.Count = static_cast<std::int16_t>(list.FileNames.size());
            list.FileInfo.assign(list.FileNames.size(), report::ReportFileInfo{});
        }
        st.Job.ReportOutFile = out;
        job.RunReportJob();
        EXPECT_EQ(engine.CancelFlag, 0);
        ASSERT_EQ(job.LastResult, -1) << m.Workbook.toStdString();
        // The output, or one workbook a fibre or splice named after it.
        const QFileInfo chosen(out);
        for (const QString& name :
             chosen.dir().entryList({chosen.completeBaseName() + QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name))
            m.Workbooks << chosen.dir().filePath(name);
        ASSERT_FALSE(m.Workbooks.isEmpty()) << out.toStdString();
    }

    QTemporaryDir dir_;
    std::vector<Made> made_;
};

// The words of a text: its runs between blanks.
QStringList Words(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// The rows of a sheet looked at: with the trace plot on, the tables follow
// the plots' pages.
constexpr int kRowsLookedAt = 400;

// The height of a line of the sheets' 10-point text, in points.
constexpr double kLinePoints = 11.5;

// Japanese and Chinese characters and the full-width forms.
bool IsWide(QChar c) { return c.unicode() >= 0x3000; }

// The text of a PDF file in the order it was written: the lines of a cell
// that wraps follow each other.
QString RawPdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a PDF file's first page with their boxes, in points.
struct PdfWord {
    QString Text;
    double Left = 0, Top = 0, Right = 0;
};
std::vector<PdfWord> FirstPageWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    std::vector<PdfWord> out;
    for (const auto& m : word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())))
        out.push_back({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    return out;
}

// On an English Event Table page, the trace information's right column ends
// within the event table below it: its right edge is where the last
// column's right-aligned losses end.
void ExpectInfoWithinTable(const QString& pdf) {
    const std::vector<PdfWord> words = FirstPageWords(pdf);
    static const QRegularExpression loss(QStringLiteral("^-?[0-9]+\\.[0-9]{3}$"));
    double tableTop = 0, tableRight = 0;
    for (const PdfWord& w : words)
        if (w.Text == QLatin1String("Position") && tableTop == 0) tableTop = w.Top;
    for (const PdfWord& w : words)
        if (w.Top > tableTop && loss.match(w.Text).hasMatch()) tableRight = std::max(tableRight, w.Right);
    ASSERT_GT(tableRight, 0.0) << "no event table";
    int checked = 0;
    for (const char* label : {"Strat", "End", "Resolution", "IOR", "Averages", "Backscatter"})
        for (const PdfWord& w : words) {
            if (w.Text != QLatin1String(label) || w.Top >= tableTop) continue;
            // The value: the next word to the right on the label's line.
            const PdfWord* value = nullptr;
            for (const PdfWord& v : words)
                if (v.Top == w.Top && v.Left > w.Right && (!value || v.Left < value->Left)) value = &v;
            if (!value) continue;
            EXPECT_LE(value->Right, tableRight + 2.0) << label << " " << value->Text.toStdString();
            ++checked;
        }
    EXPECT_GE(checked, 6);
}

TEST_P(WorkbooksPrintedWholeTest, EveryHeadingAndValueIsPrintedWhole) {
    ASSERT_NO_FATAL_FAILURE(MakeAndConvert(GetParam()));
    ASSERT_EQ(made_.size(), 4u);
    for (const Made& m : made_) {
        for (qsizetype n = 0; n < m.Workbooks.size() && n < m.Pdfs.size(); ++n) {
            SCOPED_TRACE(QFileInfo(m.Workbooks[n]).fileName().toStdString());
            const QString text = RawPdfText(m.Pdfs[n]);
            if (qEnvironmentVariableIsSet("QL_SHOW_PDF_TEXT")) std::cout << text.toStdString();
            if (m.Kind == report::kKindEventTable && m.Lang == platform::kLangEnglish && !m.Plot)
                ExpectInfoWithinTable(m.Pdfs[n]);
            EXPECT_FALSE(text.contains(QLatin1String("###"))) << "a number too wide for its column";
            // Each word as often in the PDF as in the cells: a word cut short,
            // or run into its neighbour's, is missing once. A Japanese heading
            // may wrap at any character: its lines are joined, and it is
            // looked for inside the joined runs.
            QHash<QString, int> printed;
            for (const QString& w : Words(text)) ++printed[w];
            QString joined = text;
            for (qsizetype i = joined.size() - 2; i > 0; --i)
                if (joined[i] == QLatin1Char('\n') && IsWide(joined[i - 1]) && IsWide(joined[i + 1]))
                    joined.remove(i, 1);
            const auto found = [&](const QString& word) {
                if (!std::any_of(word.begin(), word.end(), IsWide)) return printed.value(word);
                return static_cast<int>(joined.count(word));
            };
            std::map<QString, int> written;
            workbook::Application app;
            const workbook::Workbook book = app.Open(m.Workbooks[n]);
            for (int i = 1; i <= book.SheetCount(); ++i) {
                const workbook::Worksheet s = book.Worksheets(i);
                for (int r = 1; r <= kRowsLookedAt; ++r)
                    for (int c = 1; c <= 26; ++c) {
                        const workbook::Range cell = s.Cells(r, c);
                        if (cell.IsNumber()) continue;
                        for (const QString& w : Words(cell.Text())) ++written[w];
                        // A heading of several lines: its row, with the rows
                        // its merged area takes below it, holds every line.
                        const qsizetype lines = cell.Text().count(QLatin1Char('\n')) + 1;
                        if (lines < 2) continue;
                        double height = cell.RowHeight();
                        for (int k = r + 1; s.Cells(k, c).MergeCells() && s.Cells(k, c).Text().isEmpty() &&
                                            !s.Cells(k, c).IsNumber() && k < r + lines;
                             ++k)
                            height += s.Cells(k, c).RowHeight();
                        EXPECT_GE(height, kLinePoints * static_cast<double>(lines))
                            << s.Name().toStdString() << " row " << r << " column " << c << ": "
                            << cell.Text().toStdString();
                    }
            }
            ASSERT_FALSE(written.empty());
            for (const auto& [word, count] : written) EXPECT_GE(found(word), count) << '"' << word.toStdString() << '"';
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WorkbooksPrintedWholeTest,
                         ::testing::Range(report::kKindBothEnds, report::kKindEventTable + 1),
                         [](const ::testing::TestParamInfo<int>& kind) { return "Kind" + std::to_string(kind.param); });

}  // namespace
