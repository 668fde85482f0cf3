// Report state over a workspace of hand-made traces or of the sample pair,
// the sheet writers on the fixture's link with a running job, and the saved
// work workbooks read back with the workbook component.
#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "slots/slot_ops.h"
#include "excel/core/both_ends_sheet.h"
#include "excel/core/both_ends_splice_sheet.h"
#include "excel/core/event_table_sheet.h"
#include "excel/core/excel_reports.h"
#include "excel/core/fiber_acceptance_sheet.h"
#include "excel/core/splice_summary_sheet.h"
#include "excel/core/trace_summary_sheet.h"
#include "excel/core/tests/excel_fixture.h"
#include "excel/core/tests/scripted_progress.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"

namespace excel_testing {

class SheetWriterTest : public ExcelTest {
protected:
    void SetUp() override {
        ws = std::make_unique<model::Workspace>();
        ws->Units.DistUnit = 0;  // km
        model::SetUnitFormat(*ws);
        model::StrToByte(services.SettingsPath, settings.IniData.IniPath);
        state = std::make_unique<report::ReportState>(*ws, settings);
        state->Clock = [] { return 46000.5; };  // 9 December 2025
        jobProgress.ProgressStep = [this](const QString& t) { progress << t; };
        reports = std::make_unique<excel::ExcelReports>(*link, *state, jobProgress);
        ASSERT_EQ(link->ExcelOutputStart(), excel::kTrue);
    }
    void TearDown() override {
        if (book && book->IsOpen()) book->Close();
        link->ExcelOutputEnd();
    }

    // Both sites named by the report settings.
    void NameSites(const char* a, const char* b) {
        state->ReportSiteSetting(1).UseSiteInfo = 2;
        state->ReportSiteSetting(1).SiteAsName = QString::fromUtf8(a);
        state->ReportSiteSetting(2).UseSiteInfo = 2;
        state->ReportSiteSetting(2).SiteAsName = QString::fromUtf8(b);
    }

    // The only sheet of work workbook n of the wavelength (1 by default), the
    // one read before closed.
    workbook::Worksheet Saved(int n, int fiber = 1) {
        if (book && book->IsOpen()) book->Close();
        book = app.Open(link->Folder.GetWorkFolder() +
                        QStringLiteral("WorkFile%1_%2.tmp").arg(fiber).arg(n, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(book->SheetCount(), 1);
        return book->Worksheets(1);
    }

    mainwindow::MainSettingsState settings;
    std::unique_ptr<model::Workspace> ws;
    std::unique_ptr<report::ReportState> state;
    // The job's cancel test and progress window as the writers see them.
    ScriptedProgress jobProgress;
    std::unique_ptr<excel::ExcelReports> reports;
    QStringList progress;
    workbook::Application app;
    std::optional<workbook::Workbook> book;
};

// The same over the sample pair read from its files: the fibre measured
// from site A in slot 0, from site B in slot 4.
class SamplePairTest : public SheetWriterTest {
protected:
    void SetUp() override {
        tracestore::d_ini_commem();
        SheetWriterTest::SetUp();
        model::RegisterDisplaySlots(*ws);
        const QString samples = QStringLiteral(QL_SAMPLES_DIR "/");
        const char* names[2] = {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor"};
        for (int i = 0; i < 2; ++i) {
            model::TraceRecord& r = ws->WaveRec(i * 4);
            model::StrToByte(samples, r.FileDir);
            model::StrToByte(QString::fromLatin1(names[i]), r.FileName);
            ASSERT_EQ(tracefile::DataFileRead(r), 0) << names[i];
        }
    }
    void TearDown() override {
        SheetWriterTest::TearDown();
        tracestore::d_ini_commem();
    }
};

}  // namespace excel_testing
