// The splice-loss summary sheets (A->B and both ends) written from summary
// rows into work workbooks and read back with the workbook component.
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <iostream>

#include "excel/core/tests/readers_fixture.h"
#include "excel/core/tests/sheet_writer_fixture.h"
#include "report/core/tests/trace_builders.h"
#include "reportrun/core/report_outputs.h"

namespace {

using excel::kFalse;
using excel::kTrue;
using report_testing::Pos;
using report_testing::SetTrace;

// A loss no event gives: the fibre has no event at that splice.
constexpr double kNoEvent = 99.0;

// Fibre f's loss at splice k (1-based), unique per cell.
double LossOf(int f, int k) { return (f * 10 + k) / 100.0; }

class SpliceSummarySheetTest : public excel_testing::SheetWriterTest {
protected:
    void SetUp() override {
        SheetWriterTest::SetUp();
        NameSites("North", "South");
    }

    // Fibres F01.. against a reference with splices at 1..splices km and the
    // end one km further; loss(f, k) gives each fibre's splice losses.
    void AddFibres(int fibres, int splices, bool bothEnds, const std::function<double(int, int)>& loss = LossOf) {
        state->Job.ReportKind = bothEnds ? report::kKindBothEndsSpliceSummary : report::kKindSpliceSummary;
        const double end = splices + 1.0 + shiftKm;
        model::TraceRecord& ref = bothEnds ? state->Job.RepBothSpliceRec[1] : state->Job.RepWaveRec[0];
        SetTrace(ref, {{0.0}}, end);
        for (int k = 1; k <= splices + 1; ++k) {
            ref.Events[k] = ref.Events[0];
            ref.Events[k].Position[0] = Pos(k + shiftKm);
        }
        ref.Events[splices + 1].EventType = 4;
        ref.EventCount = static_cast<std::int16_t>(splices + 2);
        for (int f = 1; f <= fibres; ++f) {
            model::TraceRecord& fiber = bothEnds ? state->Job.RepBothMeasRec[1] : ws->WaveRec(0);
            SetTrace(fiber, {{0.0}}, end, 5.0 + f);
            for (int k = 1; k <= splices + 1; ++k) {
                model::EventEntry& e = fiber.Events[k];
                e = fiber.Events[0];
                const double v = k <= splices ? loss(f, k) : 0.0;
                // A missing event lies half way to the next splice.
                e.Position[0] = Pos((v == kNoEvent ? k + 0.5 : k) + shiftKm);
                e.SpliceLoss = static_cast<std::int32_t>(v * 1000.0 + (v < 0 ? -0.5 : 0.5));
            }
            fiber.Events[splices + 1].EventType = 4;
            fiber.EventCount = static_cast<std::int16_t>(splices + 2);
            if (bothEnds) {
                SetTrace(ws->WaveRec(0), {}, end);
                SetTrace(ws->WaveRec(4), {}, end);
            }
            state->ReportFiberName[0] = QStringLiteral("F%1").arg(f, 2, 10, QLatin1Char('0'));
            if (bothEnds)
                state->AddBothEndsMeasSpliceLossSummaryRow(0);
            else
                state->AddSpliceLossSummaryRow(0);
        }
    }

    // Writes the kind's sheet through the dispatch and opens what was saved.
    workbook::Worksheet Write(std::int16_t expected = kTrue) {
        const std::int16_t number = link->Folder.WorkFileNo;
        EXPECT_EQ(reports->ExcelOutReport(1, 0), expected);
        book = app.Open(link->Folder.GetWorkFileName(1, number));
        return book->Worksheets(1);
    }

    // The splices and ends of AddFibres lie this much further out.
    double shiftKm = 0.0;

