// A report job writing workbooks through the real link and sheet writers:
// the templates made once per test program, the work folder of its own, the
// link's messages shown in the job's list.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "excel/core/excel_link.h"
#include "excel/core/excel_reports.h"
#include "excel/core/job_workbooks.h"
#include "excel/core/report_divide.h"
#include "excel/core/tests/excel_fixture.h"
#include "excel/core/tests/scripted_progress.h"
#include "reportrun/core/tests/job_fixture.h"

namespace excel_testing {

// The job's workbook reports with a test's scripted steps: one after the
// link's start, one in place of the assembly.
class TestWorkbooks : public excel::JobWorkbooks {
public:
    using JobWorkbooks::JobWorkbooks;
    std::function<void()> AfterStart;
    std::function<std::int16_t(std::int32_t kind)> DivideStep;

    std::int16_t ExcelOutputStart() override {
        const std::int16_t r = JobWorkbooks::ExcelOutputStart();
        if (AfterStart) AfterStart();
        return r;
    }
    std::int16_t ExecReportDivideExcel(std::int32_t kind) override {
        return DivideStep ? DivideStep(kind) : JobWorkbooks::ExecReportDivideExcel(kind);
    }
};

class WorkbookJobFixture : public reportrun_testing::JobTest {
protected:
    static void SetUpTestSuite() { SuiteTemplates::Make(); }
    static void TearDownTestSuite() { SuiteTemplates::Remove(); }

    WorkbookJobFixture() : JobTest(false) {
        excel::ExcelServices services;
        services.SettingsPath = dir.filePath(QStringLiteral("QL518300C.INI"));
        services.TemplatesFolder = SuiteTemplates::Folder();
        services.TempRoot = work.path();
        host.MessageStep = [this](const QString& text, excel::BoxButtons, excel::BoxIcon) {
            shown << text;
            return 1;
        };
        services.Host = &host;
        link = std::make_unique<excel::ExcelLink>(services);
        writerProgress.CancelStep = [this] { return job->Cancelled(); };
        divideProgress.CancelStep = [this] { return job->Cancelled(); };
        reports = std::make_unique<excel::ExcelReports>(*link, *st, writerProgress);
        divide = std::make_unique<excel::ReportDivide>(*link, *st, divideProgress);
        workbooks = std::make_unique<TestWorkbooks>(*reports, *divide, *job);
        job->AttachWorkbooks(*workbooks);
    }
    ~WorkbookJobFixture() override { link->ExcelOutputEnd(); }

    QTemporaryDir work;
    ScriptedHost host;
    // The job's Cancel as the writers and the assembly see it.
    ScriptedProgress writerProgress;
    ScriptedProgress divideProgress;
    std::unique_ptr<excel::ExcelLink> link;
    std::unique_ptr<excel::ExcelReports> reports;
    std::unique_ptr<excel::ReportDivide> divide;
    std::unique_ptr<TestWorkbooks> workbooks;
};

}  // namespace excel_testing
