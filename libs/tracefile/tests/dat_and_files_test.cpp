// The ".dat" container, the multi-trace writer, header-only reads, result
// codes and the safety of writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <random>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/file_identity.h"
#include "model/text_fields.h"
#include "libs/tracefile/checksums.h"
#include "libs/tracefile/tracefile.h"
#include "test_support.h"
#include "testsupport/synthetic_trace.h"

namespace {

using tftest::RegisteredSlot;

void Synthetic(RegisteredSlot& slot, int wavelength) {
    testsupport::SynthSpec spec;
    spec.wavelength = wavelength;
    spec.noiseSigmaDb = 0.05;
    spec.events = {{2.0, 0.2, 0.0}, {5.0, 0.5, -40.0}};
    testsupport::BuildSyntheticTrace(spec, *slot.Slot);
    for (int i = 0; i < 100; ++i) slot.Rows32()[i] = i * 1000 - 7;  // library values of the 32-bit row
    slot.Rec().SlotWords[0] = slot.Number;
    model::StrToByte(QStringLiteral("Title %1").arg(wavelength), slot.Rec().Title);
    // The number-part pairs as every read fills them, so that a record
    // read back equals the one written.
    std::int16_t pair[2];
    tracefile::NumberPart(slot.Rec().Title, 33, pair[0], pair[1]);
    std::memcpy(slot.Rec().Title + 36, pair, sizeof pair);
}

std::pair<int, int> StoredPair(const char* field, int fieldLen) {
    std::int16_t pair[2];
    std::memcpy(pair, field + fieldLen - 4, sizeof pair);
    return {pair[0], pair[1]};
}

// The number part: the last run of digits of the text, at most 7 of them.
TEST(NumberParts, LastRunOfDigitsAtMostSeven) {
    struct Case {
        const char* text;
        int width;
        int start, length;
    };
    const Case cases[] = {
        {"CABLE-A-012", 60, 8, 3}, {"ABC0012XYZ", 60, 3, 4}, {"F123456789", 60, 3, 7},
        {"no digits", 60, 0, 0},   {"", 60, 0, 0},           {"12 and 345", 60, 7, 3},
        {"AB1234", 4, 2, 2},       {"7", 60, 0, 1},
    };
    for (const Case& c : cases) {
        std::int16_t start = -1, length = -1;
        tracefile::NumberPart(c.text, c.width, start, length);
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

TEST(Checksums, CheckValues) {
    const auto* s = reinterpret_cast<const std::uint8_t*>("123456789");
    EXPECT_EQ(tracefile::detail::Crc16CcittFalse(s, 9), 0x29B1);
    EXPECT_EQ(tracefile::detail::Crc32(s, 9), 0xCBF43926u);
    // The sliced and the byte-wise paths agree on every length.
    std::vector<std::uint8_t> data(100);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::uint16_t crc = 0xFFFF;
    for (std::size_t n = 0; n < data.size(); ++n) {
        EXPECT_EQ(tracefile::detail::Crc16CcittFalse(data.data(), n), crc) << n;
        crc ^= static_cast<std::uint16_t>(data[n] << 8);
        for (int b = 0; b < 8; ++b) crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
}

// The carry-less multiplication agrees with the table on random data of
// random lengths (below, at and past its 64-byte start, tails of every size)
// at every alignment.
TEST(Checksums, CarryLessAgreesWithTheTable) {
    std::mt19937 random(93);
    std::vector<std::uint8_t> data(5000 + 16);
    for (std::uint8_t& b : data) b = static_cast<std::uint8_t>(random());
    std::uint16_t probe = 0;
    if (!tracefile::detail::Crc16CcittFalseFast(data.data(), 64, probe))
        GTEST_SKIP() << "no carry-less multiplication on this processor";
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
    for (int k = 0; k < 200; ++k) lengths.push_back(300 + random() % 4700);
    for (const std::size_t n : lengths) {
        const std::size_t at = random() % 16;
        const std::uint8_t* p = data.data() + at;
        const std::uint16_t table = tracefile::detail::Crc16CcittFalseTable(0xFFFF, p, n);
        EXPECT_EQ(tracefile::detail::Crc16CcittFalse(p, n), table) << n << " at " << at;
        std::uint16_t fast = 0x1234;
        EXPECT_EQ(tracefile::detail::Crc16CcittFalseFast(p, n, fast), n >= 64) << n;
        EXPECT_EQ(fast, n >= 64 ? table : 0x1234) << n << " at " << at;
    }
    // All ones and all zeros: every fold constant and the inverted start.
    for (const std::uint8_t fill : {std::uint8_t{0}, std::uint8_t{0xFF}}) {
        std::vector<std::uint8_t> same(1000, fill);
        EXPECT_EQ(tracefile::detail::Crc16CcittFalse(same.data(), same.size()),
                  tracefile::detail::Crc16CcittFalseTable(0xFFFF, same.data(), same.size()));
    }
}

class Files : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return tmp.path() + "/" + name; }
    QTemporaryDir tmp;
};

TEST_F(Files, DatRoundTripIsByteExact) {
    for (int kind : {tracefile::kKindDat, tracefile::kKindDatPrint}) {
        SCOPED_TRACE(kind);
        RegisteredSlot a(0), b(1);
        Synthetic(a, 1550);
        a.Rec().FileKind = static_cast<std::int16_t>(kind);
        a.Name(tmp.path(), "one.dat");
        ASSERT_EQ(tracefile::DataFileWrite(a.Rec(), kind), 0);
        b.Name(tmp.path(), "one.dat");
        ASSERT_EQ(tracefile::DataFileRead(b.Rec()), 0);
        EXPECT_TRUE(tftest::SameRecordBytes(a.Rec(), b.Rec()));
        EXPECT_EQ(b.Rec().SlotWords[0], 0);  // the reading slot's words stay
        EXPECT_EQ(std::memcmp(a.Rows16(), b.Rows16(), model::kPointRowLength * 2), 0);
        EXPECT_EQ(std::memcmp(a.Rows32(), b.Rows32(), model::kPointRowLength * 4), 0);
    }
}

// A group written into one file comes back trace by trace into consecutive
// slots; a slot that does not follow one read from the file starts again.
TEST_F(Files, GroupFileFillsConsecutiveSlots) {
    RegisteredSlot s0(0), s1(1), s2(2), s3(3), s4(4), s5(5), s6(6);
    RegisteredSlot* group[] = {&s0, &s1, &s2};
    const int wavelengths[] = {1310, 1550, 1625};
    for (int i = 0; i < 3; ++i) {
        Synthetic(*group[i], wavelengths[i]);
        group[i]->Name(tmp.path(), "group.dat");
    }
    const std::uint8_t flags[8] = {1, 1, 1, 0, 0, 0, 0, 0};
    ASSERT_EQ(tracefile::DataFileWriteM(tracefile::kKindDat, 1, flags), 0);
    EXPECT_EQ(tracefile::DataFileTraceCount(Path("group.dat").toUtf8().constData()), 3);

    RegisteredSlot* readers[] = {&s3, &s4, &s5, &s6};
    const int expect[] = {1310, 1550, 1625, 1310};
    for (int i = 0; i < 4; ++i) {
        readers[i]->Name(tmp.path(), "group.dat");
        ASSERT_EQ(tracefile::DataFileRead(readers[i]->Rec()), 0);
        EXPECT_EQ(readers[i]->Rec().Wavelength, expect[i]) << i;
    }
    EXPECT_EQ(std::memcmp(s5.Rows16(), s2.Rows16(), model::kPointRowLength * 2), 0);
    // Reading slot 4 again follows slot 3 again.
    ASSERT_EQ(tracefile::DataFileRead(s4.Rec()), 0);
    EXPECT_EQ(s4.Rec().Wavelength, 1550);
}

TEST_F(Files, GroupWriterRefusals) {
    RegisteredSlot s0(0), s1(1);
    Synthetic(s0, 1310);
    Synthetic(s1, 1550);
    s0.Name(tmp.path(), "same.sor");
    s1.Name(tmp.path(), "same.sor");
    const std::uint8_t none[8] = {};
    const std::uint8_t two[8] = {1, 1, 0, 0, 0, 0, 0, 0};
    const std::uint8_t five[8] = {1, 1, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(tracefile::DataFileWriteM(tracefile::kKindDat, 1, none), tracefile::kErrNoSaveData);
    EXPECT_EQ(tracefile::DataFileWriteM(tracefile::kKindDat, 1, five), tracefile::kErrNoSaveData);
    // ".sor" holds one trace: each goes to its own file, never two to one.
    EXPECT_EQ(tracefile::DataFileWriteM(tracefile::kKindSor, 1, two), tracefile::kErrInvalidPath);
    s1.Name(tmp.path(), "other.sor");
    ASSERT_EQ(tracefile::DataFileWriteM(tracefile::kKindSor, 1, two), 0);
    EXPECT_TRUE(QFile::exists(Path("same.sor")));
    EXPECT_TRUE(QFile::exists(Path("other.sor")));
}

TEST_F(Files, DamagedDatIsRefused) {
    RegisteredSlot a(0), b(1);
    Synthetic(a, 1550);
    a.Name(tmp.path(), "d.dat");
    ASSERT_EQ(tracefile::DataFileWrite(a.Rec(), tracefile::kKindDat), 0);
    const auto good = tftest::ReadBytes(Path("d.dat"));

    auto truncated = good;
    ASSERT_GT(good.size(), 1000u);
    truncated.resize(good.size() - 1);
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    // A wrong event count under a valid checksum.
    auto crafted = good;
    const std::size_t eventCount = 16 + 4 + offsetof(model::TraceRecord, EventCount);
    crafted[eventCount] = 150;
    const std::uint32_t crc = tracefile::detail::Crc32(crafted.data(), crafted.size() - 4);
    std::memcpy(crafted.data() + crafted.size() - 4, &crc, 4);

    b.Name(tmp.path(), "d.dat");
    ASSERT_EQ(tracefile::DataFileRead(b.Rec()), 0);
    const model::TraceRecord before = b.Rec();
    for (const auto* bytes : {&truncated, &flipped, &crafted}) {
        tftest::WriteBytes(Path("bad.dat"), *bytes);
        b.Name(tmp.path(), "bad.dat");
        EXPECT_EQ(tracefile::DataFileRead(b.Rec()), tracefile::kErrNotReadable);
        b.Name(tmp.path(), "d.dat");
        EXPECT_TRUE(tftest::SameRecordBytes(b.Rec(), before));
    }
}

TEST_F(Files, ResultCodes) {
    RegisteredSlot slot(0);
    Synthetic(slot, 1550);
    model::TraceRecord loose{};
    model::StrToByte(tmp.path() + "/", loose.FileDir);
    model::StrToByte(QStringLiteral("x.sor"), loose.FileName);
    EXPECT_EQ(tracefile::DataFileRead(loose), tracefile::kErrFileSystem);  // not registered: no rows
    EXPECT_EQ(tracefile::DataFileWrite(loose, tracefile::kKindSor), tracefile::kErrNoSaveData);

    QDir(tmp.path()).mkdir("sub");
    tftest::WriteBytes(Path("garbage.sor"), std::vector<std::uint8_t>(300, 0x5A));
    tftest::WriteBytes(Path("empty.sor"), {});
    const struct {
        QString Folder, Name;
        int Read;
    } reads[] = {
        {tmp.path(), "missing.sor", tracefile::kErrNoFile},    {tmp.path(), "garbage.sor", tracefile::kErrNotReadable},
        {tmp.path(), "empty.sor", tracefile::kErrNotReadable}, {tmp.path(), "sub", tracefile::kErrNotReadable},
        {tmp.path(), "", tracefile::kErrInvalidPath},
    };
    for (const auto& c : reads) {
        slot.Name(c.Folder, c.Name);
        EXPECT_EQ(tracefile::DataFileRead(slot.Rec()), c.Read) << c.Name.toStdString();
    }

    const struct {
        QString Folder, Name;
        int Kind, Write;
    } writes[] = {
        {tmp.path() + "/nowhere", "x.sor", tracefile::kKindSor, tracefile::kErrNoDir},
        {tmp.path(), "sub", tracefile::kKindSor, tracefile::kErrDirExists},
        {tmp.path(), "x.sor", 7, tracefile::kErrNoSaveData},
        {tmp.path(), "", tracefile::kKindDat, tracefile::kErrInvalidPath},
    };
    for (const auto& c : writes) {
        slot.Name(c.Folder, c.Name);
        EXPECT_EQ(tracefile::DataFileWrite(slot.Rec(), c.Kind), c.Write) << c.Name.toStdString();
    }
}

// A write that cannot be done leaves the file as it was; a good one leaves
// no temporary file behind and keeps the file's permissions.
TEST_F(Files, WritesReplaceWholeFilesOnly) {
    RegisteredSlot slot(0);
    Synthetic(slot, 1550);
    tftest::WriteBytes(Path("locked.sor"), {1, 2, 3});
    ASSERT_EQ(::chmod(Path("locked.sor").toUtf8().constData(), 0444), 0);
    slot.Name(tmp.path(), "locked.sor");
    EXPECT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor), tracefile::kErrReadOnly);
    EXPECT_EQ(tftest::ReadBytes(Path("locked.sor")), (std::vector<std::uint8_t>{1, 2, 3}));

    tftest::WriteBytes(Path("shared.sor"), {1, 2, 3});
    ASSERT_EQ(::chmod(Path("shared.sor").toUtf8().constData(), 0640), 0);
    slot.Name(tmp.path(), "shared.sor");
    ASSERT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor), 0);
    struct stat st {};
    ASSERT_EQ(::stat(Path("shared.sor").toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_GT(st.st_size, 1000);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp-").size(), 0);

    // Names beyond ASCII reach the file system as UTF-8.
    RegisteredSlot back(1);
    const QString name = QString::fromUtf8("трасса_1310.sor");
    slot.Name(tmp.path(), name);
    ASSERT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor), 0);
    EXPECT_TRUE(QFile::exists(Path(name)));
    back.Name(tmp.path(), name);
    EXPECT_EQ(tracefile::DataFileRead(back.Rec()), 0);
}