    static double Number(const workbook::Worksheet& s, int r, int c) {
        const workbook::Range cell = s.Cells(r, c);
        EXPECT_TRUE(cell.IsNumber()) << r << "," << c << " " << cell.Text().toStdString();
        return cell.Number();
    }
};

// Layout read by the report assembly: headings in rows 7 to 9 from column C,
// fibre rows from row 10 with their names in column B, one blank row, then
// the Average, Min and Max rows with their labels in column B.
TEST_F(SpliceSummarySheetTest, ThreeFibresAndTwoSplicesFillTheTableAndStatistics) {
    AddFibres(3, 2, false);
    const workbook::Worksheet s = Write();
    EXPECT_EQ(link->Folder.WorkFileNo, 2);
    EXPECT_EQ(s.Name(), "SpliceLossSummary");
    EXPECT_EQ(s.GetRange("RP05.WL").Text(), "1550");
    EXPECT_EQ(s.GetRange("RP05.CABLE").Text(), "North - South");
    EXPECT_EQ(s.GetRange("RP05.SITE.A_B").Text(), "North->South(km)");
    EXPECT_FALSE(s.GetRange("RP05.OUTPUTDATE").Text().isEmpty());
    EXPECT_EQ(s.Cells(8, 2).Text(), "File");

    // Headings: plain splice numbers, six-character distances (one more
    // for a one-digit km distance), a blank.
    EXPECT_EQ(s.Cells(7, 3).Text(), "1");
    EXPECT_EQ(s.Cells(7, 4).Text(), "2");
    EXPECT_EQ(s.Cells(8, 3).Text(), "1.00000");
    EXPECT_EQ(s.Cells(8, 4).Text(), "2.00000");
    EXPECT_EQ(s.Cells(9, 3).Text(), " ");
    // The AVG heading moved right with the inserted splice column.
    EXPECT_EQ(s.Cells(8, 5).Text(), "AVG");

    for (int f = 1; f <= 3; ++f) {
        SCOPED_TRACE(f);
        const int r = 9 + f;
        EXPECT_EQ(s.Cells(r, 2).Text(), QStringLiteral("F0%1").arg(f));
        EXPECT_DOUBLE_EQ(Number(s, r, 3), LossOf(f, 1));
        EXPECT_DOUBLE_EQ(Number(s, r, 4), LossOf(f, 2));
        EXPECT_NEAR(Number(s, r, 5), (LossOf(f, 1) + LossOf(f, 2)) / 2, 1e-9);
        EXPECT_DOUBLE_EQ(Number(s, r, 6), LossOf(f, 1));
        EXPECT_DOUBLE_EQ(Number(s, r, 7), LossOf(f, 2));
        EXPECT_DOUBLE_EQ(Number(s, r, 8), 5.0 + f);
    }
    EXPECT_EQ(s.Cells(13, 3).Text(), "");  // the blank row that ends the table
    // Statistic rows: every splice column, the diagonal, the total loss.
    EXPECT_EQ(s.Cells(14, 2).Text(), "Average");
    EXPECT_EQ(s.Cells(16, 2).Text(), "Max");
    EXPECT_NEAR(Number(s, 14, 3), LossOf(2, 1), 1e-9);
    EXPECT_DOUBLE_EQ(Number(s, 15, 3), LossOf(1, 1));
    EXPECT_DOUBLE_EQ(Number(s, 16, 4), LossOf(3, 2));
    EXPECT_NEAR(Number(s, 14, 5), (LossOf(2, 1) + LossOf(2, 2)) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(Number(s, 15, 6), LossOf(1, 1));
    EXPECT_DOUBLE_EQ(Number(s, 16, 7), LossOf(3, 2));
    EXPECT_EQ(s.Cells(15, 5).Text(), "");
    EXPECT_EQ(s.Cells(14, 6).Text(), "");
    EXPECT_NEAR(Number(s, 14, 8), 7.0, 1e-9);
    EXPECT_DOUBLE_EQ(Number(s, 15, 8), 6.0);
    EXPECT_DOUBLE_EQ(Number(s, 16, 8), 8.0);
    EXPECT_EQ(s.Cells(17, 2).Text(), "");
    // Values keep a blank's width from the frame at their right edge.
    for (const char* cell : {"C10", "D12", "E10", "H12", "C14", "H16"})
        EXPECT_EQ(s.GetRange(QString::fromLatin1(cell)).NumberFormat(), "0.000_ ") << cell;
    // The AVG origin moved with the column; frames close the table.
    EXPECT_EQ(s.GetRange("RP05.ACC.RIGHT.ORIGIN").Column(), 5);
    EXPECT_EQ(s.GetRange("RP05.ACC.BOTTOM.ORIGIN").Row(), 14);
    EXPECT_EQ(s.GetRange("B10").Borders(workbook::kEdgeTop).Weight(), workbook::kThin);
    EXPECT_EQ(s.GetRange("D12").Borders(workbook::kEdgeRight).Weight(), workbook::kThin);

    // Names and values each count the fibres.
    EXPECT_EQ(progress,
              (QStringList{"(0001/0003)", "(0002/0003)", "(0003/0003)", "(0001/0003)", "(0002/0003)", "(0003/0003)"}));
}

TEST_F(SpliceSummarySheetTest, BothEndsHeadingsReadNumberAndBothDistances) {
    AddFibres(2, 3, true);
    const workbook::Worksheet s = Write();
    EXPECT_EQ(s.Name(), "B-SpliceLossSummary");
    EXPECT_EQ(s.GetRange("RP04.SITE.A_B").Text(), "North->South(km)/South->North(km)");
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s.Cells(7, 2 + k).Text(), QString::number(k));
        EXPECT_EQ(s.Cells(8, 2 + k).Text(), QStringLiteral("%1.00000").arg(k));
        // From Site B through positions in whole units: the last digit is
        // not compared.
        const QString fromB = s.Cells(9, 2 + k).Text();
        EXPECT_TRUE(fromB.startsWith(QStringLiteral("%1.0000").arg(4 - k)) && fromB.size() == 7) << fromB.toStdString();
        EXPECT_DOUBLE_EQ(Number(s, 11, 2 + k), LossOf(2, k));
    }
    EXPECT_EQ(s.Cells(11, 2).Text(), "F02");
    EXPECT_DOUBLE_EQ(Number(s, 11, 9), 7.0);           // the total loss after AVG, Min, Max
    EXPECT_DOUBLE_EQ(Number(s, 14, 7), LossOf(1, 1));  // the Min row's Min
    // The both-ends sheet counts the fibres once, while it writes the values.
    EXPECT_EQ(progress, (QStringList{"(0001/0002)", "(0002/0002)"}));
}

