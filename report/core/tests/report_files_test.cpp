// The report file lists and the header reads that fill their records.
#include <QFile>
#include <filesystem>

#include "slots/slot_ops.h"
#include "report/core/tests/report_fixture.h"
#include "testsupport/sample_files.h"

namespace {

using report::ReportFileList;
using report_testing::ReportTest;

// A list of the named files (their records carry the name as ItemName).
ReportFileList ListOf(std::initializer_list<const char*> names) {
    // Position 0 lies outside the list, so each insert appends. The place returned counts from 1,
    // hence the i - 1, and name and record are written at the same index because the two arrays
    // run in parallel.
    ReportFileList list;
    for (const char* n : names) {
        // Reset for each name, since the insert writes the place it used back into its argument; a
        // kept value would put the next file in front of the previous one.
        std::int16_t at = 0;
        const std::int16_t i = report::InsertReportFile(list, at);
        list.FileNames[static_cast<std::size_t>(i - 1)] = QString::fromLatin1(n);
        list.FileInfo[static_cast<std::size_t>(i - 1)].ItemName = QString::fromLatin1(n);
    }
    return list;
}

std::vector<QString> Names(const ReportFileList& list) {
    // Bounded by Count and not by the array's size, because an emptied list still holds one unused
    // element.
    return std::vector<QString>(list.FileNames.begin(), list.FileNames.begin() + list.Count);
}

TEST(ReportFileLists, InsertMakesRoomAndReturnsWhereTheFileGoes) {
    struct Case {
        std::initializer_list<const char*> files;
        std::int16_t position;
        std::int16_t returned;
        std::vector<QString> after;  // the new place still holds its old file
    };
    // A position from 1 to Count opens a gap there: inserting at 2 in a, b, c moves b and c up and
    // leaves b in place 2 for the caller to overwrite. Other positions (0, 9, 4 and -3 here)
    // append an empty element at Count + 1.
    const Case cases[] = {
        {{}, 0, 1, {QString()}},
        {{"a", "b", "c"}, 2, 2, {"a", "b", "b", "c"}},
        {{"a", "b", "c"}, 9, 4, {"a", "b", "c", QString()}},
        {{"a", "b", "c"}, 4, 4, {"a", "b", "c", QString()}},
        {{"a", "b", "c"}, -3, 4, {"a", "b", "c", QString()}},
        {{"a", "b", "c"}, 1, 1, {"a", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        ReportFileList list = ListOf(c.files);
        std::int16_t pos = c.position;
        EXPECT_EQ(report::InsertReportFile(list, pos), c.returned) << c.position;
        // The position is passed by reference and corrected to the place used, so a caller that
        // gave 9 for three files reads back 4.
        EXPECT_EQ(pos, c.returned);
        EXPECT_EQ(list.Count, static_cast<std::int16_t>(c.after.size()));
        EXPECT_EQ(Names(list), c.after) << c.position;
        EXPECT_EQ(list.FileInfo.size(), c.after.size());
        // Name and record have to move together; ListOf stored the name in both, so a record left
        // behind by the shift would show up here. An appended place has both empty.
        EXPECT_EQ(list.FileInfo[static_cast<std::size_t>(c.returned - 1)].ItemName, list.FileNames[c.returned - 1]);
    }
}

TEST(ReportFileLists, DeleteRemovesTheFileAndKeepsOneElement) {
    ReportFileList list = ListOf({"a", "b", "c"});
    std::int16_t pos = 2;
    report::DeleteReportFile(list, pos);
    EXPECT_EQ(Names(list), (std::vector<QString>{"a", "c"}));
    // The record of c must move down with its name, or the list would pair c with the data of the
    // deleted b.
    EXPECT_EQ(list.FileInfo[1].ItemName, QStringLiteral("c"));
    pos = 0;  // 0 removes the last file
    report::DeleteReportFile(list, pos);
    EXPECT_EQ(Names(list), (std::vector<QString>{"a"}));
    pos = 1;
    report::DeleteReportFile(list, pos);
    EXPECT_EQ(list.Count, 0);
    // Count drops to 0 but one element stays in both arrays, so index 0 remains valid on an empty
    // list.
    ASSERT_EQ(list.FileNames.size(), 1u);
    ASSERT_EQ(list.FileInfo.size(), 1u);
    report::DeleteReportFile(list, pos);  // an empty list stays as it is
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.FileNames.size(), 1u);
}

TEST_F(ReportTest, MergeMovesTheOtherWavelengthsIntoTheFirstList) {
    state->FileList(1, 1) = ListOf({"a1", "a2"});
    state->FileList(3, 1) = ListOf({"c1"});
    state->FileList(3, 1).RefFile = QStringLiteral("c1");
    state->FileList(2, 2) = ListOf({"back"});
    // The first argument is the direction and the second the number of wavelengths: lists 2 and 3
    // of direction 1 are appended in order to list (1, 1).
    state->MergeWaveFileLists(1, 3);
    EXPECT_EQ(Names(state->FileList(1, 1)), (std::vector<QString>{"a1", "a2", "c1"}));
    EXPECT_EQ(state->FileList(1, 1).FileInfo[2].ItemName, QStringLiteral("c1"));
    // List 1 had no reference of its own, so it gets its first file, a1, and not the c1 that list
    // 3 named.
    EXPECT_EQ(state->FileList(1, 1).RefFile, QStringLiteral("a1"));
    // Comparing with a new list covers the reference as well as the files, so a leftover RefFile
    // would fail here.
    EXPECT_EQ(state->FileList(2, 1), ReportFileList{});
    EXPECT_EQ(state->FileList(3, 1), ReportFileList{});
    EXPECT_EQ(state->FileList(2, 2).Count, 1);  // the other direction is left alone

    // Every list empty: lists 2 and 3 are still emptied, their reference included.
    state->ClearAllReportFileLists();
    state->FileList(1, 2).RefFile = QStringLiteral("kept");
    state->FileList(2, 2).RefFile = QStringLiteral("r2");
    state->FileList(3, 2).RefFile = QStringLiteral("r3");
    state->MergeWaveFileLists(2, 3);
    // With no files to merge, the first list's reference is neither cleared nor replaced by r2 or
    // r3.
    EXPECT_EQ(state->FileList(1, 2).RefFile, QStringLiteral("kept"));
    EXPECT_EQ(state->FileList(1, 2).Count, 0);
    EXPECT_TRUE(state->FileList(2, 2).RefFile.isEmpty());
    EXPECT_TRUE(state->FileList(3, 2).RefFile.isEmpty());
}

// Cancel on a wizard page after the set-up page merged or emptied lists
// brings the lists back as the wizard opened with.
TEST_F(ReportTest, CancelAfterASetupChangeRestoresTheLists) {
    // The loads below read two wavelengths from this file, so setting NumOfWave to 0 afterwards is
    // a real change of the set-up.
    WriteIni(QStringLiteral("[Report]\nNumOfWave=2\nDirection=0\n"));
    const auto fill = [&] {
        state->FileList(1, 1) = ListOf({"a1", "a2"});
        state->FileList(2, 1) = ListOf({"b1", "b2"});
        state->FileList(1, 1).RefFile = QStringLiteral("a1");
    };
    // Merged on the change to Any.
    fill();
    state->LoadReportOutputParam();
    // Copied straight after the load, before anything is merged; this is the state that a cancel
    // has to bring back.
    const report::ReportFileTable opened = state->FileLists;
    state->ReportOutputParam.NumOfWave = 0;
    state->MergeWaveFileLists(1, 2);
    state->MarkSetupListChange();
    state->DropOtherWavelengthFiles();
    EXPECT_EQ(state->FileLists, opened);

    // Merged, then emptied on the way back from Any to 2 wavelengths.
    state->LoadReportOutputParam();
    state->ReportOutputParam.NumOfWave = 0;
    state->MergeWaveFileLists(1, 2);
    state->MarkSetupListChange();
    report::ClearReportFileList(state->FileList(1, 1));
    report::ClearReportFileList(state->FileList(1, 2));
    // Marking a second time must not make the merged or emptied lists the ones to restore; the
    // lists from before the first change still count.
    state->MarkSetupListChange();
    // The count is back at the loaded value, so the restore cannot depend on NumOfWave differing
    // from it; the mark alone has to bring it about.
    state->ReportOutputParam.NumOfWave = 2;
    state->DropOtherWavelengthFiles();
    EXPECT_EQ(state->FileLists, opened);

    // No set-up change: the lists as the pages left them.
    state->LoadReportOutputParam();
    // Position 0 deletes the last file, b2. No mark is set after this load, so the deletion
    // survives the cancel, and the mark of the block before must no longer have an effect.
    std::int16_t last = 0;
    report::DeleteReportFile(state->FileList(2, 1), last);
    const report::ReportFileTable edited = state->FileLists;
    state->DropOtherWavelengthFiles();
    EXPECT_EQ(state->FileLists, edited);
}

// From a fixed number of wavelengths to Any without a set-up change of the
// lists: list (1, 1) keeps the files of its reference fibre's wavelength.
TEST_F(ReportTest, CancelAfterTheChangeToAnyDropsOtherWavelengths) {
    const QString a = WriteTrace(QStringLiteral("A1.dat"), {}, 1550);
    const QString b = WriteTrace(QStringLiteral("B1.dat"), {}, 1310);
    const QString c = WriteTrace(QStringLiteral("C1.dat"), {}, 1550);
    state->LoadReportOutputParam();  // no file: one wavelength
    report::ReportFileList& list = state->FileList(1, 1);
    // The 1310 nm file stands first and again between the two 1550 nm files, so removal has to
    // cope with places that shift while the list is walked, and must keep the order of a and c.
    for (const QString& path : {b, a, b, c}) {
        std::int16_t at = 0;
        const std::int16_t i = report::InsertReportFile(list, at);
        list.FileNames[static_cast<std::size_t>(i - 1)] = path;
        // The records come from real header reads, so that each one carries the wavelength of its
        // own file.
        ASSERT_TRUE(state->GetReportFileInfo(path, list.FileInfo[static_cast<std::size_t>(i - 1)]));
    }
    // Direction 2 has no reference set and its x is no real file; it has to keep its one entry.
    state->FileList(1, 2) = ListOf({"x"});
    list.RefFile = a;
    state->ReportOutputParam.NumOfWave = 0;
    state->DropOtherWavelengthFiles();
    EXPECT_EQ(Names(list), (std::vector<QString>{a, c}));
    EXPECT_EQ(state->FileList(1, 2).Count, 1);

    // An unreadable reference changes nothing.
    list.RefFile = dir.filePath(QStringLiteral("missing.dat"));
    const report::ReportFileTable before = state->FileLists;
    state->DropOtherWavelengthFiles();
    EXPECT_EQ(state->FileLists, before);
}

// The header read agrees with the file library's full read of each public
// trace, number parts included.
TEST_F(ReportTest, FileInfoOfThePublicTracesAgreesWithTheFullRead) {
    // Counts the traces compared, so that an empty or misplaced sample folder cannot pass without
    // a single check.
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::SamplesDir())) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".sor" && ext != ".SOR") continue;
        const QString path = QString::fromStdString(entry.path().string());
        auto slot = std::make_unique<model::TraceSlot>();
        // The record and its two data buffers are registered for slot 0 before the full read,
        // which takes only the record as its argument.
        tracestore::d_SetAddr5183(0, &slot->Rec, slot->Data16.data(), slot->Data32.data());
        model::StrToByte(model::GetDirName(path), slot->Rec.FileDir);
        model::StrToByte(model::GetFileName(path), slot->Rec.FileName);
        ASSERT_EQ(tracefile::DataFileRead(slot->Rec), 0) << path.toStdString();
        const model::TraceRecord& r = slot->Rec;
        // Runs through each item choice, since ItemName depends on it while the other fields must
        // come out the same for all eight.
        for (std::int32_t id = 0; id <= 7; ++id) {
            state->ReportOutputParam.ItemUsedId = id;
            report::ReportFileInfo info;
            // Set beforehand to show that the header read leaves ReportName alone.
            info.ReportName = QStringLiteral("kept");
            ASSERT_TRUE(state->GetReportFileInfo(path, info)) << path.toStdString();
            EXPECT_EQ(info.Wavelength, r.Wavelength);
            EXPECT_EQ(info.PulseWidth, r.PulseWidth);
            EXPECT_EQ(info.AcqRange, r.AcqRange);
            EXPECT_EQ(info.IOR, r.IOR);
            EXPECT_EQ(info.FiberID, model::ByteToStr(r.FiberID, 60));
            EXPECT_EQ(info.CableID, model::ByteToStr(r.CableID, 60));
            EXPECT_EQ(info.Title, model::ByteToStr(r.Title, 33));
            // Behind the 60 bytes of text the field holds two 16-bit numbers, the start of the
            // number part at offset 60 and its length at 62. The cable ID is laid out the same
            // way.
            EXPECT_EQ(info.FiberIDNo,
                      report::GetNumberPart(*reinterpret_cast<const std::int16_t*>(r.FiberID + 60),
                                            *reinterpret_cast<const std::int16_t*>(r.FiberID + 62), r.FiberID, 60));
            EXPECT_EQ(info.CableIDNo,
                      report::GetNumberPart(*reinterpret_cast<const std::int16_t*>(r.CableID + 60),
                                            *reinterpret_cast<const std::int16_t*>(r.CableID + 62), r.CableID, 60));
            EXPECT_EQ(info.ReportName, QStringLiteral("kept"));
            // Indexed by the item choice: 0 gives no text, 1 to 4 the number parts and 5 to 7 the
            // whole texts.
            const QString items[] = {QString(),    info.FileNameNo, info.FiberIDNo, info.CableIDNo,
                                     info.TitleNo, info.FiberID,    info.CableID,   info.Title};
            EXPECT_EQ(info.ItemName, items[id]);
        }
        report::ReportFileParams params;
        ASSERT_TRUE(state->GetReportFileParams(path, params));
        EXPECT_EQ(params.SpliceThreshold, r.SpliceThreshold);
        EXPECT_EQ(params.ReflectionThreshold, r.ReflThreshold);
        EXPECT_EQ(params.EndThreshold, r.EndThreshold);
        EXPECT_EQ(params.IOR, r.IOR);
        EXPECT_EQ(params.OrgLocation, model::ByteToStr(r.OrgLocation));
        EXPECT_EQ(params.TermLocation, model::ByteToStr(r.TermLocation));
        // The slot is freed at the end of this pass, so its registration is taken back first;
        // otherwise the store would keep pointers to freed memory.
        tracestore::d_SetAddr5183(0, nullptr, nullptr, nullptr);
        ++read;
    }
    EXPECT_GT(read, 5);
}

