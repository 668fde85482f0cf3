// Other programs that read the written workbooks, found when the build is
// configured: a python3 with openpyxl runs read_sheets.py over the cells a
// test expects, LibreOffice converts workbooks to PDF. The openpyxl tests
// skip where it is missing (HaveOpenpyxl and its message).
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include "excel/core/tests/excel_fixture.h"
#include "platform/workbook/workbook.h"
#include "testsupport/libreoffice.h"

namespace excel_testing {

inline constexpr const char* kNoOpenpyxl = "no python3 with openpyxl (python3-openpyxl, scripts/setup --tests)";

inline bool HaveOpenpyxl() { return !QStringLiteral(QL_OPENPYXL_PYTHON).isEmpty(); }

// The named cells and the block of rows firstRow..lastRow, columns
// B..lastColumn, of a sheet as the component reads them:
// {"sheet": name, "cells": {address: number or text}}.
inline QJsonObject SheetCells(const workbook::Worksheet& s, const QStringList& names, int firstRow, int lastRow,
                              int lastColumn) {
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

// The same of the first sheet of a saved workbook.
inline QJsonObject SheetCells(const QString& path, const QStringList& names, int firstRow, int lastRow,
                              int lastColumn) {
    workbook::Application app;
    const workbook::Workbook book = app.Open(path);
    return SheetCells(book.Worksheets(1), names, firstRow, lastRow, lastColumn);
}

// Runs read_sheets.py over `expected` (workbook path -> {"sheet", "cells"}
// and optionally "breaks" and "pictures"), written to folder/expected.json;
// fails with each mismatch openpyxl found.
inline void ExpectOpenpyxlReads(const QString& folder, const QJsonObject& expected) {
    const QString json = folder + QStringLiteral("/expected.json");
    QFile f(json);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(expected).toJson());
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QL_OPENPYXL_PYTHON),
            {QStringLiteral(QL_SOURCE_DIR "/excel/core/tests/read_sheets.py"), json});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

// Converts workbooks to PDF files of more than 1000 bytes in folder with one
// run of LibreOffice. A work workbook (".tmp") is first copied to folder
// under its name with ".xlsx", which LibreOffice needs to take it for a
// workbook.
inline void ExpectLibreOfficeConverts(const QString& folder, const QStringList& workbooks) {
    QStringList files;
    for (const QString& workbook : workbooks) {
        QString xlsx = workbook;
        if (!workbook.endsWith(QLatin1String(".xlsx"))) {
            xlsx = folder + QLatin1Char('/') + QFileInfo(workbook).completeBaseName() + QStringLiteral(".xlsx");
            ASSERT_TRUE(QFile::copy(workbook, xlsx));
        }
        files << xlsx;
    }
    testing_lo::ConvertToPdf(files, folder, folder + QStringLiteral("/lo-profile"));
}

}  // namespace excel_testing
