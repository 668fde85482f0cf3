// The splice loss at the marker sets stored in the sample traces (samples/,
// and QL_EXTRA_SAMPLES when set), against the event loss the instrument
// stored with them (least-squares technique).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/workspace.h"
#include "libs/lossmeter/lossmeter.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/sample_files.h"

namespace fs = std::filesystem;

namespace {

// A private folder removed with everything in it at the end of the test.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("lossmeter_fixtures_" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

struct Row {
    std::string file;
    int event;
    double stored;
    double measured;
};

TEST(LossMeterFixtures, SpliceLossAtStoredMarkers) {
    const std::vector<fs::path> files = testsupport::SampleTraces();
    ASSERT_GE(files.size(), 20u);

    // Fixture names exceed the record's 47-byte name field: read copies.
    TempDir tmp;
    const std::string folder = tmp.path.string() + "/";
    ASSERT_LT(folder.size(), sizeof(model::TraceRecord::FileDir));

    tracestore::d_ini_commem();
    auto slot = std::make_unique<model::TraceSlot>();
    model::TraceRecord& rec = slot->Rec;
    ASSERT_EQ(tracestore::d_SetAddr5183(model::kSlotCur, &rec, slot->Data16.data(), slot->Data32.data()), 0);

    std::vector<Row> rows;
    int unmeasured = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = "f" + std::to_string(i) + ".sor";
        fs::copy_file(files[i], tmp.path / name, fs::copy_options::overwrite_existing);
        std::memset(rec.FileDir, 0, sizeof rec.FileDir);
        std::memset(rec.FileName, 0, sizeof rec.FileName);
        std::memcpy(rec.FileDir, folder.data(), folder.size());
        std::memcpy(rec.FileName, name.data(), name.size());
        const int read = tracefile::DataFileRead(rec);
        if (read != 0) {
            ADD_FAILURE() << files[i].filename() << ": read error " << read;
            continue;
        }
        for (int k = 0; k < std::clamp<int>(rec.EventCount, 0, model::kMaxEvents); ++k) {
            const model::EventEntry& e = rec.Events[k];
            // Loss technique and event letters as the file library keeps them
            // in the entry: only least-squares losses of events that are not
            // the fibre end compare with a splice loss.
            if (std::memcmp(e.Reserved30, "LS", 2) != 0) continue;
            if (e.Reserved2[1] == 'E' || e.Reserved2[1] == 'D') continue;
            if (e.SpliceLoss == model::kNoValue) continue;
            model::SpliceResultBlock r{};
            lossmeter::MeasSpliceReturn(lossmeter::kLossLSA, e.Position, rec, r);
            if (r.SpliceLoss == model::kNoValue) {
                ++unmeasured;
                continue;
            }
            rows.push_back({files[i].filename().string(), k + 1, e.SpliceLoss / 1000.0, r.SpliceLoss / 1000.0});
        }
    }

    std::vector<double> diffs;
    int within = 0;
    for (const Row& row : rows) {
        const double d = row.measured - row.stored;
        diffs.push_back(std::fabs(d));
        if (std::fabs(d) <= 0.05) ++within;
        std::printf("%-62s ev %2d  stored %7.3f  measured %7.3f  diff %+7.3f\n", row.file.c_str(), row.event,
                    row.stored, row.measured, d);
    }
    std::sort(diffs.begin(), diffs.end());
    ASSERT_FALSE(diffs.empty()) << "no event could be measured";
    std::printf(
        "events measured %zu, not measurable at their markers %d; within 0.05 dB %d; "
        "|diff| median %.3f, 90th percentile %.3f, max %.3f dB\n",
        diffs.size(), unmeasured, within, diffs[diffs.size() / 2], diffs[diffs.size() * 9 / 10], diffs.back());
    // Most events agree; where they agree the difference is rounding.
    EXPECT_GT(2 * within, static_cast<int>(diffs.size()));
    EXPECT_LE(diffs[diffs.size() / 2], 0.005);
}

}  // namespace
