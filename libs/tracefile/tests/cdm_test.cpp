// Dispersion set files and the four-member ".dat" group.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <memory>

#include "model/text_fields.h"
#include "libs/tracefile/checksums.h"
#include "libs/tracefile/tracefile.h"
#include "test_support.h"
#include "testsupport/synthetic_trace.h"

namespace {

using tftest::RegisteredSlot;

// Different for each slot, so that members read back in the wrong order are noticed.
constexpr int kWavelengths[4] = {1310, 1383, 1490, 1550};
// Byte offsets in a set file: header, settings, then member 0's size word.
constexpr std::size_t kSettingsAt = 16;
// The 16 header bytes, the settings, then a 4-byte size word; the member's record starts right
// behind it.
constexpr std::size_t kMember0At = 16 + sizeof(model::CDData) + 4;

// Puts four synthetic traces into slots 0 to 3, all named "set.cdm" in a temporary directory,
// together with a settings block. The tests write the set from these slots and then read it back
// over them, so a test that compares must copy what it expects first.
class Cdm : public ::testing::Test {
protected:
    Cdm() {
        for (int i = 0; i < 4; ++i) {
            members[i] = std::make_unique<RegisteredSlot>(i);
            testsupport::SynthSpec spec;
            spec.wavelength = kWavelengths[i];
            spec.events = {{2.0, 0.2, 0.0}, {5.0, 0.5, -40.0}};
            testsupport::BuildSyntheticTrace(spec, *members[i]->Slot);
            // One marked level per member, 1000 to 1003, shows which row a slot holds.
            members[i]->Rows32()[7] = 1000 + i;
            // Member 2 alone is switched off, to show that a set keeps this flag for each member.
            members[i]->Rec().DispOn = i == 2 ? 0 : 1;
            members[i]->Name(tmp.path(), "set.cdm");
        }
        model::TraceRecord& first = members[0]->Rec();
        first.CDMarker = 1490.5;
        first.CDCurSlot = 2;
        first.HScale = 12345;  // view bytes
        first.ViewStart = 678;
        settings.AproxFormula = 1;
        settings.RefWave = 3;
        // A running pattern that wraps at 256 (index 40 gives 280, stored as 24), so lost or
        // shifted bytes show up in the comparison.
        for (std::size_t i = 0; i < sizeof settings.Rest; ++i) settings.Rest[i] = static_cast<std::uint8_t>(i * 7);
    }
    QString Path(const QString& name) const { return tmp.path() + "/" + name; }
    // Writes the bytes with a fresh checksum.
    void WriteSealed(const QString& name, std::vector<std::uint8_t> bytes) {
        // The last four bytes of the file hold the CRC of everything before them. Sealing again
        // lets altered values get past the checksum and reach the checks on the values themselves.
        // The bytes are passed by value, so the caller's buffer keeps its old checksum.
        const std::uint32_t crc = tracefile::detail::Crc32(bytes.data(), bytes.size() - 4);
        std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
        tftest::WriteBytes(Path(name), bytes);
    }

