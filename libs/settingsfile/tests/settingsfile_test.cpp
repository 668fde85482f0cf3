/*
 * Checks the settings library against real files in a temporary folder. Blocks are prepared by the
 * helpers, written or read through the library, and mostly compared byte by byte, so a stray byte
 * anywhere in the block fails a test. Some tests write the file by hand to feed in input that the
 * library would not produce itself, such as zero bytes, lone carriage returns and numbers out of
 * range.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "model/text_fields.h"
#include "libs/settingsfile/settingsfile.h"
#include "platform/ini_file.h"

using model::SettingsBlock;

namespace {

// Taking the array by reference lets the compiler supply its size. The field is cleared first so
// that no byte of an earlier fill pattern remains behind a short text and upsets a memcmp.
template <std::size_t N>
void SetText(char (&field)[N], const QString& text) {
    std::memset(field, 0, N);
    model::StrToByte(text, field);
}

// Every byte of every stored field distinct from its neighbours, texts that a
// careless text form would damage, and the reserved stretches 0.
SettingsBlock DistinctBlock(const QString& path) {
    SettingsBlock b;
    auto* p = reinterpret_cast<unsigned char*>(&b);
    // Neighbouring bytes differ by 37 modulo 256 (11, 48, 85 and so on), and the pattern repeats
    // only after 256 bytes, so a wrong offset or width shows up in the comparison.
    for (std::size_t i = 0; i < sizeof b; ++i) p[i] = static_cast<unsigned char>(i * 37 + 11);
    // The reserved stretches are not stored and come back as 0, so they must be 0 here for the
    // whole blocks to match.
    std::memset(b.Reserved952, 0, sizeof b.Reserved952);
    std::memset(b.Reserved1000, 0, sizeof b.Reserved1000);
    std::memset(b.Reserved1016, 0, sizeof b.Reserved1016);
    std::memset(b.Reserved1122, 0, sizeof b.Reserved1122);
    SetText(b.IniPath, path);
    SetText(b.DataDrive, "/d");
    // Holds the separators of the file format and characters outside ASCII, and is long enough to
    // show a value being cut short.
    SetText(b.DataFolder, QString("/data/a=b;c/ü€/") + QString(200, 'x'));
    SetText(b.Notes[0], "  leading blanks");
    SetText(b.Notes[1], "\"quoted\"");
    SetText(b.Notes[2], QString(80, 'n'));  // fills the line, no 0 byte
    SetText(b.Notes[3], "; not a comment");
    SetText(b.Notes[4], "[NotASection]");
    SetText(b.CantCalcText[0], "----");
    SetText(b.CantCalcText[1], "'N/A'");
    SetText(b.FiberEndText[0], "End=of;fib");  // fills the field
    SetText(b.FiberEndText[1], "漢字");
    SetText(b.TLossName, "T=Loss;(dB)");
    SetText(b.Language, "JA");
    SetText(b.TitleIcon, "title123.cur");  // fills the field
    SetText(b.CondIcon, "cond.ico");
    return b;
}

// The fill value lets a test start from a block full of rubbish; whatever the read fails to
// overwrite then stays visible.
SettingsBlock BlockFor(const QString& path, unsigned char fill = 0) {
    SettingsBlock b;
    std::memset(&b, fill, sizeof b);
    SetText(b.IniPath, path);
    return b;
}

}  // namespace

TEST(SettingsFile, WriteThenReadReturnsEveryByte) {
    QTemporaryDir dir;
    // The folder cfg does not exist yet, so the write can succeed only if it is created on the
    // way.
    const QString path = dir.filePath("cfg/QL518300C.INI");
    const SettingsBlock written = DistinctBlock(path);
    ASSERT_EQ(settingsfile::InitFileWrite(written), 0);

    SettingsBlock read = BlockFor(path, 0x5A);
    ASSERT_EQ(settingsfile::InitFileRead(read), 0);
    EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);

    // Readable keys of their own.
    const platform::IniFile ini(path);
    EXPECT_EQ(ini.ReadInt("Settings", "AdjustWidth", 0), written.AdjustWidth);
    EXPECT_EQ(ini.ReadInt("Settings", "Limit100(7)", 0), written.Limit100[7]);
    EXPECT_EQ(ini.ReadString("Settings", "Notes(3)", "", 256), "; not a comment");
}

TEST(SettingsFile, MissingFileOrKeysGiveZeros) {
    QTemporaryDir dir;
    const QString path = dir.filePath("QL518300C.INI");
    // A missing file is no error: the read returns 0 and must replace the 0x5A in the whole block
    // except the path.
    SettingsBlock b = BlockFor(path, 0x5A);
    EXPECT_EQ(settingsfile::InitFileRead(b), 0);
    EXPECT_EQ(model::ByteToStr(b.IniPath), path);
    const SettingsBlock zeros = BlockFor(path);
    EXPECT_EQ(std::memcmp(&b, &zeros, sizeof b), 0);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Section and key are in lower case to show that case does not matter. 70000 exceeds the
    // 16-bit maximum of 32767 and 3000000000 the 32-bit maximum of 2147483647; both must give 0,
    // not a wrapped number such as 4464.
    f.write(
        "[settings]\n"
        "distunit=2\n"
        "LevelResolution=70000\n"
        "CursorMode=abc\n"
        "MainFormLeft=-5000000\n"
        "MainFormTop=3000000000\n"
        "TLossName=Total loss and more than twenty bytes\n");
    f.close();
    b = BlockFor(path, 0x5A);
    EXPECT_EQ(settingsfile::InitFileRead(b), 0);
    EXPECT_EQ(b.DistUnit, 2);
    EXPECT_EQ(b.LevelResolution, 0);
    EXPECT_EQ(b.CursorMode, 0);
    EXPECT_EQ(b.MainFormLeft, -5000000);
    EXPECT_EQ(b.MainFormTop, 0);
    // The twentieth byte is the blank after "more", which does not appear in the text read back.
    EXPECT_EQ(model::ByteToStr(b.TLossName), "Total loss and more");  // cut to 20 bytes
    EXPECT_EQ(b.WindowSize, 0);
    EXPECT_EQ(b.Notes[4][0], 0);
}

TEST(SettingsFile, ATextEndsAtAZeroByteAsItsFieldDoes) {
    // What follows the zero byte is not kept in the field, so the block
    // read, saved and read again is the same block.
    QTemporaryDir dir;
    const QString path = dir.filePath("QL518300C.INI");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the constructor would otherwise stop at the first zero byte. It
    // counts the two embedded zeros and the line feeds: 30 bytes up to the end of the Notes line
    // and 14 for the next.
    f.write(QByteArray("[Settings]\nNotes(0)=ab\0hidden\nTLossName=x\0y\n", 44));
    f.close();
    SettingsBlock first = BlockFor(path);
    ASSERT_EQ(settingsfile::InitFileRead(first), 0);
    SettingsBlock expected = BlockFor(path);
    SetText(expected.Notes[0], "ab");
    SetText(expected.TLossName, "x");
    EXPECT_EQ(std::memcmp(&first, &expected, sizeof first), 0);
    ASSERT_EQ(settingsfile::InitFileWrite(first), 0);
    SettingsBlock again = BlockFor(path);
    ASSERT_EQ(settingsfile::InitFileRead(again), 0);
    EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0);
}

TEST(SettingsFile, ALineBreakInATextIsSavedAsTheFileKeepsItAtTheFirstSave) {
    // A lone carriage return read into a field (before zero bytes, or inside
    // quotes) is saved as a blank; the blanks then ending the text are not
    // kept. Read, save, read, save gives the
    // same file.
    const struct {
        // Lines with zero bytes carry an explicit length. The first literal is split after \x91
        // because the following "e" would otherwise be taken as another hex digit; its two bytes
        // are not valid UTF-8 and come back as two replacement characters.
        QByteArray Line;
        QString Kept;
    } cases[] = {
        {QByteArray("TLossName=loss\xf1\x91"
                    "ettings]\r\0\0",
                    27),
         QString("loss\uFFFD\uFFFD"
                 "ettings]")},
        {QByteArray("TLossName=ab \r\0", 15), "ab"},
        {QByteArray("TLossName=a\t\r\0", 14), "a\t"},
        {"TLossName=\" a\r\"", " a"},
        {"TLossName=a\rb\r", "a b"},
        {"TLossName=abc\r\r", "abc"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("QL518300C.INI");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        // The cases share one path, so the file left by the case before is emptied here.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Settings]\n" + c.Line + "\n");
        f.close();
        SettingsBlock first = BlockFor(path);
        ASSERT_EQ(settingsfile::InitFileRead(first), 0);
        ASSERT_EQ(settingsfile::InitFileWrite(first), 0);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Taken after the first save as the reference: a second read and save must reproduce these
        // bytes exactly.
        const QByteArray saved = f.readAll();
        f.close();
        SettingsBlock again = BlockFor(path);
        ASSERT_EQ(settingsfile::InitFileRead(again), 0);
        EXPECT_EQ(model::ByteToStr(again.TLossName), c.Kept);
        ASSERT_EQ(settingsfile::InitFileWrite(again), 0);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), saved);
        f.close();
        SettingsBlock third = BlockFor(path);
        ASSERT_EQ(settingsfile::InitFileRead(third), 0);
        // The comparison starts from the second read, since the first block may still hold the
        // carriage return that saving turns into a blank.
        EXPECT_EQ(std::memcmp(&again, &third, sizeof again), 0);
    }
}

TEST(SettingsFile, EmptyPathIsRefused) {
    SettingsBlock b = BlockFor("");
    EXPECT_EQ(settingsfile::InitFileRead(b), -1);
    EXPECT_EQ(settingsfile::InitFileWrite(b), -1);
}
