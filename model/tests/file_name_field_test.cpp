// The whole file name held beside the record's 47-byte name field.
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"

namespace {

using model::FileNameOf;
using model::SetFileName;

const QString kLong =
    QStringLiteral("千代田区神田錦町三丁目幹線ケーブル第十二区間心線番号004.sor");  // 33 characters, 85 bytes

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

}  // namespace
