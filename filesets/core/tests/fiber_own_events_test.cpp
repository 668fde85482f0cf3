// A set whose fibres carry different events, stored in the marker state (the
// set opens in it): each fibre keeps its own events through switching,
// saving and the batch print of every fibre.
#include <QDir>
#include <vector>

#include "filesets/core/set_saver.h"
#include "filesets/core/tests/fiber_set_fixture.h"

namespace {

using testing_filesets::FiberSetFixture;

// The fibre's own event positions.
std::vector<std::int32_t> Positions(const model::TraceRecord& r) {
    std::vector<std::int32_t> p;
    for (int i = 0; i < r.EventCount; ++i) p.push_back(r.Events[i].Position[0]);
    return p;
}

class FiberOwnEvents : public FiberSetFixture {
protected:
    void SetUp() override {
        FiberSetFixture::SetUp();
        // Three and five events before the end: four and six in all.
        testsupport::SynthSpec four = testing_filesets::ShortFibre();
        testsupport::SynthSpec six = four;
        six.events = {{1.5, 0.20, 0.0}, {3.0, 0.25, 0.0}, {4.5, 0.30, -45.0}, {6.0, 0.20, 0.0}, {7.5, 0.25, 0.0}};
        const auto markerState = [](model::TraceRecord& r) {
            r.AnalysisMode = 2;
            r.MarkerMode = 1;
        };
        Write(kNames[0], four, 4, markerState);
        Write(kNames[1], six, 4, markerState);
        Open(kNames);
        ASSERT_EQ(ws->FiberNum, 2);
        ASSERT_EQ(State().Mode, model::StepMarker);
        for (int i = 0; i < 2; ++i) own[i] = Positions(Fiber(i));
        ASSERT_EQ(own[0].size(), 4u);
        ASSERT_EQ(own[1].size(), 6u);
    }

    // Reads the set back from the folder.
    void ExpectReadBack(const QString& folder) {
        source.Folder = folder;
        Open(kNames);
        ASSERT_EQ(ws->FiberNum, 2);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(Positions(Fiber(i)), own[i]) << i;
    }

    const QStringList kNames{QStringLiteral("four.dat"), QStringLiteral("six.dat")};
    std::vector<std::int32_t> own[2];
};

TEST_F(FiberOwnEvents, SwitchingShowsEachFibresOwnEvents) {
    EXPECT_EQ(Positions(Cur()), own[0]);
    set.SetCurrentFiber(1);
    EXPECT_EQ(Positions(Cur()), own[1]);
    EXPECT_EQ(Positions(ws->WaveRec(0)), own[1]);
    set.SetCurrentFiber(0);
    EXPECT_EQ(Positions(Cur()), own[0]);
    EXPECT_EQ(Positions(Fiber(1)), own[1]);
}

TEST_F(FiberOwnEvents, SavedWithEitherFibreCurrentTheFilesKeepTheirEvents) {
    struct Case {
        const char* name;
        int current;
        bool saveAs;  // into a new folder (else File > Save over the set)
    };
    for (const Case c : {Case{"Save As, 4 current", 0, true}, Case{"Save As, 6 current", 1, true},
                         Case{"Save, 4 current", 0, false}, Case{"Save, 6 current", 1, false}}) {
        SCOPED_TRACE(c.name);
        source.Folder = dir.path();
        Open(kNames);
        set.SetCurrentFiber(c.current);
        const QString folder = c.saveAs ? dir.filePath(QStringLiteral("as%1").arg(c.current)) : dir.path();
        ASSERT_TRUE(QDir().mkpath(folder));
        testing_filesets::ScriptedSaveIo io;
        io.WriteFile = [](model::TraceRecord& rec, int kind) { return tracefile::DataFileWrite(rec, kind); };
        filesets::SetSaver saver(*ws, set, dialogs);
        ASSERT_EQ(saver.SaveFiberSet(folder, false,
                                     c.saveAs ? filesets::kAskBeforeOverwrite : filesets::kOverwriteWithoutAsking, io),
                  2);
        ExpectReadBack(folder);
    }
}

TEST_F(FiberOwnEvents, TheBatchPrintOfEveryFibreShowsEachFibresOwnEvents) {
    for (int current : {0, 1}) {
        set.SetCurrentFiber(current);
        // The batch print's order: every fibre stored, then each made current.
        for (int k = 0; k < 2; ++k) set.StoreFiberData(k);
        for (int f = 0; f < 2; ++f) {
            set.SetCurrentFiber(f);
            EXPECT_EQ(Positions(Cur()), own[f]) << current << "/" << f;
        }
    }
}

}  // namespace
