// Every report kind printed for a fibre's second wavelength shows that
// wavelength, never the first wavelength's.
#include <gtest/gtest.h>

#include "model/units.h"
#include "report/core/tests/two_waves.h"
#include "reportrun/core/printed_report.h"
#include "reportrun/core/tests/report_page_fixture.h"

namespace {

// The parameter is a report kind from WaveReportKinds().
class SecondWaveReportsTest : public reportrun_testing::ReportPageTest, public ::testing::WithParamInterface<int> {
protected:
    // The unit goes into the workspace before SetUnitFormat is called on it; keep that order.
    SecondWaveReportsTest() {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
    }
};

TEST_P(SecondWaveReportsTest, ThePagesShowTheWavesWavelength) {
    report_testing::FillTwoWaves(*state, *ws, GetParam());
    reportrun::PrintReport(*page, 1);
    // Needed beside the check for absence: a report with no pages or no texts would pass that one
    // without showing anything.
    bool second = false;
    for (const QStringList& texts : Pages())
        for (const QString& t : texts) {
            EXPECT_FALSE(t.contains(QLatin1String("1550"))) << t.toStdString();
            second = second || t.contains(QLatin1String("1310"));
        }
    EXPECT_TRUE(second);
}

// Names each case after its kind, such as Kind3 for 3, so a failure tells which report broke.
INSTANTIATE_TEST_SUITE_P(EveryKind, SecondWaveReportsTest, ::testing::ValuesIn(report_testing::WaveReportKinds()),
                         [](const ::testing::TestParamInfo<int>& kind) { return "Kind" + std::to_string(kind.param); });

}  // namespace
