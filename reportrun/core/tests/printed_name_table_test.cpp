#include <gtest/gtest.h>

#include <map>

#include "reportrun/core/printed_name_table.h"
#include "reportrun/core/printed_pages.h"
#include "reportrun/core/tests/report_page_fixture.h"

namespace {

using Call = platform::RecordingPrinterBackend::Call;

const int kWavelengths[4] = {0, 1310, 1550, 1625};

class NameTableTest : public reportrun_testing::ReportPageTest {
protected:
    explicit NameTableTest(double printableHeight = 16438) : ReportPageTest(printableHeight) {}

    // F fibres in every list of W wavelengths and D directions; the files
    // are named after fibre, wavelength and direction.
    void Lists(int waves, int directions, int fibres, const std::vector<QString>& names = {}) {
        state->ReportOutputParam.NumOfWave = waves;
        state->ReportOutputParam.Direction = directions == 2 ? 1 : 0;
        for (int w = 1; w <= waves; ++w)
            for (int d = 1; d <= directions; ++d) {
                report::ReportFileList& list = state->FileList(w, d);
                list.Count = static_cast<std::int16_t>(fibres);
                list.FileNames.assign(static_cast<std::size_t>(std::max(fibres, 1)), QString());
                list.FileInfo.assign(static_cast<std::size_t>(std::max(fibres, 1)), report::ReportFileInfo{});
                for (int f = 1; f <= fibres; ++f) {
                    const auto i = static_cast<std::size_t>(f - 1);
                    list.FileNames[i] = QStringLiteral("site/w%1/f%2w%1d%3.sor").arg(w).arg(f).arg(d);
                    list.FileInfo[i].Wavelength = kWavelengths[w];
                    list.FileInfo[i].ReportName = i < names.size() ? names[i] : QStringLiteral("Fibre %1").arg(f);
                }
            }
    }

    // The table's lines page by page: the texts of columns 1, 2 and 3 by y.
    struct Line {
        QString name, waveDir, file;
    };
    std::vector<std::vector<Line>> Table() const {
        std::vector<std::map<double, Line>> pages(1);
        const double x2 = page->ReportLeftMargin + 45 * 10.0 * size;
        const double x3 = x2 + 11 * 10.0 * size;
        for (const Call& c : rec->Calls) {
            if (c.What == QLatin1String("NewPage")) pages.emplace_back();
            if (c.What != QLatin1String("Text") || c.Text.trimmed().isEmpty()) continue;
            if (c.Text == QLatin1String("Fiber Name") || c.Text == QLatin1String("File Name")) continue;
            if (c.Y >= page->ReportBottomLimit) continue;  // the footer
            Line& l = pages.back()[c.Y];
            (c.X < x2 - 1 ? l.name : c.X < x3 - 1 ? l.waveDir : l.file) = c.Text;
        }
        std::vector<std::vector<Line>> out;
        for (const auto& p : pages) {
            out.emplace_back();
            for (const auto& [y, l] : p) out.back().push_back(l);
        }
        return out;
    }
    std::vector<Line> AllLines() const {
        std::vector<Line> out;
        for (const auto& p : Table()) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    void Print() { reportrun::PrintFileNameMatchTable(*page); }

    double size = 9.1;  // the fitted size on the A4 recording page
};

TEST_F(NameTableTest, LinesOfAFibreByWavelengthAndDirection) {
    struct Case {
        int waves, directions;
        std::vector<std::pair<int, int>> order;
    };
    const Case cases[] = {
        {1, 1, {{1, 1}}},
        {2, 1, {{1, 1}, {2, 1}}},
        {3, 1, {{1, 1}, {2, 1}, {3, 1}}},
        {1, 2, {{1, 1}, {1, 2}}},
        {2, 2, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
        {3, 2, {{1, 1}, {2, 2}, {3, 1}, {1, 2}, {2, 1}, {3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "W " << c.waves << " D " << c.directions);
        rec->Calls.clear();
        page->InitReportPage();
        Lists(c.waves, c.directions, 2);
        Print();
        const auto lines = AllLines();
        ASSERT_EQ(lines.size(), 2 * c.order.size());
        for (int f = 1; f <= 2; ++f)
            for (std::size_t k = 0; k < c.order.size(); ++k) {
                const auto [w, d] = c.order[k];
                const Line& l = lines[(f - 1) * c.order.size() + k];
                EXPECT_EQ(l.waveDir, QStringLiteral("%1 %2nm").arg(d == 1 ? "A->B" : "B->A").arg(kWavelengths[w]));
                EXPECT_EQ(l.file, QStringLiteral("f%1w%2d%3.sor").arg(f).arg(w).arg(d));
                EXPECT_EQ(l.name, k == 0 ? QStringLiteral("Fibre %1").arg(f) : QString());
            }
    }
}

// A name shows on the first A->B line of a fibre whose name differs from
// the last one shown, and not again after a page break.
TEST_F(NameTableTest, NameOnlyWhereItChanges) {
    Lists(1, 2, 40, {QStringLiteral("Same"), QStringLiteral("Same")});
    Print();
    const auto pages = Table();
    ASSERT_GE(pages.size(), 2u);
    const auto lines = AllLines();
    ASSERT_EQ(lines.size(), 80u);
    EXPECT_EQ(lines[0].name, QStringLiteral("Same"));
    EXPECT_EQ(lines[2].name, QString());  // fibre 2 has the same name
    EXPECT_EQ(lines[4].name, QStringLiteral("Fibre 3"));
    // The second page starts with a fibre's B->A line, under no name.
    ASSERT_EQ(pages[0].size() % 2, 1u);
    EXPECT_TRUE(pages[1].front().name.isEmpty());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i % 2 == 1) {
            EXPECT_TRUE(lines[i].name.isEmpty()) << i;
        }
}

TEST_F(NameTableTest, NoFibreGivesTheHeadingsAndTheRule) {
    Lists(2, 2, 0);
    Print();
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], (QStringList{QStringLiteral("Fiber Name"), QStringLiteral("File Name")}));
    EXPECT_EQ(Calls(QStringLiteral("Line")).size(), 1u);
}

TEST_F(NameTableTest, LongNamesAreCutAndTheDirectionTextNever) {
    Lists(1, 1, 1, {QString(60, QLatin1Char('n'))});
    state->FileList(1, 1).FileNames[0] =
        QStringLiteral("dir/") + QString(50, QLatin1Char('x')) + QStringLiteral(".sor");
    state->FileList(1, 1).FileInfo[0].Wavelength = 1234567;
    Print();
    const auto lines = AllLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, QString(45, QLatin1Char('n')));
    EXPECT_EQ(lines[0].file, QString(35, QLatin1Char('x')));
    EXPECT_EQ(lines[0].waveDir, QStringLiteral("A->B 1234567nm"));
}

TEST_F(NameTableTest, TheJobsPrintedPagesPrintTheTable) {
    Lists(1, 1, 1);
    reportrun::PrintedPages outputs(*page);
    outputs.PrintFileNameMatchTable();
    EXPECT_EQ(AllLines().size(), 1u);
}

}  // namespace
