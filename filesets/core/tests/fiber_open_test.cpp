// Reading a set of fibres from the files chosen in the many-file open window.
#include <QFile>

#include "filesets/core/tests/fiber_set_fixture.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"

namespace {

using testing_filesets::FiberSetFixture;
using testing_filesets::ShortFibre;

// Compares raw bytes, so padding inside a record must be zero as well.
bool AllZero(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    return std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
}

// Compares addresses, not contents: the registration must point at this entry's own record and
// points, so a missing one or one for other storage gives false.
bool EntryRegistered(model::Workspace& ws, int i) {
    const tracestore::Registration* r = tracestore::Registered(i);
    return r && r->Rec == &ws.FiberWaveRec(i) && r->Data16 == ws.Fiber(i).Data16.data();
}

class FiberOpen : public FiberSetFixture {};

// Three files are chosen and the middle one is no trace, so "c.sor" must move up into entry 1 and
// entry 2 is left over.
TEST_F(FiberOpen, UnreadableFileIsSkippedAndItsEntryReusedWithoutAMessage) {
    Write(QStringLiteral("a.sor"), ShortFibre(0.0));
    Write(QStringLiteral("c.sor"), ShortFibre(0.5));
    QFile junk(dir.filePath(QStringLiteral("b.sor")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a trace");
    junk.close();
    // Starts false, so the test also fails if the callback is not run.
    bool registeredFirst = false;
    // Looks at the registrations while the open is still running: all three entries must be in
    // place by the first label, before it is known that one file will be refused.
    source.OnFirstLabel = [&] {
        registeredFirst = EntryRegistered(*ws, 0) && EntryRegistered(*ws, 1) && EntryRegistered(*ws, 2);
    };

    Open({QStringLiteral("a.sor"), QStringLiteral("b.sor"), QStringLiteral("c.sor")});

    EXPECT_TRUE(registeredFirst);
    // The two counts differ on purpose: FiberNum is the accepted fibres, FiberCount the entries
    // made for the chosen files.
    EXPECT_EQ(ws->FiberNum, 2);
    EXPECT_EQ(ws->FiberCount(), 3);
    EXPECT_EQ(model::ByteToStr(Fiber(0).FileName), QStringLiteral("a.sor"));
    EXPECT_EQ(model::ByteToStr(Fiber(1).FileName), QStringLiteral("c.sor"));
    EXPECT_EQ(model::ByteToStr(Fiber(1).FileDir), dir.path() + QLatin1Char('/'));
    // The left-over entry must hold nothing of the refused file, neither in its record nor in its
    // points.
    EXPECT_TRUE(AllZero(&Fiber(2), sizeof(model::TraceRecord)));
    EXPECT_TRUE(AllZero(ws->Fiber(2).Data16.data(), sizeof ws->Fiber(2).Data16));
    // The number follows the entry being filled, not the file's place in the list: "c.sor" is the
    // third file but reads as 2/3. The total stays at the number chosen.
    EXPECT_EQ(source.Labels,
              QStringList({QStringLiteral("Read 1/3"), QStringLiteral("Read errorb.sor"), QStringLiteral("Read 2/3")}));
    EXPECT_EQ(multiView.Files100, QStringList({QStringLiteral("a.sor"), QStringLiteral("c.sor")}));
    // One refused file must not clear the display as long as another was accepted.
    EXPECT_FALSE(calls.join(' ').contains(QStringLiteral("AllWaveClear")));

    // Fibre 0 is current: in the working record and in slot 0, with its points.
    EXPECT_EQ(set.CurFiber, 0);
    EXPECT_EQ(set.FiberFileName[1], QStringLiteral("c.sor"));
    EXPECT_EQ(model::ByteToStr(Cur().FileName), QStringLiteral("a.sor"));
    EXPECT_EQ(model::ByteToStr(ws->WaveRec(0).FileName), QStringLiteral("a.sor"));
    // A single point stands for the whole array here, to show that the points were copied along
    // with the record.
    EXPECT_EQ(ws->Cur().Data16[1000], ws->Fiber(0).Data16[1000]);
    EXPECT_EQ(ws->Wave(0).Data16[1000], ws->Fiber(0).Data16[1000]);
    EXPECT_EQ(multiView.Files100Index, 0);
    EXPECT_TRUE(calls.contains(QStringLiteral("Files100Select(0,INIT)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("HideNoWaveLabel")));
    EXPECT_EQ(ws->SelState.WaveCount, 2);
    EXPECT_EQ(ws->WaveRec(1).FileKind, 4);
    // Slot 1 must cover the longest fibre, hence the larger of the two ranges.
    EXPECT_EQ(ws->WaveRec(1).AcqRange, std::max(Fiber(0).AcqRange, Fiber(1).AcqRange));
    // Stored in the event-table state: every fibre is re-searched next.
    EXPECT_EQ(State().Mode, model::StepEventTable);
    EXPECT_EQ(State().Update, model::UpdateMultiFiber);
    // The folder is remembered as the data folder; it names no drive.
    EXPECT_EQ(model::ByteToStr(ini.DataFolder), dir.path());
    EXPECT_STREQ(ini.DataDrive, "");
}

// The same name 250 times counts as separate fibres, so one small file is enough to reach the
// limit.
TEST_F(FiberOpen, AtMostTwoHundredFibresAreRead) {
    Write(QStringLiteral("a.sor"), ShortFibre());
    Open(QStringList(250, QStringLiteral("a.sor")));
    EXPECT_EQ(ws->FiberNum, 200);
    EXPECT_EQ(ws->FiberCount(), 200);
    // Asserted rather than expected, because last() below needs a list that is not empty.
    ASSERT_EQ(source.Labels.size(), 200);
    // The total shown is the limited number, 200, not the 250 chosen.
    EXPECT_EQ(source.Labels.last(), QStringLiteral("Read 200/200"));
    EXPECT_EQ(multiView.Files100.size(), 200);
    for (int i : {0, 1, 199}) EXPECT_TRUE(EntryRegistered(*ws, i)) << i;

    // A smaller set frees the other entries: their slot numbers are empty.
    Open({QStringLiteral("a.sor")});
    EXPECT_EQ(ws->FiberCount(), 1);
    EXPECT_TRUE(EntryRegistered(*ws, 0));
    // Numbers 1 to 199 belonged to entries that are gone, so a registration left behind would
    // point at freed storage. The assert ends the test at the first one found.
    for (int i = 1; i < 200; ++i) ASSERT_EQ(tracestore::Registered(i), nullptr) << i;
}

TEST_F(FiberOpen, NoAcceptedFileClearsEverythingAndKeepsTheDataFolder) {
    Write(QStringLiteral("a.sor"), ShortFibre());
    // A known value set beforehand, so that a kept folder can be told from one written anew.
    model::StrToByte(QStringLiteral("/kept"), ini.DataFolder);
    Open({QStringLiteral("missing.sor"), QStringLiteral("also-missing.sor")});
    EXPECT_EQ(ws->FiberNum, 0);
    // The filter catches the call with any argument, so this proves it came exactly once and with
    // 1.
    EXPECT_EQ(calls.filter(QStringLiteral("AllWaveClear")), QStringList({QStringLiteral("AllWaveClear(1)")}));
    EXPECT_EQ(model::ByteToStr(ini.DataFolder), QStringLiteral("/kept"));
    EXPECT_EQ(source.Labels.last(), QStringLiteral("Read erroralso-missing.sor"));
}

// A name of 47 characters opens whatever bytes they take: the set keeps it
// whole beside the record's shorter field.
TEST_F(FiberOpen, LongJapaneseNamesOpenWhole) {
    // 33 characters, but 26 of them take three bytes each in UTF-8: 78 + 7 = 85 bytes. A limit
    // counted in bytes would refuse or cut this name.
    const QString n33 = QStringLiteral("千代田区神田錦町三丁目幹線ケーブル第十二区間心線番号004.sor");
    Write(n33, ShortFibre());
    Write(QStringLiteral("a.sor"), ShortFibre(0.5));
    // Makes sure the file system took the name, so a later failure lies in the open and not in the
    // setup.
    ASSERT_TRUE(QFile::exists(dir.filePath(n33)));
    Open({n33, QStringLiteral("a.sor")});
    EXPECT_EQ(ws->FiberNum, 2);
    // Read through FileNameOf, not from the FileName field as in the other tests, since that field
    // is too short for this name.
    EXPECT_EQ(model::FileNameOf(Fiber(0)), n33);
    EXPECT_EQ(model::FileNameOf(Cur()), n33);
    EXPECT_EQ(model::FileNameOf(ws->WaveRec(0)), n33);
    EXPECT_EQ(set.FiberFileName[0], n33);
    EXPECT_EQ(multiView.Files100.first(), n33);
}

// A folder longer than its record field, or a name of more than 47
// characters, is refused, never cut.
TEST_F(FiberOpen, OverlongFolderOrNameIsSkippedWithItsText) {
    Write(QStringLiteral("a.sor"), ShortFibre());
    const QString longName = QString(44, QLatin1Char('n')) + QStringLiteral(".sor");  // 48 characters
    Open({longName, QStringLiteral("a.sor")});
    // The refused name uses up no entry: the next file becomes fibre 0.
    EXPECT_EQ(ws->FiberNum, 1);
    EXPECT_EQ(model::ByteToStr(Fiber(0).FileName), QStringLiteral("a.sor"));
    EXPECT_EQ(source.Labels.first(), QStringLiteral("File name is too long") + longName);

    // This folder is not created either, so getting the length text instead of "Read error" shows
    // that the length is tested before the file is read.
    source.Folder = dir.path() + QLatin1Char('/') + QString(300, QLatin1Char('d'));
    Open({QStringLiteral("a.sor")});
    EXPECT_EQ(ws->FiberNum, 0);
    EXPECT_EQ(source.Labels, QStringList({QStringLiteral("Path name is too longa.sor")}));
}

// Marker mode 3 with CurEvent 0 has no event to zoom to, so the open must fall back to the event
// table and reset the record's two mode fields to match. Marker mode 2 is the contrast: it keeps
// its marker state.
TEST_F(FiberOpen, AutoZoomStoredWithoutCurrentEventOpensAsEventTable) {
    Write(QStringLiteral("z.dat"), ShortFibre(), 4, [](model::TraceRecord& r) {
        r.MarkerMode = 3;
        r.AnalysisMode = 2;
        r.CurEvent = 0;
    });
    Write(QStringLiteral("m.dat"), ShortFibre(), 4, [](model::TraceRecord& r) { r.MarkerMode = 2; });
    Open({QStringLiteral("z.dat")});
    EXPECT_EQ(State().Mode, model::StepEventTable);
    EXPECT_EQ(State().Update, model::UpdateMultiFiber);
    // The stored 3 and 2 must become 0 and 1 in the working record too, or it would disagree with
    // the state just checked.
    EXPECT_EQ(Cur().MarkerMode, 0);
    EXPECT_EQ(Cur().AnalysisMode, 1);

    // Opened second, so the event-table state left by the first file must also give way to the one
    // this file asks for.
    Open({QStringLiteral("m.dat")});
    EXPECT_EQ(State().Mode, model::StepMarker);
    EXPECT_EQ(State().Update, model::UpdateSearch);
}

}  // namespace
