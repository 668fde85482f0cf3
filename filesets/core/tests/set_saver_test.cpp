// The save loop of a fibre set: overwrite answers, stopping, the offsets and
// kinds written, the length limits, and the set read back as it was saved.
#include "filesets/core/set_saver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <deque>

#include "filesets/core/tests/fiber_set_fixture.h"
#include "model/text_fields.h"

namespace {

using filesets::kOverwriteAll;
using filesets::kOverwriteNo;
using filesets::kOverwriteYes;
using testing_filesets::FiberSetFixture;
using testing_filesets::ShortFibre;

// Three short fibres are written to the fixture's folder and opened as a set, then saved into a
// separate folder. The io callbacks record each question, kind and offset, so a test can check
// what the save loop did as well as what reached the disk.
class SetSaverTest : public FiberSetFixture {
protected:
    void SetUp() override {
        FiberSetFixture::SetUp();
        out = dir.path() + QStringLiteral("/out");
        ASSERT_TRUE(QDir().mkpath(out));
        for (int i = 0; i < 3; ++i) Write(Name(i), ShortFibre(0.1 * i), 4);
        Open({Name(0), Name(1), Name(2)});
        ASSERT_EQ(ws->FiberNum, 3);
        io.Exists = [](const QString& p) { return QFileInfo(p).isFile() ? 1 : 0; };
        // With no answer queued the reply is No, which stops the run. A question a test did not
        // expect therefore shows up as a count that is too low.
        io.Ask = [this](const QString& p) {
            Asked << QFileInfo(p).fileName();
            if (Answers.empty()) return kOverwriteNo;
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        };
        // Kind and offset are noted before writing, so they are the values handed to the writer.
        // FakeWrite reports 0 without touching the disk, for tests that need only those values.
        io.WriteFile = [this](model::TraceRecord& rec, int kind) {
            Kinds.push_back(kind);
            Offsets.push_back(rec.VOffset);
            return FakeWrite ? 0 : tracefile::DataFileWrite(rec, kind);
        };
    }
    static QString Name(int i) { return QStringLiteral("f%1.dat").arg(i); }
    QString Target(int i) const { return out + QLatin1Char('/') + Name(i); }
    void Plant(int i) {
        QFile f(Target(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QByteArray Content(int i) const {
        QFile f(Target(i));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Plant writes the three bytes "old", so anything longer is a newly written trace. A missing
    // file reads as empty and counts as not rewritten.
    bool Rewritten(int i) const { return Content(i).size() > 3; }
    int Save(bool printMode = false, int overwriteAll = filesets::kAskBeforeOverwrite) {
        return saver.SaveFiberSet(out, printMode, overwriteAll, io);
    }

    QString out;
    filesets::SetSaver saver{*ws, set, dialogs};
    testing_filesets::ScriptedSaveIo io;
    std::deque<int> Answers;
    QStringList Asked;
    std::vector<int> Kinds;
    std::vector<std::int32_t> Offsets;
    bool FakeWrite = false;
};

// All three targets exist. Yes covers fibre 0 only, so fibre 1 is asked about; All then covers
// fibre 2 without a question.
TEST_F(SetSaverTest, OverwriteAnswersYesAsksAgainAllStopsAsking) {
    for (int i = 0; i < 3; ++i) Plant(i);
    Answers = {kOverwriteYes, kOverwriteAll};
    EXPECT_EQ(Save(), 3);
    EXPECT_EQ(Asked, QStringList({Name(0), Name(1)}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Rewritten(i)) << i;
}

// Only fibre 1 has a file in the way, so fibre 0 is saved unasked. No then ends the whole run
// instead of skipping one file, and fibre 2 is not written.
TEST_F(SetSaverTest, NoStopsAtOnceAndCancelAfterTheFileInProgress) {
    Plant(1);
    Answers = {kOverwriteNo};
    EXPECT_EQ(Save(), 1);
    EXPECT_TRUE(Rewritten(0));
    EXPECT_EQ(Content(1), "old");
    EXPECT_FALSE(QFile::exists(Target(2)));

    // Both targets must go, since no answers are left and a question would stop the next run
    // before Cancel is tested.
    QFile::remove(Target(0));
    QFile::remove(Target(1));
    int events = 0;
    io.Events = [&] { return ++events == 1; };  // Cancel pressed while fibre 0 is written
    EXPECT_EQ(Save(), 1);
    EXPECT_TRUE(Rewritten(0));
    EXPECT_FALSE(QFile::exists(Target(1)));

    // The medium given up on while testing for a file stops the run unwritten.
    io.Events = {};
    io.Exists = [](const QString&) { return 4; };
    EXPECT_EQ(Save(), 0);
}

TEST_F(SetSaverTest, WithoutAskingEveryFileIsReplaced) {
    for (int i = 0; i < 3; ++i) Plant(i);
    EXPECT_EQ(Save(false, filesets::kOverwriteWithoutAsking), 3);
    EXPECT_TRUE(Asked.isEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Rewritten(i)) << i;
}

// The three records are still open; only the count is zero. Empty Kinds shows that the writer was
// not called.
TEST_F(SetSaverTest, EmptySetWritesNothing) {
    ws->FiberNum = 0;
    EXPECT_EQ(Save(), 0);
    EXPECT_TRUE(Kinds.empty());
}

// The saved offset is the fibre's own plus the current fibre's, clamped to 0 and 60000 - 4 *
// VScale. So -1000 - 2000 gives 0, 30000 + 20000 at scale 5000 stops at 40000, and 100 + 200 stays
// 300.
TEST_F(SetSaverTest, OffsetsAreKeptInsideTheLevelSpan) {
    FakeWrite = true;
    struct Case {
        std::int32_t Entry, Current, VScale, Saved;
    };
    for (const Case c : {Case{-1000, -2000, 1000, 0}, Case{30000, 20000, 5000, 40000}, Case{100, 200, 1000, 300}}) {
        Fiber(1).VOffset = c.Entry;
        Cur().VOffset = c.Current;
        Cur().VScale = c.VScale;
        Offsets.clear();
        Save();
        ASSERT_EQ(Offsets.size(), 3u);
        EXPECT_EQ(Offsets[1], c.Saved) << c.Entry << " + " << c.Current;
        // The current fibre is saved with its own offset.
        EXPECT_EQ(Offsets[0], std::clamp(c.Current, 0, 60000 - 4 * c.VScale));
    }
}

TEST_F(SetSaverTest, PrintModeWritesKindsTwoAndThreeAsOne) {
    FakeWrite = true;
    Fiber(1).FileKind = 2;
    Fiber(2).FileKind = 3;
    Cur().FileKind = 5;  // fibre 0, stored back before the run
    Save(true);
    EXPECT_EQ(Kinds, (std::vector<int>{5, 1, 1}));
    Kinds.clear();
    // The second run gets 2 and 3 again, so print mode changes only the kind written and leaves
    // the records' own FileKind alone.
    Save(false);
    EXPECT_EQ(Kinds, (std::vector<int>{5, 2, 3}));
}

// A long Japanese name is written whole, never under its cut.
TEST_F(SetSaverTest, ALongJapaneseNameIsSavedWhole) {
    // The name has 33 characters but 85 bytes in UTF-8. It is saved although the next test refuses
    // 48 plain characters, so the limit does not count bytes.
    const QString n33 = QStringLiteral("千代田区神田錦町三丁目幹線ケーブル第十二区間心線番号004.dat");
    set.FiberFileName[1] = n33;
    EXPECT_EQ(Save(), 3);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({Name(0), Name(2), n33}));
}

// A name that is too long costs only its own fibre, and the other two are still saved. A folder
// that is too long ends the run before the first write.
TEST_F(SetSaverTest, LengthLimitsSkipANameAndStopAFolder) {
    set.FiberFileName[1] = QString(44, QLatin1Char('n')) + QStringLiteral(".dat");  // 48 characters
    EXPECT_EQ(Save(), 2);
    EXPECT_TRUE(calls.contains(QStringLiteral("CheckPathLength(%1)").arg(set.FiberFileName[1])));
    EXPECT_TRUE(Rewritten(0));
    EXPECT_TRUE(Rewritten(2));

    const QString deep = out + QLatin1Char('/') + QString(250, QLatin1Char('d'));
    Kinds.clear();
    EXPECT_EQ(saver.SaveFiberSet(deep, false, filesets::kOverwriteWithoutAsking, io), 0);
    EXPECT_TRUE(Kinds.empty());
}

TEST_F(SetSaverTest, TheSavedSetReadsBackWithItsEventsMarkersAndOffsets) {
    Cur().Markers[1] = 12345;
    Cur().VOffset = 1500;
    Fiber(2).VOffset = 700;
    ASSERT_EQ(Save(), 3);
    // Copies are taken because Open below loads the saved files into the same workspace, and the
    // events must be compared with those from before.
    std::vector<model::TraceRecord> saved;
    for (int i = 0; i < 3; ++i) saved.push_back(Fiber(i));

    source.Folder = out;
    Open({Name(0), Name(1), Name(2)});
    ASSERT_EQ(ws->FiberNum, 3);
    for (int i = 0; i < 3; ++i) {
        const model::TraceRecord& r = Fiber(i);
        EXPECT_EQ(model::ByteToStr(r.FileDir), out + QLatin1Char('/')) << i;
        EXPECT_EQ(r.EventCount, saved[static_cast<std::size_t>(i)].EventCount) << i;
        for (int e = 0; e < r.EventCount; ++e)
            EXPECT_EQ(r.Events[e].Position[0], saved[static_cast<std::size_t>(i)].Events[e].Position[0]) << i;
        // Marker 1 was set on the current fibre only, yet each file reads back 12345: saving gives
        // the current fibre's marker to the whole set.
        EXPECT_EQ(r.Markers[1], 12345) << i;
    }
    // Offsets are saved absolute: fibre 0 at 1500, fibre 2 at 700 + 1500.
    EXPECT_EQ(Offsets, (std::vector<std::int32_t>{1500, 0 + 1500, 2200}));
    EXPECT_EQ(Cur().VOffset, 1500);
}

}  // namespace
