// The landmark editor's rules: which entry an event's landmark is, the boxes
// filled from it, the coordinate and value checks with their messages and
// focus, the key and sheath filters, and a store that writes all or nothing.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

#include "dialogs/core/landmark_info_rules.h"
#include "dialogs/core/landmark_rules.h"
#include "model/text_fields.h"
#include "model/trace_record.h"

namespace {

using namespace dialogs;

// Fixture holding one trace record that each test loads into a setup with LoadLandmark and writes
// back with StoreLandmark. LoadLandmark picks the table index from the current event's LandmarkNo,
// and StoreLandmark checks the boxes before it touches the record. A setup therefore has to be
// taken before the store it is passed to, and it stays usable after a refused store.
class LandmarkRules : public ::testing::Test {
protected:
    void SetUp() override {
        // CurEvent counts from 1 while the arrays count from 0, so event 2 is Events[1], with
        // position 2000. No event has a landmark yet, since LandmarkNo is zero in the
        // value-initialised record.
        rec.EventCount = 4;
        for (int i = 0; i < 4; ++i) rec.Events[i].Position[0] = 1000 * (i + 1);
        rec.CurEvent = 2;
    }
    // Five landmarks, each with its own bytes, the third on event 2.
    void FiveLandmarks() {
        rec.LandmarkCount = 5;
        for (int i = 0; i < 5; ++i) {
            model::LandmarkEntry& lm = rec.Landmarks[i];
            // The fill differs per entry (0x30 for the first, 0x32 for the third), so a byte that
            // a store should leave alone can be recognised later. It must come before LandmarkNo
            // is set, or it would overwrite the number.
            std::memset(&lm, 0x30 + i, sizeof lm);
            lm.LandmarkNo = static_cast<std::int16_t>(i + 1);
        }
        rec.Events[1].LandmarkNo = 3;
    }
    static LandmarkInput Valid() {
        LandmarkInput in;
        // Boxes 0 to 2 are the longitude's degrees, minutes and seconds, 3 to 5 the latitude's, 6
        // the correction factor, 7 and 8 the sheath marks, 9 the MFD and 10 the comment. One value
        // uses a decimal comma and the comment ends in a blank, so every test that stores this
        // input covers both.
        in.CodeIndex = 7;  // MH
        in.UnitIndex = 1;  // ft
        in.Param = {QStringLiteral("123"), QStringLiteral("45"),  QStringLiteral("6,78"),  QStringLiteral("35"),
                    QStringLiteral("0"),   QStringLiteral("1.5"), QStringLiteral("99.99"), QStringLiteral("100"),
                    QStringLiteral("250"), QStringLiteral("9.5"), QStringLiteral("spare ")};
        return in;
    }
    // A raw copy of the whole record, so comparing two of them catches a change in any field,
    // reserved bytes included.
    QByteArray Bytes() const { return QByteArray(reinterpret_cast<const char*>(&rec), sizeof rec); }