// A folder that refuses writing is told as such, not as a read-only file:
// whether the file is new or one that may be written, the folder refuses the
// new file. A file without write permission there is still a read-only file.
// The superuser writes into any folder: the writes run as another user then.
TEST_F(Files, AFolderThatRefusesWritingIsNotAReadOnlyFile) {
    RegisteredSlot slot(0);
    Synthetic(slot, 1550);
    const QString folder = Path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    tftest::WriteBytes(folder + "/writable.sor", {1, 2, 3});
    tftest::WriteBytes(folder + "/readonly.sor", {1, 2, 3});
    ASSERT_EQ(::chmod((folder + "/writable.sor").toUtf8().constData(), 0666), 0);
    ASSERT_EQ(::chmod((folder + "/readonly.sor").toUtf8().constData(), 0444), 0);
    ASSERT_EQ(::chmod(tmp.path().toUtf8().constData(), 0755), 0);
    ASSERT_EQ(::chmod(folder.toUtf8().constData(), 0555), 0);
    const struct {
        const char* Name;
        int Write;
    } cases[] = {
        {"new.sor", tracefile::kErrFolderNotWritable},
        {"writable.sor", tracefile::kErrFolderNotWritable},
        {"readonly.sor", tracefile::kErrReadOnly},
    };
    for (const auto& c : cases) {
        slot.Name(folder, c.Name);
        int result = 0;
        if (::geteuid() != 0) {
            result = tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor);
        } else {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(100);
                _exit(-tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor));
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 100);
            result = -WEXITSTATUS(status);
        }
        EXPECT_EQ(result, c.Write) << c.Name;
    }
    EXPECT_EQ(tftest::ReadBytes(folder + "/writable.sor"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(QFile::exists(folder + "/new.sor"));
    ASSERT_EQ(::chmod(folder.toUtf8().constData(), 0755), 0);
}

// A file is changed on disk only when its bytes are no longer those read or
// written: one put back as an identical copy (under new numbers, as a stick
// mounted again shows its files) or only touched is not; one whose bytes
// differ is, even at the size and time known. Asked again, the answer stays.
TEST_F(Files, AFileIsChangedOnDiskOnlyWhenItsBytesDiffer) {
    enum Change { None, IdenticalCopy, Touched, SameSizeAndTime, Longer, Removed };
    const struct {
        Change What;
        bool Changed;
    } cases[] = {
        {None, false},           {IdenticalCopy, false}, {Touched, false},
        {SameSizeAndTime, true}, {Longer, true},         {Removed, false},
    };
    enum Known { Read, Written, WrittenInAGroup };
    const QString path = Path("f.sor");
    for (const Known known : {Read, Written, WrittenInAGroup}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "known " << known << ", change " << c.What);
            RegisteredSlot slot(0), reader(1);
            Synthetic(slot, 1550);
            slot.Name(tmp.path(), "f.sor");
            const std::uint8_t group[8] = {1};
            if (known == WrittenInAGroup) {
                ASSERT_EQ(tracefile::DataFileWriteM(tracefile::kKindSor, 1, group), 0);
            } else {
                ASSERT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor), 0);
            }
            reader.Name(tmp.path(), "f.sor");
            if (known == Read) {
                ASSERT_EQ(tracefile::DataFileRead(reader.Rec()), 0);
            }
            const model::TraceRecord& rec = known == Read ? reader.Rec() : slot.Rec();

            std::vector<std::uint8_t> bytes = tftest::ReadBytes(path);
            struct stat before {};
            ASSERT_EQ(::stat(path.toUtf8().constData(), &before), 0);
            timespec times[2] = {before.st_mtim, before.st_mtim};
            ++times[1].tv_sec;
            // The bytes written beside the file and put in its place: a new inode.
            const auto putInPlace = [&] {
                tftest::WriteBytes(path + ".new", bytes);
                ASSERT_EQ(::utimensat(AT_FDCWD, (path + ".new").toUtf8().constData(), times, 0), 0);
                ASSERT_EQ(::rename((path + ".new").toUtf8().constData(), path.toUtf8().constData()), 0);
                struct stat after {};
                ASSERT_EQ(::stat(path.toUtf8().constData(), &after), 0);
                ASSERT_NE(after.st_ino, before.st_ino);
            };
            switch (c.What) {
            case None: break;
            case IdenticalCopy: putInPlace(); break;
            case Touched: ASSERT_EQ(::utimensat(AT_FDCWD, path.toUtf8().constData(), times, 0), 0); break;
            case SameSizeAndTime:
                bytes[bytes.size() / 2] ^= 1;
                times[1] = before.st_mtim;
                putInPlace();
                break;
            case Longer:
                bytes.push_back(0);
                putInPlace();
                break;
            case Removed: ASSERT_TRUE(QFile::remove(path)); break;
            }
            EXPECT_EQ(model::FileChangedOnDisk(rec), c.Changed);
            EXPECT_EQ(model::FileChangedOnDisk(rec), c.Changed);
        }
    }
}