TEST_F(SpliceSummarySheetTest, OneFibreInsertsNothingAndMarksOnlyLossesOverTheLimit) {
    report::WarningSetting& w = state->ReportWaveSetting(1).Warning;
    w.SpliceLossOn = -1;
    w.SpliceLossValue = 0.5;
    w.TotalLossOn = -1;
    w.TotalLossValue = 6.5;
    const double losses[3] = {-0.6, 0.5, kNoEvent};
    AddFibres(1, 3, false, [&](int, int k) { return losses[k - 1]; });
    const workbook::Worksheet s = Write();
    EXPECT_EQ(s.Cells(10, 2).Text(), "F01");
    EXPECT_DOUBLE_EQ(Number(s, 10, 3), -0.6);
    EXPECT_TRUE(s.Cells(10, 3).Bold());
    EXPECT_DOUBLE_EQ(Number(s, 10, 4), 0.5);
    EXPECT_FALSE(s.Cells(10, 4).Bold());
    EXPECT_EQ(s.Cells(10, 5).Text(), " ");  // no event at splice 3
    EXPECT_FALSE(s.Cells(10, 5).Bold());
    EXPECT_DOUBLE_EQ(Number(s, 10, 9), 6.0);
    EXPECT_FALSE(s.Cells(10, 9).Bold());
    // The statistic block sits right under the one row and its blank row.
    EXPECT_EQ(s.Cells(11, 3).Text(), "");
    EXPECT_DOUBLE_EQ(Number(s, 12, 3), -0.6);
    EXPECT_TRUE(s.Cells(12, 3).Bold());
    EXPECT_EQ(s.Cells(12, 5).Text(), " ");
    EXPECT_EQ(s.Cells(12, 2).Text(), "Average");
}