TEST_F(ReportTest, UnreadableFilesLeaveTheRecordUnchanged) {
    const QString text = dir.filePath(QStringLiteral("notes.sor"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text\n");
    }
    const QString sample = QString::fromStdString((testsupport::SamplesDir() / "sid5432__demo_ab.sor").string());
    QFile whole(sample);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QString cut = dir.filePath(QStringLiteral("cut.sor"));
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first third of a real trace begins like a valid file and then breaks off, which
        // tests a read that fails after a proper start.
        f.write(whole.read(whole.size() / 3));
    }
    for (const QString& path : {text, cut, dir.filePath(QStringLiteral("none.sor"))}) {
        report::ReportFileInfo info;
        info.ItemName = QStringLiteral("before");
        info.Wavelength = 77;
        // The whole record is compared with this copy, so a failed read may not leave even one
        // field partly filled.
        const report::ReportFileInfo was = info;
        EXPECT_FALSE(state->GetReportFileInfo(path, info)) << path.toStdString();
        EXPECT_EQ(info, was);
        report::ReportFileParams params;
        params.IOR = 5;
        EXPECT_FALSE(state->GetReportFileParams(path, params));
        EXPECT_EQ(params.IOR, 5);
    }
}

TEST_F(ReportTest, NumberPartsComeFromTheTextsAndTheFileName) {
    const QString path = WriteTrace(QStringLiteral("RT0031.dat"), [](model::TraceRecord& r) {
        model::StrToByte(QStringLiteral("ABC0012XYZ"), r.FiberID, 60);
        model::StrToByte(QStringLiteral("CABLE-A-012"), r.CableID, 60);
        model::StrToByte(QStringLiteral("Route 7 span 123456789"), r.Title, 33);
    });
    struct Case {
        std::int32_t id;
        const char* item;
    };
    // In the title the last group of digits counts, not the 7 after "Route", and of 123456789 the
    // last seven digits remain. In the fibre ID the digits are found although letters follow them.
    // Leading zeros are kept.
    const Case cases[] = {{0, ""}, {1, "0031"}, {2, "0012"}, {3, "012"}, {4, "3456789"}, {5, "ABC0012XYZ"}};
    for (const Case& c : cases) {
        state->ReportOutputParam.ItemUsedId = c.id;
        report::ReportFileInfo info;
        ASSERT_TRUE(state->GetReportFileInfo(path, info));
        EXPECT_EQ(info.ItemName, QString::fromLatin1(c.item)) << c.id;
        EXPECT_EQ(info.FileNameNo, QStringLiteral("0031"));
        EXPECT_EQ(info.FiberIDNo, QStringLiteral("0012"));
        EXPECT_EQ(info.CableIDNo, QStringLiteral("012"));
        EXPECT_EQ(info.TitleNo, QStringLiteral("3456789"));
    }
}

