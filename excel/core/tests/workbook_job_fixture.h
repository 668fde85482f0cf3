// A report job writing workbooks through the real link and sheet writers:
// the templates made once per test program, the work folder of its own, the
// link's messages shown in the job's list.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "excel/core/excel_link.h"
#include "excel/core/excel_reports.h"
#include "excel/core/tests/excel_fixture.h"
#include "reportrun/core/tests/job_fixture.h"

namespace excel_testing {

class WorkbookJobFixture : public reportrun_testing::JobTest {
protected:
    static void SetUpTestSuite() { SuiteTemplates::Make(); }
    static void TearDownTestSuite() { SuiteTemplates::Remove(); }

    WorkbookJobFixture() {
        excel::ExcelServices services;
        services.SettingsPath = dir.filePath(QStringLiteral("QL518300C.INI"));
        services.TemplatesFolder = SuiteTemplates::Folder();
        services.TempRoot = work.path();
        services.CurrentFiberNo = [this] { return st->GetCurrentFiberNo(); };
        services.Message = [this](const QString& text, excel::BoxButtons, excel::BoxIcon) {
            shown << text;
            return 1;
        };
        link = std::make_unique<excel::ExcelLink>(services);
        reports = std::make_unique<excel::ExcelReports>(*link, *st);
        reports->Cancelled = [this] { return job->Cancelled(); };
    }
    ~WorkbookJobFixture() override { link->ExcelOutputEnd(); }

    QTemporaryDir work;
    std::unique_ptr<excel::ExcelLink> link;
    std::unique_ptr<excel::ExcelReports> reports;
};

}  // namespace excel_testing
