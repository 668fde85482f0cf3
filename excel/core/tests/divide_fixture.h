// A report divide over a link of its own whose report sheet is a new blank
// workbook's first sheet, for the page and picture steps run one by one.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "excel/core/excel_link.h"
#include "excel/core/report_divide.h"
#include "excel/core/tests/scripted_progress.h"
#include "mainwindow/core/settings.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "testsupport/qt_app.h"

namespace excel_testing {

class DivideSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_qt::EnsureApplication(); }

    DivideSheetTest() {
        link.Sheets.ExcelApp = std::make_unique<workbook::Application>();
        workbook::Workbook book = link.Sheets.ExcelApp->Add();
        d.DstBook = book;
        d.DstSheet = book.Worksheets(1);
    }

    bool BreakAbove(int row) {
        return d.DstSheet->Rows(QStringLiteral("%1:%1").arg(row)).PageBreak() == workbook::kPageBreakManual;
    }

    QTemporaryDir dir;
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    report::ReportState state{ws, settings};
    excel::ExcelLink link;
    ScriptedProgress jobProgress;
    excel::ReportDivide divide{link, state, jobProgress};
    excel::DivideState& d = divide.D;
};

}  // namespace excel_testing