TEST(ReportFileLists, NumberPartsAreCutToTheFieldAndToSevenCharacters) {
    // Eleven characters and the terminating zero fill the 12 bytes exactly.
    const char field[12] = "AB123456789";
    struct Case {
        std::int16_t start, length;
        const char* part;
    };
    // The start counts from 0. {2, 9} is cut to the first seven characters, 1234567, and {8, 5}
    // stops at the terminator after 789. A start on the terminator, past the field or below 0, and
    // a length of 0 or less, give an empty text.
    const Case cases[] = {{2, 3, "123"}, {2, 9, "1234567"}, {8, 5, "789"}, {11, 2, ""},
                          {12, 1, ""},   {-1, 3, ""},       {2, 0, ""},    {2, -4, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(report::GetNumberPart(c.start, c.length, field, 12), QString::fromLatin1(c.part))
            << c.start << "," << c.length;
}

TEST_F(ReportTest, ItemUsedNamesComeFromTheStringTable) {
    EXPECT_TRUE(state->GetItemUsedName(0).isEmpty());
    EXPECT_EQ(state->GetItemUsedName(4), QStringLiteral("Title(num)"));
    EXPECT_EQ(state->GetItemUsedName(7), QStringLiteral("Title"));
    // Items 1 to 7 have names; 0 and 8 lie just outside and give an empty text.
    EXPECT_TRUE(state->GetItemUsedName(8).isEmpty());
}

}  // namespace