TEST_F(SpliceSummarySheetTest, WithoutSpliceColumnsOrFibreRowsOnlyTheHeaderIsSaved) {
    struct Case {
        const char* name;
        bool bothEnds;
        std::function<void()> rows;
    };
    const Case cases[] = {
        {"no splice", false, [&] { AddFibres(2, 0, false); }},
        {"no splice, both ends", true, [&] { AddFibres(2, 0, true); }},
        // Every fibre of the wavelength failed: the splice count of the list
        // is still set, but there is no fibre row to read it from.
        {"no fibre row", false,
         [&] {
             AddFibres(1, 2, false);
             state->ClearSpliceLossSummaryRows();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.rows();
        const std::int16_t number = link->Folder.WorkFileNo;
        const workbook::Worksheet s = Write();
        EXPECT_EQ(link->Folder.WorkFileNo, number + 1);
        const QString p = c.bothEnds ? "RP04." : "RP05.";
        EXPECT_EQ(s.GetRange(p + "CABLE").Text(), "North - South");
        EXPECT_EQ(s.GetRange(p + "WL").Text(), "1550");
        // Rows 4 to 15 are gone with the table's names.
        EXPECT_THROW(s.GetRange(p + "VERT.TABULATE.ORIGIN").Text(), workbook::Error);
        for (int r = 4; r <= 16; ++r)
            for (int col = 2; col <= 8; ++col) EXPECT_EQ(s.Cells(r, col).Text(), "") << r << "," << col;
        EXPECT_TRUE(progress.isEmpty());
        book->Close();
        state->ClearSpliceLossSummaryRows();
        state->ClearBothEndsMeasSpliceLossSummaryRows();
    }
}

TEST_F(SpliceSummarySheetTest, CancelSavesThePartSheetOnlyForTheAToBSummary) {
    struct Case {
        const char* name;
        bool bothEnds;
        int passes;  // check points passed before the cancel
        std::int16_t result;
        bool saved;
    };
    const Case cases[] = {
        {"A->B before opening", false, 0, kFalse, false},       {"A->B during the names", false, 2, kTrue, true},
        {"both ends before opening", true, 0, kFalse, false},   {"both ends after the header", true, 1, kFalse, false},
        {"both ends during the table", true, 3, kFalse, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->ClearSpliceLossSummaryRows();
        state->ClearBothEndsMeasSpliceLossSummaryRows();
        AddFibres(3, 2, c.bothEnds);
        int passes = 0;
        jobProgress.CancelStep = [&] { return passes++ >= c.passes; };
        const std::int16_t number = link->Folder.WorkFileNo;
        const QString file = link->Folder.GetWorkFileName(1, number);
        EXPECT_EQ(reports->ExcelOutReport(1, 0), c.result);
        EXPECT_EQ(QFileInfo::exists(file), c.saved);
        EXPECT_EQ(link->Folder.WorkFileNo, number + (c.saved ? 1 : 0));
        EXPECT_FALSE(link->Sheets.ExcelBook.has_value());
        if (c.saved) {
            // The names stopped at the second fibre; no value was written.
            book = app.Open(file);
            const workbook::Worksheet s = book->Worksheets(1);
            EXPECT_EQ(s.Cells(10, 2).Text(), "F01");
            EXPECT_EQ(s.Cells(11, 2).Text(), "");
            EXPECT_EQ(s.Cells(10, 3).Text(), "");
            book->Close();
        }
    }
}

TEST_F(SpliceSummarySheetTest, AFailedSaveStillAdvancesTheWorkFileNumber) {
    AddFibres(1, 1, false);
    // A folder in the work workbook's place.
    ASSERT_TRUE(QDir().mkpath(link->Folder.GetWorkFileName(1, 1)));
    EXPECT_EQ(reports->ExcelOutReport(1, 0), kFalse);
    EXPECT_EQ(link->Folder.WorkFileNo, 2);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().Text, Res(6912));
}

TEST_F(SpliceSummarySheetTest, TemplateChecksOfBothSheets) {
    ASSERT_EQ(link->Sheets.OpenExcelSheet(Template(), ""), kTrue);
    EXPECT_EQ(excel::SpliceSummarySheet(reports->Context, false).CheckTemplate(), kTrue);
    EXPECT_EQ(excel::SpliceSummarySheet(reports->Context, true).CheckTemplate(), kTrue);
    link->Sheets.DeleteOtherSheets("SpliceLossSummary");
    EXPECT_EQ(excel::SpliceSummarySheet(reports->Context, false).CheckTemplate(), kTrue);
    EXPECT_EQ(excel::SpliceSummarySheet(reports->Context, true).CheckTemplate(), kFalse);
    link->Sheets.CloseWorkbook();
}

TEST_F(SpliceSummarySheetTest, InsertedColumnRangesReachOneRowBelowTheStatistics) {
    // A template with a cell on the last row of the range that moves with a
    // splice column (rows 7 to 7 + n + 7) and one on the row below it.
    QString text = excel_testing::TemplateDescription();
    const QString anchor = QStringLiteral("name RP05.ACC.SUM.ORIGIN G12\n");
    ASSERT_TRUE(text.contains(anchor));
    text.replace(anchor, anchor + QStringLiteral("text D15 \"inside\"\ntext D16 \"below\"\n"));
    QTemporaryDir marked;
    ASSERT_TRUE(excel_testing::MakeTemplatesFrom(marked.path(), text));
    link->Services.TemplatesFolder = marked.path();

    AddFibres(2, 3, false);
    const workbook::Worksheet s = Write();
    // Two fibres: one inserted row moves the markers to rows 16 and 17; two
    // inserted splice columns move only the one inside the range.
    EXPECT_EQ(s.Cells(16, 6).Text(), "inside");
    EXPECT_EQ(s.Cells(16, 4).Text(), "");
    EXPECT_EQ(s.Cells(17, 4).Text(), "below");
    EXPECT_EQ(s.Cells(15, 9).Number(), 7.0);  // the Max row's total loss
}

TEST_F(SpliceSummarySheetTest, OpenpyxlAndLibreOfficeReadBothSheetsAsWritten) {
    AddFibres(2, 2, false);
    Write();
    book->Close();
    AddFibres(2, 2, true);
    Write();
    book->Close();
    const QString paths[2] = {link->Folder.GetWorkFileName(1, 1), link->Folder.GetWorkFileName(1, 2)};
    QJsonObject expected;
    for (const QString& path : paths) {
        const QJsonObject read = excel_testing::SheetCells(path, {}, 3, 15, 8);
        const QJsonObject cells = read["cells"].toObject();
        // What was written, before comparing readers.
        EXPECT_EQ(cells["B11"].toString(), "F02");
        EXPECT_DOUBLE_EQ(cells["D11"].toDouble(), LossOf(2, 2));
        EXPECT_DOUBLE_EQ(cells["G15"].toDouble(), LossOf(2, 2));
        // The distance from end B, a blank heading on one way.
        EXPECT_EQ(cells["C9"].toString().toStdString(), path == paths[0] ? " " : "2.00000");
        expected[path] = read;
    }

    if (excel_testing::HaveOpenpyxl()) {
        ASSERT_NO_FATAL_FAILURE(excel_testing::ExpectOpenpyxlReads(dir.path(), expected));
    } else {
        std::cout << "[ SKIPPED ] " << excel_testing::kNoOpenpyxl << "\n";
    }

    excel_testing::ExpectLibreOfficeConverts(dir.path(), {paths[0], paths[1]});
}

// Every fibre's name is underlined, however many fibres there are: a
// range's top and bottom edges are its outer ones only, so the rows inside
// the block need their own.
TEST_F(SpliceSummarySheetTest, EveryFibreNameIsUnderlined) {
    for (const int n : {1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(n);
        state->ClearSpliceLossSummaryRows();
        AddFibres(n, 1, false);
        const workbook::Worksheet s = Write();
        const auto line = [&](int r, int edge) { return s.Cells(r, 2).Borders(edge).LineStyle(); };
        for (int r = 10; r < 10 + n - 1; ++r) {
            EXPECT_TRUE(line(r, workbook::kEdgeBottom) != workbook::kLineStyleNone ||
                        line(r + 1, workbook::kEdgeTop) != workbook::kLineStyleNone)
                << "row " << r;
        }
        EXPECT_EQ(s.Cells(10 + n - 1, 2).Borders(workbook::kEdgeBottom).Weight(), workbook::kThin);
        book->Close();
    }
}

// A splice's distance heading is rounded to the characters it keeps, not
// cut: a splice a hair short of 10.4 km reads 10.4000.
TEST_F(SpliceSummarySheetTest, DistanceHeadingsAreRoundedNotCut) {
    shiftKm = 9.39999;
    AddFibres(2, 2, false);
    report::SpliceLossSummaryRow row;
    state->GetSpliceLossSummaryRow(1, row);
    const double d = row.Distance[0];
    ASSERT_EQ(QString::number(d, 'f', 5).left(7), "10.3999") << "a distance the cut would spoil";
    const workbook::Worksheet s = Write();
    EXPECT_EQ(s.Cells(8, 3).Text(), "10.4000");
    EXPECT_EQ(s.Cells(8, 4).Text(), QString::number(row.Distance[1], 'f', 4));
}

}  // namespace