    // Declared before the slots and therefore destroyed after them.
    QTemporaryDir tmp;
    std::unique_ptr<RegisteredSlot> members[4];
    model::CDData settings;
};

TEST_F(Cdm, WriteThenReadRestoresTheWholeSet) {
    ASSERT_EQ(tracefile::DataFileWriteCDM(4, settings), 0);
    EXPECT_EQ(members[0]->Rec().CDAproxFormula, 1);
    EXPECT_EQ(members[0]->Rec().CDRefWave, 3);
    std::vector<model::TraceRecord> written;
    // Copied after the write, because the write itself puts the formula and the reference
    // wavelength into the first record.
    for (auto& s : members) written.push_back(s->Rec());
    const std::vector<std::uint16_t> rows3(members[3]->Rows16(), members[3]->Rows16() + model::kPointRowLength);

    // Read through slot 5's name into slots 0..3 holding other traces.
    RegisteredSlot named(5);
    // Slot 5 only supplies the file name; the traces go to slots 0 to 3.
    named.Name(tmp.path(), "set.cdm");
    for (auto& s : members) {
        // The slots are spoiled first, so that a read that changes nothing cannot pass.
        s->Rec().Wavelength = 0;
        s->Name(tmp.path(), "other.dat");
        std::fill(s->Rows16(), s->Rows16() + 100, std::uint16_t{1});
    }
    model::CDData read{};
    ASSERT_EQ(tracefile::DataFileReadCDM(read, 5), 0);
    EXPECT_EQ(std::memcmp(&read, &settings, sizeof read), 0);
    for (int i = 0; i < 4; ++i) {
        model::TraceRecord expect = written[i];
        // The file kind is the one field expected to differ from the record as written.
        expect.FileKind = tracefile::kKindDispersionSet;
        EXPECT_TRUE(tftest::SameRecordBytes(members[i]->Rec(), expect)) << i;
    }
    EXPECT_EQ(members[2]->Rec().DispOn, 0);  // a set keeps each member's validity
    EXPECT_EQ(std::memcmp(members[3]->Rows16(), rows3.data(), rows3.size() * 2), 0);
    EXPECT_EQ(members[1]->Rows32()[7], 1001);

    // A plain read, a preview and the trace count see one trace of the set's kind.
    const QByteArray path = Path("set.cdm").toUtf8();
    EXPECT_EQ(tracefile::DataFileTraceCount(path.constData()), 1);
    // A plain read through slot 5 gives the set's first member, hence 1310 below.
    ASSERT_EQ(tracefile::DataFileRead(named.Rec()), 0);
    EXPECT_EQ(named.Rec().FileKind, tracefile::kKindDispersionSet);
    EXPECT_EQ(named.Rec().Wavelength, 1310);
    model::TraceRecord preview{};
    ASSERT_EQ(tracefile::c_preview(path.constData(), preview), 0);
    EXPECT_EQ(preview.FileKind, tracefile::kKindDispersionSet);

    // A set needs its four members; a count of three is refused.
    EXPECT_EQ(tracefile::DataFileWriteCDM(3, settings), tracefile::kErrNoSaveData);
}

TEST_F(Cdm, DamagedOrForeignFilesAreRefusedAndLeaveTheSlots) {
    ASSERT_EQ(tracefile::DataFileWriteCDM(4, settings), 0);
    const auto good = tftest::ReadBytes(Path("set.cdm"));
    auto flipped = good;
    // One bit inside member 0's record, with the old checksum left in place.
    flipped[kMember0At + 100] ^= 0x01;
    auto truncated = good;
    truncated.resize(good.size() - 3);
    tftest::WriteBytes(Path("flipped.cdm"), flipped);
    tftest::WriteBytes(Path("short.cdm"), truncated);
    // Member 1 still has the name "set.cdm", so this replaces the set by a plain file. The good
    // bytes had to be read before it.
    ASSERT_EQ(tracefile::DataFileWrite(members[1]->Rec(), tracefile::kKindDat), 0);  // set.cdm as a plain ".dat"
    tftest::WriteBytes(Path("good.cdm"), good);

    // Taken after the writes, so that any later difference comes from a refused read.
    const model::TraceRecord before = members[0]->Rec();
    RegisteredSlot named(5);
    model::CDData read{};
    for (const char* name : {"flipped.cdm", "short.cdm", "set.cdm", "missing.cdm"}) {
        named.Name(tmp.path(), name);
        EXPECT_LT(tracefile::DataFileReadCDM(read, 5), 0) << name;
        EXPECT_TRUE(tftest::SameRecordBytes(members[0]->Rec(), before)) << name;
    }
    named.Name(tmp.path(), "flipped.cdm");
    EXPECT_EQ(tracefile::DataFileReadCDM(read, 5), tracefile::kErrNotReadable);
    // Slot number 8 is refused with the file system error, unlike damaged contents.
    EXPECT_EQ(tracefile::DataFileReadCDM(read, 8), tracefile::kErrFileSystem);
}

TEST_F(Cdm, StoredValuesTheProgramIndexesWithAreCorrected) {
    ASSERT_EQ(tracefile::DataFileWriteCDM(4, settings), 0);
    auto bytes = tftest::ReadBytes(Path("set.cdm"));
    const std::int16_t formula = 7, ref = -1, dispOn = 5;
    // The formula and the reference are the first two 16-bit values of the settings.
    std::memcpy(bytes.data() + kSettingsAt, &formula, 2);
    std::memcpy(bytes.data() + kSettingsAt + 2, &ref, 2);
    bytes[kMember0At + offsetof(model::TraceRecord, CDAproxFormula)] = 3;
    bytes[kMember0At + offsetof(model::TraceRecord, CDRefWave)] = 9;
    bytes[kMember0At + offsetof(model::TraceRecord, CDCurSlot)] = 200;
    const double nan = std::nan("");
    std::memcpy(bytes.data() + kMember0At + offsetof(model::TraceRecord, CDMarker), &nan, 8);
    // Any value other than 0 counts as on: the 5 is expected back as 1, while the 0 of member 2
    // stays 0.
    std::memcpy(bytes.data() + kMember0At + offsetof(model::TraceRecord, DispOn), &dispOn, 2);
    WriteSealed("bad.cdm", bytes);
    // A cursor outside the band.
    const double far = 1800.0;
    // Only the cursor changes here. The other bad values are still in the buffer, so both files
    // share the expectations below.
    std::memcpy(bytes.data() + kMember0At + offsetof(model::TraceRecord, CDMarker), &far, 8);
    WriteSealed("far.cdm", bytes);

    RegisteredSlot named(5);
    for (const char* name : {"bad.cdm", "far.cdm"}) {
        SCOPED_TRACE(name);
        named.Name(tmp.path(), name);
        model::CDData read{};
        ASSERT_EQ(tracefile::DataFileReadCDM(read, 5), 0);
        EXPECT_EQ(read.AproxFormula, 0);
        EXPECT_EQ(read.RefWave, 0);
        const model::TraceRecord& first = members[0]->Rec();
        EXPECT_EQ(first.CDAproxFormula, 0);
        EXPECT_EQ(first.CDRefWave, 0);
        EXPECT_EQ(first.CDCurSlot, 0);
        const double marker = first.CDMarker;  // a copy: the packed field is not aligned for a reference
        // NaN and 1800 both end at 1550.
        EXPECT_EQ(marker, 1550.0);
        EXPECT_EQ(first.DispOn, 1);
        EXPECT_EQ(members[2]->Rec().DispOn, 0);
    }
}

TEST_F(Cdm, FourMembersOfOneDatFileKeepTheirKind) {
    for (auto& s : members) s->Name(tmp.path(), "four.dat");
    const std::uint8_t four[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    const std::uint8_t three[8] = {1, 1, 1, 0, 0, 0, 0, 0};
    // The flags choose the slots to write. Three members are refused before the full group of four
    // is written.
    EXPECT_EQ(tracefile::DataFileWriteM(tracefile::kKindDispersionMember, 1, three), tracefile::kErrNoSaveData);
    ASSERT_EQ(tracefile::DataFileWriteM(tracefile::kKindDispersionMember, 1, four), 0);
    EXPECT_EQ(tracefile::DataFileTraceCount(Path("four.dat").toUtf8().constData()), 4);
    RegisteredSlot r4(4), r5(5), r6(6), r7(7);
    RegisteredSlot* readers[] = {&r4, &r5, &r6, &r7};
    // Slots 4 to 7 read the same file in turn, and reader i must get member i.
    for (int i = 0; i < 4; ++i) {
        readers[i]->Name(tmp.path(), "four.dat");
        ASSERT_EQ(tracefile::DataFileRead(readers[i]->Rec()), 0);
        EXPECT_EQ(readers[i]->Rec().FileKind, tracefile::kKindDispersionMember);
        EXPECT_EQ(readers[i]->Rec().Wavelength, kWavelengths[i]);
    }
}

}  // namespace