    model::TraceRecord rec{};
};

TEST_F(LandmarkRules, NewLandmarkIsAppendedWithTheNextNumber) {
    FiveLandmarks();
    rec.Events[1].LandmarkNo = 0;
    LandmarkSetup s = LoadLandmark(rec);
    // Number 0 means the event has no landmark, so the index is the current count, 5, which is the
    // first free entry.
    EXPECT_EQ(s.LMIndex, 5);
    EXPECT_EQ(s.LMEventNo, 2);
    // A number beyond the count also means a new landmark.
    rec.Events[1].LandmarkNo = 9;
    EXPECT_EQ(LoadLandmark(rec).LMIndex, 5);

    // The setup still carries index 5 from the first load; the stray number 9 in the event plays
    // no part in the store and is replaced by 6 below.
    ASSERT_EQ(StoreLandmark(rec, s, Valid()).Message, 0);
    EXPECT_EQ(rec.LandmarkCount, 6);
    const model::LandmarkEntry& lm = rec.Landmarks[5];
    EXPECT_EQ(lm.LandmarkNo, 6);
    EXPECT_EQ(QByteArray(lm.Code, 2), QByteArray("MH"));
    // The landmark takes the position of its event, 2000 for event 2, not anything typed in a box.
    EXPECT_EQ(lm.Position, 2000);
    EXPECT_EQ(lm.EventNo, 2);
    // Coordinates are packed as degrees times 1000000 plus minutes times 10000 plus hundredths of
    // a second: 123, 45 and 6.78 give 123000000 + 450000 + 678.
    EXPECT_EQ(lm.Longitude, 123450678);  // 6,78 read as 6.78
    EXPECT_EQ(lm.Latitude, 35000150);
    EXPECT_EQ(lm.CorrFactor, 9999);
    EXPECT_EQ(lm.SheathIn, 100);
    EXPECT_EQ(lm.SheathOut, 250);
    EXPECT_EQ(QByteArray(lm.SheathUnit, 2), QByteArray("ft"));
    EXPECT_EQ(lm.MFD, 95);
    EXPECT_EQ(QByteArray(lm.Comment, 7), QByteArray("spare \0", 7));  // trailing blank kept
    // The event gets the new number, position and code as well, so the two tables agree after a
    // store.
    EXPECT_EQ(rec.Events[1].LandmarkNo, 6);
    EXPECT_EQ(rec.Events[1].LandmarkPos, 2000);
    EXPECT_EQ(QByteArray(rec.Events[1].LandmarkCode, 2), QByteArray("MH"));
}

TEST_F(LandmarkRules, EventsLandmarkIsEditedInPlaceKeepingUntouchedBytes) {
    FiveLandmarks();
    const LandmarkSetup s = LoadLandmark(rec);
    EXPECT_EQ(s.LMIndex, 2);
    // A copy, not a reference, because the store edits this same entry in place.
    const model::LandmarkEntry before = rec.Landmarks[2];
    ASSERT_EQ(StoreLandmark(rec, s, Valid()).Message, 0);
    EXPECT_EQ(rec.LandmarkCount, 5);
    const model::LandmarkEntry& lm = rec.Landmarks[2];
    EXPECT_EQ(lm.LandmarkNo, 3);
    // These bytes still hold the 0x32 fill of the third entry; a store that cleared or rebuilt the
    // entry would lose them.
    EXPECT_EQ(std::memcmp(lm.Reserved4, before.Reserved4, 4), 0);
    EXPECT_EQ(std::memcmp(lm.Reserved14, before.Reserved14, 2), 0);
    // The unit text fills the first two characters only, and the other two keep what they held.
    EXPECT_EQ(std::memcmp(lm.SheathUnit + 2, before.SheathUnit + 2, 2), 0);
    EXPECT_EQ(rec.Landmarks[3].LandmarkNo, 4);
}

TEST_F(LandmarkRules, BoxesShowTheStoredValuesAndUnknownCodesFallBack) {
    model::LandmarkEntry& lm = rec.Landmarks[0];
    rec.LandmarkCount = 1;
    rec.Events[1].LandmarkNo = 1;
    std::memcpy(lm.Code, "WD", 2);
    std::memcpy(lm.SheathUnit, "ft", 2);
    // The largest coordinate, 359 degrees 59 minutes 59.99 seconds; the latitude of 5 below is the
    // other extreme, 0.05 seconds, which needs its leading zero after the point.
    lm.Longitude = 359595999;
    lm.Latitude = 5;
    lm.CorrFactor = 1234;
    lm.SheathIn = 2147483647;
    lm.MFD = 95;
    model::StrToByte(QStringLiteral("at the bridge"), lm.Comment);
    LandmarkSetup s = LoadLandmark(rec);
    EXPECT_EQ(s.CodeIndex, 19);
    EXPECT_EQ(s.UnitIndex, 1);
    const std::array<QString, kLandmarkBoxes> shown = {
        QStringLiteral("359"), QStringLiteral("59"),   QStringLiteral("59.99"),        QStringLiteral("0"),
        QStringLiteral("0"),   QStringLiteral("0.05"), QStringLiteral("12.34"),        QStringLiteral("2147483647"),
        QStringLiteral("0"),   QStringLiteral("9.5"),  QStringLiteral("at the bridge")};
    EXPECT_EQ(s.Param, shown);

    // A code or unit that is not in the lists selects entry 0 rather than leaving the index out of
    // range.
    std::memcpy(lm.Code, "ZZ", 2);
    std::memcpy(lm.SheathUnit, "yd", 2);
    s = LoadLandmark(rec);
    EXPECT_EQ(s.CodeIndex, 0);
    EXPECT_EQ(s.UnitIndex, 0);
}

// A west or south coordinate shows its sign on the degrees, as the landmark
// information window writes it, and OK after a comment change keeps it.
TEST_F(LandmarkRules, NegativeCoordinatesKeepTheirSignThroughTheBoxes) {
    model::LandmarkEntry& lm = rec.Landmarks[0];
    rec.LandmarkCount = 1;
    rec.Events[1].LandmarkNo = 1;
    lm.Longitude = -1234567;
    lm.Latitude = -300000;  // less than one degree south
    const LandmarkSetup s = LoadLandmark(rec);
    // The three boxes joined by colons have to match the text of the information window exactly,
    // so a change of format in one place shows up here.
    EXPECT_EQ(s.Param[0] + ":" + s.Param[1] + ":" + s.Param[2], LandmarkAngleText(lm.Longitude));
    EXPECT_EQ(s.Param[0] + ":" + s.Param[1] + ":" + s.Param[2], QStringLiteral("-1:23:45.67"));
    // The degrees are zero, so the sign survives only because the box holds the text "-0"; a
    // number formatted as plain 0 would turn the latitude north.
    EXPECT_EQ(s.Param[3] + ":" + s.Param[4] + ":" + s.Param[5], QStringLiteral("-0:30:0.00"));

    LandmarkInput in;
    // The boxes go back just as they were loaded, apart from the comment, which makes this a full
    // round trip from record to text and back.
    in.CodeIndex = s.CodeIndex;
    in.UnitIndex = s.UnitIndex;
    in.Param = s.Param;
    in.Param[10] = QStringLiteral("comment only");
    ASSERT_EQ(StoreLandmark(rec, s, in).Message, 0);
    // The reference points into the record, so this reads the value after the store.
    EXPECT_EQ(lm.Longitude, -1234567);
    EXPECT_EQ(lm.Latitude, -300000);

    // Degrees beyond 359 fail by their size on either side.
    in.Param[0] = QStringLiteral("-360");
    EXPECT_EQ(StoreLandmark(rec, s, in).Message, 4214);
}

TEST_F(LandmarkRules, FirstFailingGroupIsReportedAndNothingIsWritten) {
    FiveLandmarks();
    const LandmarkSetup s = LoadLandmark(rec);
    // Each group has two messages: one for a bad value, with the focus on its box, and the next
    // number for an empty box, with focus -1. A single blank counts as empty (box 5). Seconds of
    // 59.995 are refused although they are below 60, and numbers too long for 32 bits fail with
    // the group's ordinary range message.
    struct Case {
        int box;
        const char* text;
        int message, focus;
    } cases[] = {
        {2, "59.995", 4214, 2},     {1, "60", 4214, 1},          {0, "360", 4214, 0},        {0, "1234567890", 4214, 0},
        {0, "9999999999", 4214, 0}, {1, "x", 4214, 1},           {0, "", 4215, -1},          {5, " ", 4217, -1},
        {3, "360", 4216, 3},        {4, "99999999999", 4216, 4}, {6, "100", 4218, 6},        {6, "-1", 4218, 6},
        {6, "", 4219, -1},          {7, "-5", 4220, 7},          {8, "2147483648", 4220, 8}, {8, "", 4221, -1},
        {9, "99.95", 4222, 9},      {9, "", 4223, -1},
    };
    // One snapshot serves all rows, since a refused store must leave the record exactly as it was;
    // a partial write in one row would also make the later rows fail.
    const QByteArray before = Bytes();
    for (const Case& c : cases) {
        LandmarkInput in = Valid();
        in.Param[static_cast<std::size_t>(c.box)] = QString::fromLatin1(c.text);
        const LandmarkStoreResult r = StoreLandmark(rec, s, in);
        EXPECT_EQ(r.Message, c.message) << c.box << " " << c.text;
        EXPECT_EQ(r.Focus, c.focus) << c.box << " " << c.text;
        EXPECT_EQ(Bytes(), before) << c.box << " " << c.text;
    }
    // The limits themselves pass.
    LandmarkInput in = Valid();
    in.Param[0] = QStringLiteral("359");
    in.Param[1] = QStringLiteral("59");
    in.Param[2] = QStringLiteral("59.99");
    // The latitude accepts degrees up to 359, the same limit as the longitude.
    in.Param[3] = QStringLiteral("359");
    in.Param[8] = QStringLiteral("2147483647");
    in.Param[9] = QStringLiteral("99.9");
    ASSERT_EQ(StoreLandmark(rec, s, in).Message, 0);
    EXPECT_EQ(rec.Landmarks[2].Longitude, 359595999);
    EXPECT_EQ(rec.Landmarks[2].Latitude, 359000150);
    EXPECT_EQ(rec.Landmarks[2].SheathOut, 2147483647);
    EXPECT_EQ(rec.Landmarks[2].MFD, 999);
}

TEST_F(LandmarkRules, FullTableIsRefusedOnlyForANewLandmark) {
    // 99 entries fill the table. Event 2 has number 0 here and would need a hundredth entry, so it
    // is refused; once it points at landmark 99 it only edits index 98.
    rec.LandmarkCount = 99;
    for (int i = 0; i < 99; ++i) rec.Landmarks[i].LandmarkNo = static_cast<std::int16_t>(i + 1);
    EXPECT_TRUE(LandmarkTableFull(rec));
    rec.Events[1].LandmarkNo = 99;
    EXPECT_FALSE(LandmarkTableFull(rec));
    EXPECT_EQ(LoadLandmark(rec).LMIndex, 98);

    EXPECT_TRUE(HasCurrentEvent(rec));
    // The current event has to lie between 1 and EventCount, which is 4 here, so both 0 and 5 mean
    // there is none.
    rec.CurEvent = 0;
    EXPECT_FALSE(HasCurrentEvent(rec));
    rec.CurEvent = 5;
    EXPECT_FALSE(HasCurrentEvent(rec));
}

TEST(LandmarkFilters, KeysAndSheathTexts) {
    // The filter returns 0 to swallow a key. A decimal box takes a point or comma only while it
    // has none, whole-number boxes take neither, the comment takes any of the keys tried, and
    // backspace passes.
    struct Key {
        int box;
        const char* text;
        char key;
        bool passes;
    } keys[] = {
        {2, "6.7", '.', false}, {2, "6", '.', true}, {2, "6", ',', true}, {0, "1", '.', false},
        {0, "1", '5', true},    {7, "", '-', false}, {6, "", '+', false}, {9, "", 'a', false},
        {10, "", '+', true},    {10, "", 'a', true}, {1, "", '\b', true},
    };
    for (const Key& k : keys)
        EXPECT_EQ(LandmarkKeyFilter(k.box, QString::fromLatin1(k.text), k.key) != 0, k.passes)
            << k.box << " " << k.text << " " << k.key;

    // Keep and Message are separate results: "1-2" is dropped silently, while an overflow (8079)
    // and a text without digits (8080) are dropped with a message.
    struct Sheath {
        const char* text;
        bool keep;
        int message;
    } texts[] = {
        {"123", true, 0},  {"2147483647", true, 0}, {"2147483648", false, 8079},
        {"", false, 8080}, {"-", false, 8080},      {"1-2", false, 0},
    };
    for (const Sheath& t : texts) {
        const SheathCheck c = CheckSheathText(QString::fromLatin1(t.text));
        EXPECT_EQ(c.Keep, t.keep) << t.text;
        EXPECT_EQ(c.Message, t.message) << t.text;
    }
}

}  // namespace
