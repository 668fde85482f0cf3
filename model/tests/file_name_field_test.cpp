// The whole file name held beside the record's 47-byte name field.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "model/zero_pages.h"

namespace {

using model::FileNameOf;
using model::SetFileName;

const QString kLong =
    QStringLiteral("千代田区神田錦町三丁目幹線ケーブル第十二区間心線番号004.sor");  // 33 characters, 85 bytes
// Cut to the same 45 bytes as kLong.
const QString kLong005 = QStringLiteral("千代田区神田錦町三丁目幹線ケーブル第十二区間心線番号005.sor");

TEST(FileNameField, CharactersNotBytesDecideWhetherANameFits) {
    EXPECT_TRUE(model::FileNameFits(QString(47, QLatin1Char('n'))));
    EXPECT_FALSE(model::FileNameFits(QString(48, QLatin1Char('n'))));
    EXPECT_TRUE(model::FileNameFits(QString(47, QChar(0x5E79))));  // 141 bytes
    EXPECT_FALSE(model::FileNameFits(QString(48, QChar(0x5E79))));
    // A character outside the basic plane counts once.
    QString wide;
    for (int i = 0; i < 47; ++i) wide += QString::fromUcs4(U"\U0002000B", 1);
    EXPECT_TRUE(model::FileNameFits(wide));
}

TEST(FileNameField, TheFieldHoldsWhatFitsAndTheRecordItsWholeName) {
    model::TraceSlot a;
    model::TraceSlot b;
    SetFileName(a.Rec, kLong);
    EXPECT_EQ(FileNameOf(a.Rec), kLong);
    const QString field = model::ByteToStr(a.Rec.FileName);
    EXPECT_EQ(field.toUtf8().size(), 45);  // 15 characters of 3 bytes: the 16th would end past byte 47
    EXPECT_TRUE(kLong.startsWith(field));
    EXPECT_EQ(a.Rec.FileName[47], 0);
    model::StrToByte(QStringLiteral("/data/"), a.Rec.FileDir);
    EXPECT_EQ(model::FilePathOf(a.Rec), QStringLiteral("/data/") + kLong);

    // A copy of the record takes the whole name; a copy of a short-named
    // record drops it.
    model::CopyWaveInfo(b.Rec, a.Rec);
    EXPECT_EQ(FileNameOf(b.Rec), kLong);
    model::TraceSlot c;
    SetFileName(c.Rec, QStringLiteral("a.sor"));
    model::CopyWaveInfo(b.Rec, c.Rec);
    EXPECT_EQ(FileNameOf(b.Rec), QStringLiteral("a.sor"));

    // A field written by other means is its own name again.
    model::StrToByte(QStringLiteral("b.sor"), a.Rec.FileName);
    EXPECT_EQ(FileNameOf(a.Rec), QStringLiteral("b.sor"));
    SetFileName(a.Rec, kLong);
    a.Empty();
    EXPECT_EQ(FileNameOf(a.Rec), QString());
}

TEST(FileNameField, ANameOfFortySevenBytesStaysInTheField) {
    model::TraceSlot a;
    const QString name = QString(43, QLatin1Char('n')) + QStringLiteral(".sor");
    SetFileName(a.Rec, name);
    EXPECT_EQ(model::ByteToStr(a.Rec.FileName), name);
    EXPECT_EQ(FileNameOf(a.Rec), name);
}

// Every way a record is copied, swapped or put back takes the whole name
// of its source: the destination held another trace's name with the same
// cut, so a copy of the bytes alone would answer with that name, and a
// short name must not leave the cut.
TEST(FileNameField, EveryCopySwapAndRestoreOfARecordCarriesItsWholeName) {
    using model::TraceRecord;
    using model::TraceSlot;
    using Copy = std::function<const TraceRecord&(TraceRecord & dest, const TraceRecord& src)>;
    std::vector<std::unique_ptr<TraceRecord>> made;
    std::vector<std::unique_ptr<TraceSlot>> slotCopies;
    std::vector<std::unique_ptr<model::ZeroPageArray<TraceRecord>>> arrays;
    const struct {
        const char* how;
        Copy copy;
    } ways[] = {
        {"assignment", [](TraceRecord& d, const TraceRecord& s) -> const TraceRecord& { return d = s; }},
        {"copy",
         [&](TraceRecord&, const TraceRecord& s) -> const TraceRecord& {
             return *made.emplace_back(std::make_unique<TraceRecord>(s));
         }},
        {"CopyWaveInfo",
         [](TraceRecord& d, const TraceRecord& s) -> const TraceRecord& {
             model::CopyWaveInfo(d, s);
             return d;
         }},
        {"swap",
         [&](TraceRecord& d, const TraceRecord& s) -> const TraceRecord& {
             TraceRecord& other = *made.emplace_back(std::make_unique<TraceRecord>(s));
             std::swap(d, other);
             return d;
         }},
        {"slot copy",
         [&](TraceRecord&, const TraceRecord& s) -> const TraceRecord& {
             TraceSlot& from = *slotCopies.emplace_back(std::make_unique<TraceSlot>());
             from.Rec = s;
             TraceSlot& to = *slotCopies.emplace_back(std::make_unique<TraceSlot>());
             to = from;
             return to.Rec;
         }},
        {"array copy and growth",
         [&](TraceRecord&, const TraceRecord& s) -> const TraceRecord& {
             auto& a = *arrays.emplace_back(std::make_unique<model::ZeroPageArray<TraceRecord>>(2));
             a[1] = s;
             auto& b = *arrays.emplace_back(std::make_unique<model::ZeroPageArray<TraceRecord>>(a));
             b.resize(40);
             return b[1];
         }},
    };
    for (const auto& way : ways) {
        for (const QString& name : {kLong005, QStringLiteral("other.sor")}) {
            SCOPED_TRACE(std::string(way.how) + " " + name.toStdString());
            auto dest = std::make_unique<TraceSlot>();
            auto src = std::make_unique<TraceSlot>();
            SetFileName(dest->Rec, kLong);
            SetFileName(src->Rec, name);
            src->Rec.Wavelength = 1550;
            // Kept, overwritten by the other trace, put back: as a picture
            // of another slot does.
            auto keeper = std::make_unique<TraceSlot>();
            const TraceRecord& kept = way.copy(keeper->Rec, dest->Rec);
            EXPECT_EQ(FileNameOf(kept), kLong);
            const TraceRecord& copied = way.copy(dest->Rec, src->Rec);
            EXPECT_EQ(copied.Wavelength, 1550);
            EXPECT_EQ(FileNameOf(copied), name);
            EXPECT_EQ(FileNameOf(src->Rec), name);
            const TraceRecord& back = way.copy(dest->Rec, kept);
            EXPECT_EQ(FileNameOf(back), kLong);
            EXPECT_EQ(FileNameOf(src->Rec), name);
        }
    }
    // A record that goes leaves no whole name to the next one made in its
    // place, whose field is written by other means.
    alignas(TraceRecord) static unsigned char place[sizeof(TraceRecord)];
    auto* gone = new (place) TraceRecord{};
    SetFileName(*gone, kLong);
    gone->~TraceRecord();
    auto* next = new (place) TraceRecord{};
    model::StrToByte(kLong005, next->FileName, static_cast<int>(sizeof next->FileName) - 1);
    EXPECT_EQ(FileNameOf(*next), model::ByteToStr(next->FileName));
    next->~TraceRecord();
}

}  // namespace
