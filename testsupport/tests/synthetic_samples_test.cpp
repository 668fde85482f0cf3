// The synthetic traces of samples/: the generator writes them again byte
// for byte, every sample is listed in samples/SOURCES.md, and the
// two-wavelength ".dat" holds what SOURCES.md says.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/sample_files.h"
#include "testsupport/synthetic_samples.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends untranslated, which a byte comparison needs. A file that cannot be
// opened yields an empty string.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SyntheticSamples, WrittenAgainByteForByte) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const fs::path out = tmp.path().toStdString();
    // Remembered to show that the generator leaves the process in the directory it started from.
    const fs::path cwd = fs::current_path();
    ASSERT_EQ(testsupport::WriteSyntheticSamples(out), 0);
    EXPECT_EQ(fs::current_path(), cwd);

    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(out)) written.push_back(e.path().filename().string());
    EXPECT_EQ(written.size(), testsupport::SyntheticSampleNames().size()) << "no work files left behind";
    for (const std::string& name : testsupport::SyntheticSampleNames()) {
        SCOPED_TRACE(name);
        const std::string kept = Bytes(testsupport::SamplesDir() / name);
        ASSERT_FALSE(kept.empty()) << "missing from samples/";
        // Compared inside EXPECT_TRUE so that a mismatch prints the advice below and not two whole
        // binary files.
        EXPECT_TRUE(Bytes(out / name) == kept)
            << "the generator's output differs: run build/testsupport/make_samples samples "
               "and update samples/SOURCES.md";
    }
}

TEST(SyntheticSamples, EverySampleIsListed) {
    const std::string listing = Bytes(testsupport::SamplesDir() / "SOURCES.md");
    int files = 0;
    for (const auto& e : fs::directory_iterator(testsupport::SamplesDir())) {
        const std::string name = e.path().filename().string();
        if (name == "SOURCES.md") continue;
        ++files;
        // Looks for the name as a complete table cell, so a longer name that contains it does not
        // count.
        EXPECT_NE(listing.find("| `" + name + "` |"), std::string::npos) << name;
    }
    // Keeps the test from passing on a folder that has lost most of its samples.
    EXPECT_GE(files, 21);
}

// The ".dat" fills two consecutive slots: the same fibre at 1310 and
// 1550 nm, the bend at 7.5 km far lossier at the longer wavelength.
TEST(SyntheticSamples, TwoWavelengthsFillTwoSlots) {
    tracestore::d_ini_commem();
    auto traces = std::make_unique<model::TraceSlot[]>(2);
    const QString dir = QString::fromStdString(testsupport::SamplesDir().string()) + "/";
    struct Want {
        int wavelength;
        double bendDb;
        double totalDb;
    };
    // Losses in dB; the record holds them in 0.001 dB, so 0.62 is compared as 620.
    const Want want[2] = {{1310, 0.05, 7.79}, {1550, 0.62, 5.26}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        model::TraceRecord& r = traces[i].Rec;
        // The read below is handed only the record, so the slot gets its record and level buffers
        // first. Both rounds read the same file, and the slot decides which wavelength is
        // expected.
        tracestore::d_SetAddr5183(i, &r, traces[i].Data16.data(), traces[i].Data32.data());
        model::StrToByte(dir, r.FileDir);
        model::StrToByte(QStringLiteral("ql__two_wavelengths.dat"), r.FileName);
        ASSERT_EQ(tracefile::DataFileRead(r), 0);
        EXPECT_EQ(r.FileKind, tracefile::kKindDat);
        EXPECT_EQ(r.Wavelength, want[i].wavelength);
        EXPECT_EQ(r.PointCount, 6500);
        ASSERT_EQ(r.EventCount, 6);
        EXPECT_EQ(r.Events[2].SpliceLoss, std::lround(want[i].bendDb * 1000));
        EXPECT_EQ(r.Events[5].EventType, 4);
        // A position is 1.5e-5 km over the index, and IOR is the index times 1e6, which leaves the
        // factor 15: position 2,200,000 at IOR 1,500,000 is 22 km. The tolerance is one metre.
        EXPECT_NEAR(r.Events[5].Position[0] * 15.0 / r.IOR, 22.0, 0.001);
        EXPECT_EQ(r.TotalLoss, std::lround(want[i].totalDb * 1000));
    }
    // Empties the table while `traces` still exists, as the slots were given addresses inside it.
    tracestore::d_ini_commem();
}

}  // namespace