// A link another user planted in a sticky world-writable folder is not
// followed; a link of one's own that names nothing becomes a plain file.
TEST_F(Files, SavesFollowOnlyLinksTheKernelWould) {
    RegisteredSlot slot(0);
    Synthetic(slot, 1550);
    ASSERT_EQ(::symlink("gone.sor", Path("dangling.sor").toUtf8().constData()), 0);
    slot.Name(tmp.path(), "dangling.sor");
    ASSERT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor), 0);
    EXPECT_FALSE(QFileInfo(Path("dangling.sor")).isSymLink());
    EXPECT_FALSE(QFile::exists(Path("gone.sor")));

    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
    tftest::WriteBytes(Path("victim.sor"), {1, 2, 3});
    QDir(tmp.path()).mkdir("shared");
    const QByteArray link = Path("shared/planted.sor").toUtf8();
    ASSERT_EQ(::symlink(Path("victim.sor").toUtf8().constData(), link.constData()), 0);
    ASSERT_EQ(::lchown(link.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(Path("shared").toUtf8().constData(), 01777), 0);
    slot.Name(Path("shared"), "planted.sor");
    EXPECT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor), tracefile::kErrInvalidPath);
    EXPECT_EQ(tftest::ReadBytes(Path("victim.sor")), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(Files, HeaderOnlyReads) {
    RegisteredSlot slot(0);
    Synthetic(slot, 1310);
    slot.Rec().PulseWidth = 275;
    slot.Name(tmp.path(), "p.dat");
    ASSERT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindDat), 0);
    slot.Name(tmp.path(), "p.sor");
    ASSERT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSorState), 0);
    tftest::WriteBytes(Path("junk.sor"), std::vector<std::uint8_t>(64, 1));

    for (const char* name : {"p.dat", "p.sor"}) {
        SCOPED_TRACE(name);
        model::TraceRecord r{};  // not registered: header reads need no rows
        const QByteArray path = Path(name).toUtf8();
        ASSERT_EQ(tracefile::c_preview(path.constData(), r), 0);
        EXPECT_EQ(r.FileKind, name[2] == 'd' ? 4 : 13);
        EXPECT_EQ(r.HasWaveData, 1);
        EXPECT_EQ(r.PointCount, slot.Rec().PointCount);
        EXPECT_EQ(r.Wavelength, 1310);
        EXPECT_EQ(r.PulseWidth, 275);
        EXPECT_EQ(model::ByteToStr(r.Title), QStringLiteral("Title 1310"));
        std::memset(r.Title + 36, 0, 4);
        std::memset(r.FiberID + 60, 0x7f, 4);
        EXPECT_EQ(tracefile::c_prereport(path.constData(), r), 0);
        EXPECT_EQ(StoredPair(r.Title, 40), std::make_pair(6, 4));
        EXPECT_EQ(StoredPair(r.FiberID, 64), std::make_pair(0, 0));
    }
    model::TraceRecord r{};
    r.FileKind = 5;
    r.HasWaveData = 1;
    r.PointCount = 10;
    EXPECT_EQ(tracefile::c_preview(Path("junk.sor").toUtf8().constData(), r), tracefile::kErrNotReadable);
    EXPECT_EQ(r.FileKind, 0);  // nothing left over that a caller could accept
    EXPECT_EQ(r.PointCount, 0);
    EXPECT_EQ(tracefile::c_preview(Path("none.sor").toUtf8().constData(), r), tracefile::kErrNotReadable);
    EXPECT_EQ(tracefile::c_prereport(Path("none.sor").toUtf8().constData(), r), tracefile::kErrNoFile);
    EXPECT_EQ(tracefile::c_prereport(Path("junk.sor").toUtf8().constData(), r), tracefile::kErrNotReadable);
}

// Inputs that once upset a reader (found by the fuzz target) and the small
// sample files kept with the tests: each is read or refused, never crashes.
TEST_F(Files, KeptInputsReadOrAreRefused) {
    RegisteredSlot slot(0);
    const QDir data(QStringLiteral(QL_TEST_DATA_DIR));
    int seen = 0;
    for (const QString& sub : {QStringLiteral("."), QStringLiteral("regress")}) {
        const QDir d(data.filePath(sub));
        for (const QString& name : d.entryList(QDir::Files)) {
            if (name.endsWith(QLatin1String(".md"))) continue;
            QFile::copy(d.filePath(name), Path(QString("in%1").arg(seen)));
            slot.Name(tmp.path(), QString("in%1").arg(seen++));
            const int r = tracefile::DataFileRead(slot.Rec());
            EXPECT_TRUE(r == 0 || r == tracefile::kErrNotReadable) << name.toStdString() << " gave " << r;
            if (sub == QLatin1String(".")) {
                EXPECT_EQ(r, 0) << name.toStdString();
            }
        }
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
