// Sample traces of samples/ read by the file library show their stored
// event tables: every event beyond the zero offset, at its distance, in the
// unit chosen.

#include "model/text_fields.h"
#include "slots/slot_ops.h"
#include "view/tests/event_grid_fixture.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/sample_files.h"

namespace {

using namespace viewtest;

class SampleTraceTest : public EventGridTest {
protected:
    void TearDown() override { tracestore::d_ini_commem(); }
};

TEST_F(SampleTraceTest, StoredEventsAtTheirDistances) {
    const QString dir = QString::fromStdString(testsupport::SamplesDir().string());

    struct Case {
        const char* file;
        std::int16_t unit;  // 0 km, 1 m
        const char* heading;
        std::vector<double> distances;  // of the events beyond the zero offset (SOURCES.md)
    };
    const Case cases[] = {
        {"sid5432__M200_Sample_005_S13.sor", 1, "Position(m)", {91.4, 395.3, 796.1, 3787.2}},
        {"sid5432__sample1310_lowDR.sor", 0, "Position(km)", {2.0199, 17.0654}},
        {"mjuenema__example.sor", 1, "Position(m)", {619.8, 1027.5, 1249.2}},
        {"ql__nonreflective_end_1310.sor", 1, "Position(m)", {1500.0, 3800.0, 7000.0}},
    };
    tracestore::d_ini_commem();
    model::RegisterDisplaySlots(*ws);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        model::TraceRecord& rec = ws->WaveRec(0);
        model::StrToByte(dir + "/", rec.FileDir);
        model::StrToByte(QString::fromLatin1(c.file), rec.FileName);
        ASSERT_EQ(tracefile::DataFileRead(rec), 0);
        model::LoadCurrentTrace(*ws, 0);
        ws->Units.DistUnit = c.unit;
        model::SetUnitFormat(*ws);

        Fill();
        ASSERT_EQ(grid->Rows(), static_cast<int>(c.distances.size()) + 1);
        EXPECT_EQ(grid->TextMatrix(0, 1), c.heading);
        const double tolerance = c.unit == 1 ? 0.06 : 0.00006;
        for (std::size_t r = 0; r < c.distances.size(); ++r) {
            const int row = static_cast<int>(r + 1);
            EXPECT_EQ(grid->TextMatrix(row, 0), QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')));
            EXPECT_NEAR(grid->TextMatrix(row, 1).toDouble(), c.distances[r], tolerance) << "row " << row;
        }
        // The fibre end is among the rows, with its end text.
        bool end = false;
        for (int row = 1; row < grid->Rows(); ++row) end = end || grid->TextMatrix(row, 3) == "  END  ";
        EXPECT_TRUE(end);
    }
}

}  // namespace
