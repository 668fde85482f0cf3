// The Both Ends Measurement, Both Ends Measurement Splice Loss and Fiber
// Acceptance work workbooks as other programs read them: python3-openpyxl
// reads the named cells and table rows back, LibreOffice converts them to
// PDF. Each is skipped with a message where the program is missing.
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "excel/core/tests/sheet_writer_fixture.h"
#include "report/core/tests/trace_builders.h"

namespace {

using excel::kTrue;
using report_testing::SetTrace;

QString Address(int row, int column) { return QString(QChar('A' + column - 1)) + QString::number(row); }

class KindReadersTest : public excel_testing::SheetWriterTest {
protected:
    void SetUp() override {
        SheetWriterTest::SetUp();
        NameSites("North", "South");
        state->ReportWaveNo = 0;
        state->ReportFiberName[0] = QStringLiteral("fibre 1");
        // One 10 km fibre with splices at 2 and 5 km, seen from both ends.
        SetTrace(state->Job.RepBothSpliceRec[1], {{2.0}, {5.0}, {10.0, 4}}, 10.0);
        SetTrace(state->Job.RepBothMeasRec[1], {{0.0}, {2.0, 0, 0.15}, {5.0, 1, 0.25}, {10.0, 4}}, 10.0, 3.55);
        SetTrace(ws->WaveRec(0), {{0.0}, {2.0, 0, 0.10}, {5.0, 1, 0.20, 45.0}, {10.0, 4, 0.7, 14.0}}, 10.0, 3.5);
        SetTrace(ws->WaveRec(4), {{0.0}, {5.0, 1, 0.30, 44.0}, {8.0, 0, 0.18}, {10.0, 4, 0.6, 15.0}}, 10.0, 3.6);
        model::StrToByte(QStringLiteral("ab.sor"), ws->WaveRec(0).FileName);
        model::StrToByte(QStringLiteral("ba.sor"), ws->WaveRec(4).FileName);

        state->Job.ReportKind = report::kKindBothEnds;
        ASSERT_EQ(reports->ExcelOutReport(5), kTrue);
        bothEnds = link->GetWorkFileName(5);
        state->Job.ReportKind = report::kKindBothEndsSpliceLoss;
        state->AddBothEndsMeasSpliceLossRow(0);
        ASSERT_EQ(reports->ExcelOutReport(1), kTrue);
        spliceLoss = link->GetWorkFileName(1);
        state->Job.ReportKind = report::kKindFiberAcceptance;
        state->AddFiberAcceptanceRow(0);
        link->WorkFileNo = 7;
        ASSERT_EQ(reports->ExcelOutReport(1), kTrue);
        acceptance = link->GetWorkFileName(7);
    }

    // The named cells and a block of rows of a saved sheet as the component
    // reads them: {"sheet": name, "cells": {address: value}}.
    QJsonObject Cells(const QString& path, const QStringList& names, int lastRow, int lastColumn) {
        workbook::Application reader;
        workbook::Workbook wb = reader.Open(path);
        const workbook::Worksheet s = wb.Worksheets(1);
        QJsonObject cells;
        const auto put = [&](int r, int c) {
            const workbook::Range cell = s.Cells(r, c);
            cells[Address(r, c)] = cell.IsNumber() ? QJsonValue(cell.Number()) : QJsonValue(cell.Text());
        };
        for (const QString& name : names) {
            const workbook::Range r = s.GetRange(name);
            put(r.Row(), r.Column());
        }
        for (int r = 1; r <= lastRow; ++r)
            for (int c = 2; c <= lastColumn; ++c) put(r, c);
        return QJsonObject{{"sheet", s.Name()}, {"cells", cells}};
    }

    QString bothEnds, spliceLoss, acceptance;
};

TEST_F(KindReadersTest, OpenpyxlReadsTheFiguresAsWritten) {
    const QString python = QStringLiteral(QL_OPENPYXL_PYTHON);
    if (python.isEmpty()) GTEST_SKIP() << "no python3 with openpyxl (python3-openpyxl, scripts/setup)";
    const QJsonObject both = Cells(bothEnds, {"RP01.A.TOTALLOSS", "RP01.B.TRL"}, 16, 13);
    const QJsonObject splice = Cells(spliceLoss, {"RP06.SPLICE_AITEA"}, 15, 5);
    const QJsonObject accept = Cells(acceptance, {"RP03.CABLE"}, 13, 11);
    // The figures of the printed reports, before comparing readers.
    const auto cell = [](const QJsonObject& sheet, const char* address) -> QJsonValue {
        return sheet["cells"].toObject().value(QLatin1String(address));
    };
    EXPECT_EQ(cell(both, "C5").toString(), "ab.sor");
    EXPECT_EQ(cell(both, "B11").toString(), "1");
    EXPECT_DOUBLE_EQ(cell(both, "E11").toDouble(), 0.10);
    EXPECT_DOUBLE_EQ(cell(both, "J11").toDouble(), 0.18);
    EXPECT_DOUBLE_EQ(cell(both, "E15").toDouble(), 3.5);
    EXPECT_EQ(cell(splice, "B11").toString(), "fibre 1");
    EXPECT_DOUBLE_EQ(cell(splice, "C11").toDouble(), 0.10);
    EXPECT_DOUBLE_EQ(cell(splice, "E13").toDouble(), 0.15);
    EXPECT_EQ(cell(accept, "B9").toString(), "fibre 1");
    EXPECT_NEAR(cell(accept, "C9").toDouble(), 3.55, 1e-12);
    EXPECT_DOUBLE_EQ(cell(accept, "D11").toDouble(), 3.5);

    const QString expected = dir.filePath("expected.json");
    QFile f(expected);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(QJsonObject{{bothEnds, both}, {spliceLoss, splice}, {acceptance, accept}}).toJson());
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(python, {QStringLiteral(QL_SOURCE_DIR "/excel/core/tests/read_sheets.py"), expected});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

TEST_F(KindReadersTest, LibreOfficeConvertsTheSheetsToPdf) {
    const QString soffice = QStringLiteral(QL_SOFFICE);
    if (soffice.isEmpty()) GTEST_SKIP() << "no soffice (LibreOffice is not installed)";
    for (const QString& work : {bothEnds, spliceLoss, acceptance}) {
        const QString xlsx = dir.filePath(QFileInfo(work).completeBaseName() + ".xlsx");
        ASSERT_TRUE(QFile::copy(work, xlsx));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("lo-profile"), "--headless", "--convert-to",
                          "pdf", "--outdir", dir.path(), xlsx});
        ASSERT_TRUE(p.waitForFinished(110000));
        const QString pdf = dir.filePath(QFileInfo(work).completeBaseName() + ".pdf");
        EXPECT_GT(QFileInfo(pdf).size(), 1000) << p.readAll().toStdString();
    }
}

}  // namespace
