// The Event Table and Trace Summary work workbooks of one fibre measured
// both ways, as other programs read them: python3-openpyxl reads the header
// cells and rows back, LibreOffice converts them to PDF. Each is skipped with
// a message where the program is missing.
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "excel/core/excel_reports.h"
#include "excel/core/tests/excel_fixture.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "core/slots/slot_ops.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"

namespace {

using excel::kTrue;

QString Address(int row, int column) { return QString(QChar('A' + column - 1)) + QString::number(row); }

class SheetReadersTest : public excel_testing::ExcelTest {
protected:
    void SetUp() override {
        tracestore::d_ini_commem();
        ws = std::make_unique<model::Workspace>();
        model::RegisterDisplaySlots(*ws);
        const QString samples = QStringLiteral(QL_SAMPLES_DIR "/");
        const char* names[2] = {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor"};
        for (int i = 0; i < 2; ++i) {
            model::TraceRecord& r = ws->WaveRec(i * 4);
            model::StrToByte(samples, r.FileDir);
            model::StrToByte(QString::fromLatin1(names[i]), r.FileName);
            ASSERT_EQ(tracefile::DataFileRead(r), 0) << names[i];
        }
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        model::StrToByte(services.SettingsPath, settings.IniData.IniPath);
        state = std::make_unique<report::ReportState>(*ws, settings);
        state->Clock = [] { return 46000.5; };
        state->ReportOutputParam.Direction = 1;
        link->Services.CurrentFiberNo = [this] { return state->GetCurrentFiberNo(); };
        excel::ExcelReports reports(*link, *state);
        ASSERT_EQ(link->ExcelOutputStart(), kTrue);
        state->Job.ReportKind = report::kKindEventTable;
        std::int16_t n = 1;
        ASSERT_EQ(reports.ExcelOutEventTable(n), kTrue);
        state->Job.ReportKind = report::kKindTraceSummary;
        state->AddTraceSummaryRow(0);
        state->AddTraceSummaryRow(4);
        ASSERT_EQ(reports.ExcelOutTraceSummary(), kTrue);
        eventTable = link->GetWorkFileName(1);
        traceSummary = link->GetWorkFileName(2);
    }
    void TearDown() override {
        link->ExcelOutputEnd();
        tracestore::d_ini_commem();
    }

    // The named cells and the first rows of a saved sheet as the component
    // reads them: {"sheet": name, "cells": {address: value}}.
    QJsonObject Cells(const QString& path, const QStringList& names, int firstRow, int lastRow, int lastColumn) {
        workbook::Application app;
        workbook::Workbook book = app.Open(path);
        const workbook::Worksheet s = book.Worksheets(1);
        QJsonObject cells;
        const auto put = [&](int r, int c) {
            const workbook::Range cell = s.Cells(r, c);
            cells[Address(r, c)] = cell.IsNumber() ? QJsonValue(cell.Number()) : QJsonValue(cell.Text());
        };
        for (const QString& name : names) {
            const workbook::Range r = s.GetRange(name);
            put(r.Row(), r.Column());
        }
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = 2; c <= lastColumn; ++c) put(r, c);
        return QJsonObject{{"sheet", s.Name()}, {"cells", cells}};
    }

    mainwindow::MainSettingsState settings;
    std::unique_ptr<model::Workspace> ws;
    std::unique_ptr<report::ReportState> state;
    QString eventTable, traceSummary;
};

TEST_F(SheetReadersTest, OpenpyxlReadsTheHeaderCellsAndRowsAsWritten) {
    const QString python = QStringLiteral(QL_OPENPYXL_PYTHON);
    if (python.isEmpty()) GTEST_SKIP() << "no python3 with openpyxl (python3-openpyxl, scripts/setup)";
    QStringList eventNames{"RP07.OUTPUTDATE", "RP07.CABLE"};
    for (const char* n : {"FILENAME", "DATE", "WL", "RANGE", "PULSE", "TIME", "IOR", "AVG", "TOTALLOSS"}) {
        eventNames << QStringLiteral("RP07.A.") + n << QStringLiteral("RP07.B.") + n;
    }
    eventNames << "RP07.A.TR"
               << "RP07.B.TRL";
    const QJsonObject events = Cells(eventTable, eventNames, 16, 20, 16);
    const QJsonObject summary =
        Cells(traceSummary, {"RP02.OUTPUTDATE", "RP02.CABLE", "RP02.RANGE.UNIT", "RP02.FIBERLEN.UNIT"}, 7, 9, 11);
    // What was written, before comparing readers.
    EXPECT_EQ(events["cells"].toObject()["D3"].toString(), "ql__pair_A_to_B_1550.sor");
    EXPECT_EQ(events["cells"].toObject()["L3"].toString(), "ql__pair_B_to_A_1550.sor");
    EXPECT_EQ(events["cells"].toObject()["B16"].toString(), "01");
    EXPECT_EQ(summary["cells"].toObject()["B7"].toString(), "ql__pair_A_to_B_1550.sor");
    EXPECT_EQ(summary["cells"].toObject()["B8"].toString(), "ql__pair_B_to_A_1550.sor");
    EXPECT_EQ(summary["cells"].toObject()["B9"].toString(), "");

    const QString expected = dir.filePath("expected.json");
    QFile f(expected);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(QJsonObject{{eventTable, events}, {traceSummary, summary}}).toJson());
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(python, {QStringLiteral(QL_SOURCE_DIR "/excel/core/tests/read_sheets.py"), expected});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

TEST_F(SheetReadersTest, LibreOfficeConvertsBothSheetsToPdf) {
    const QString soffice = QStringLiteral(QL_SOFFICE);
    if (soffice.isEmpty()) GTEST_SKIP() << "no soffice (LibreOffice is not installed)";
    for (const QString& work : {eventTable, traceSummary}) {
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
