// The report wizard of the assembled program: opening it loads the report
// settings from the settings file through the report link.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/tests/program_fixture.h"
#include "model/text_fields.h"
#include "report/report_wizard.h"

namespace {

using testing_app::ProgramTest;

TEST_F(ProgramTest, OpeningTheReportWizardLoadsTheReportSettings) {
    ASSERT_TRUE(parts->Report);
    EXPECT_EQ(static_cast<void*>(form->Links.Report.get()), static_cast<void*>(parts->Report.get()));
    const QString ini = model::ByteToStr(settings->IniData.IniPath);
    ASSERT_FALSE(ini.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n[Report]\nFIBERNO=77\nNumOfWave=3\nSiteAsName_1=North hall\n");
    }
    report::ReportState& state = parts->Report->State;
    // The pages are stand-ins that end the wizard at once.
    form->Menu_ReportOutput();
    EXPECT_EQ(state.ReportOutputParam.FIBERNO, 77);
    EXPECT_EQ(state.ReportOutputParam.NumOfWave, 3);
    EXPECT_EQ(state.Settings.InitialNumOfWave, 3);
    EXPECT_EQ(state.ReportSiteSetting(1).SiteAsName, QStringLiteral("North hall"));
    EXPECT_EQ(state.ReportOutputParam.OutputReportType, 7);
    EXPECT_TRUE(form->isEnabled());
}

}  // namespace
