/*
 * Runs IniFile against real files in a temporary folder and compares both the values it returns
 * and the exact bytes it leaves on disk. The helpers read and write those bytes without going
 * through IniFile, so line breaks, letter case and comments are checked as stored. Several tests
 * write through one object and read through a second one opened afterwards on the same path, which
 * shows that the value went through the file. The later tests cover what a write does with links
 * and file modes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <QTemporaryDir>

#include "platform/ini_file.h"

using platform::IniFile;

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so the contents from an earlier step or loop round are replaced whole. The
// data is flushed when f closes at the end of the function.
void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder, which
// QTemporaryDir removes afterwards.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Nothing here creates "sub", so a write to this path also has to make the folder; flat()
    // needs only the file.
    QString path() const { return dir.filePath("sub/app.ini"); }
    QString flat() const { return dir.filePath("app.ini"); }
};

}  // namespace

// A file that is not there is no read error, and reading must not create it.
TEST_F(IniFileTest, MissingFileGivesDefaultsAndFirstWriteCreatesFileAndFolder) {
    IniFile ini(path());
    EXPECT_TRUE(ini.ReadOk());
    EXPECT_EQ(ini.ReadInt("Mode", "IOR", 4), 4);
    EXPECT_EQ(ini.ReadString("GraphOutput", "Path", "none", 256), "none");
    EXPECT_FALSE(QFile::exists(path()));

    ASSERT_TRUE(ini.WriteString("GraphOutput", "Type", "3"));
    ASSERT_TRUE(ini.WriteString("GraphOutput", "Path", "/tmp/a.png"));
    EXPECT_EQ(ReadAll(path()), "[GraphOutput]\nType=3\nPath=/tmp/a.png\n");
    // Section and key are found whatever their letter case.
    EXPECT_EQ(IniFile(path()).ReadInt("graphoutput", "TYPE", 0), 3);
}

TEST_F(IniFileTest, WriteKeepsOtherSectionsCommentsAndLetterCase) {
    WriteAll(flat(),
             "; settings\r\n"
             "[REPORT]\r\n"
             "Title = My report ; not a comment\r\n"
             "\r\n"
             "[graphOutput]\r\n"
             "; last picture\r\n"
             "TYPE=2\r\n"
             "path=/old\r\n"
             "\r\n"
             "[Template]\r\n"
             "Name=x\r\n");
    IniFile ini(flat());
    EXPECT_EQ(ini.ReadInt("GraphOutput", "Type", 1), 2);
    EXPECT_EQ(ini.ReadString("report", "title", "", 256), "My report ; not a comment");

    // Three places for a write: an existing key keeps its line and its spelling ("path") and only
    // the value changes; a new key goes after the section's last entry, before the blank line; a
    // new section goes to the end, after a blank line of its own. The added lines take the file's
    // CR LF.
    ASSERT_TRUE(ini.WriteString("GraphOutput", "Path", "/new"));
    ASSERT_TRUE(ini.WriteString("GraphOutput", "Extra", "1"));
    ASSERT_TRUE(ini.WriteString("Mode", "GAZO", "1"));
    EXPECT_EQ(ReadAll(flat()),
              "; settings\r\n"
              "[REPORT]\r\n"
              "Title = My report ; not a comment\r\n"
              "\r\n"
              "[graphOutput]\r\n"
              "; last picture\r\n"
              "TYPE=2\r\n"
              "path=/new\r\n"
              "Extra=1\r\n"
              "\r\n"
              "[Template]\r\n"
              "Name=x\r\n"
              "\r\n"
              "[Mode]\r\n"
              "GAZO=1\r\n");
}

TEST_F(IniFileTest, ValuesRoundTripAsWritten) {
    IniFile ini(flat());
    // Each value holds something that has a meaning elsewhere in the format. After the first "="
    // of a line, further "=", ";" and "[" are plain text.
    const QStringList values = {"a=b=c", "x;y", "; leading", "[not a section]", "ü€漢", "", "C:\\data\\"};
    for (int i = 0; i < values.size(); ++i) ASSERT_TRUE(ini.WriteString("S", QString("K%1").arg(i), values[i]));
    const IniFile back(flat());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(back.ReadString("S", QString("k%1").arg(i), "default", 1000), values[i]);
    // Surrounding blanks are trimmed and one pair of enclosing quotes removed.
    WriteAll(flat(), "[S]\nA =  x y  \nB=\" x \"\nC='q'\nD=\"q'\n");
    // Quotes go after the blanks around the value are trimmed, so the blanks inside them in B
    // survive. D opens with one kind and ends with the other, which is no pair, so both stay.
    const IniFile q(flat());
    EXPECT_EQ(q.ReadString("S", "A", "", 100), "x y");
    EXPECT_EQ(q.ReadString("S", "B", "", 100), " x ");
    EXPECT_EQ(q.ReadString("S", "C", "", 100), "q");
    EXPECT_EQ(q.ReadString("S", "D", "", 100), "\"q'");
}

TEST_F(IniFileTest, LineBreakInValueCannotAddLinesOrSections) {
    IniFile ini(flat());
    ASSERT_TRUE(ini.WriteString("GraphOutput", "Path", "a\r\n[Mode]\nGAZO=1"));
    const IniFile back(flat());
    EXPECT_EQ(back.ReadInt("Mode", "GAZO", 0), 0);
    // Each CR and each LF becomes one blank: the CR LF gives the two blanks before "[Mode]", the
    // lone LF the one after it.
    EXPECT_EQ(back.ReadString("GraphOutput", "Path", "", 256), "a  [Mode] GAZO=1");
    // Two lines only: the section header and the key.
    EXPECT_EQ(ReadAll(flat()).count('\n'), 2);
}

// Surplus CRs before the line feed, or at the end of the file, belong neither to the value nor to
// the saved line. The first case comes out with LF throughout, the second with CR LF.
TEST_F(IniFileTest, CarriageReturnsEndingALineAreItsLineBreak) {
    // Read, save, read, save gives the same file, whichever line break it has.
    const struct {
        QByteArray Stored, Saved;
    } cases[] = {
        {"[S]\nK=1\nL=x\r\r\n[T]\nM=y\r\r\r", "[S]\nK=2\nL=x\n[T]\nM=y\n"},
        {"[S]\r\nK=1\r\nL=x\r\r\n", "[S]\r\nK=2\r\nL=x\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored.toStdString());
        WriteAll(flat(), c.Stored);
        IniFile first(flat());
        EXPECT_EQ(first.ReadString("S", "L", "", 100), "x");
        ASSERT_TRUE(first.WriteString("S", "K", "2"));
        EXPECT_EQ(ReadAll(flat()), c.Saved);
        // A second read and save must change nothing more, or the file would drift with every
        // save.
        IniFile again(flat());
        ASSERT_TRUE(again.WriteString("S", "K", "2"));
        EXPECT_EQ(ReadAll(flat()), c.Saved);
    }
}

// Such names could not be read back: a key ends at its first "=", a section name at "]", and a
// line break would start another line.
TEST_F(IniFileTest, BadNamesAreRefusedAndFileKeptUnchanged) {
    WriteAll(flat(), "[S]\nK=1\n");
    IniFile ini(flat());
    EXPECT_FALSE(ini.WriteString("S", "a=b", "1"));
    EXPECT_FALSE(ini.WriteString("S", "a\nb", "1"));
    EXPECT_FALSE(ini.WriteString("S]x", "k", "1"));
    EXPECT_FALSE(ini.WriteString("", "k", "1"));
    // WriteStrings takes all pairs or none: the valid K=2 comes first, yet the empty key after it
    // keeps K at 1, both in the file and in this object.
    EXPECT_FALSE(ini.WriteStrings("S", {{"K", "2"}, {"", "3"}}));
    EXPECT_EQ(ReadAll(flat()), "[S]\nK=1\n");
    EXPECT_EQ(ini.ReadInt("S", "K", 0), 1);
}

// The whole value has to be a number in range, otherwise the default 99 comes back: "3x" is not
// read as 3, and a number too large is not clamped. ReadInt16 adds its own range, so 40000 gives
// 99 while -32768, the lowest value, is accepted.
TEST_F(IniFileTest, IntegerReads) {
    WriteAll(flat(),
             "[N]\na=12\nb= -7 \nc=+5\nd=abc\ne=\nf=3x\ng=99999999999\n"
             "h=40000\ni=-32768\nj=2147483647\n");
    const IniFile ini(flat());
    struct Case {
        const char* key;
        int asInt;
        int asInt16;
    };
    const Case cases[] = {{"a", 12, 12},         {"b", -7, -7},         {"c", 5, 5},        {"d", 99, 99},
                          {"e", 99, 99},         {"f", 99, 99},         {"g", 99, 99},      {"h", 40000, 99},
                          {"i", -32768, -32768}, {"j", 2147483647, 99}, {"missing", 99, 99}};
    for (const Case& c : cases) {
        EXPECT_EQ(ini.ReadInt("N", c.key, 99), c.asInt) << c.key;
        EXPECT_EQ(ini.ReadInt16("N", c.key, 99), c.asInt16) << c.key;
    }
}

TEST_F(IniFileTest, StringReadFitsBufferAtCharacterBoundary) {
    WriteAll(flat(), "[S]\nK=ab\xC3\xA9\xC3\xA9\n");  // "abéé", 6 bytes
    const IniFile ini(flat());
    char buf[8];
    // The filler makes a missing end mark show up in the string comparisons.
    std::memset(buf, 'x', sizeof buf);
    // The size counts the closing zero. Of the 5 bytes left, "abé" takes 4 and the next "é" would
    // need 2, so it is dropped whole. The result is the length in bytes without the zero; a
    // default is cut the same way.
    EXPECT_EQ(ini.ReadString("S", "K", "", buf, 6), 4);  // room for 5: "abé"
    EXPECT_STREQ(buf, "ab\xC3\xA9");
    EXPECT_EQ(ini.ReadString("S", "K", "", buf, 8), 6);
    EXPECT_EQ(ini.ReadString("S", "missing", "def", buf, 3), 2);
    EXPECT_STREQ(buf, "de");
}

// The settings writer follows links by the same rule as every other save.
TEST_F(IniFileTest, LinksFollowTheSharedSaveRule) {
    ASSERT_EQ(::symlink("gone.ini", flat().toUtf8().constData()), 0);
    IniFile dangling(flat());
    ASSERT_TRUE(dangling.WriteString("A", "k", "1"));
    EXPECT_FALSE(QFileInfo(flat()).isSymLink());
    EXPECT_EQ(ReadAll(flat()), "[A]\nk=1\n");

    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
    WriteAll(dir.filePath("victim.ini"), "theirs");
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    const QByteArray link = dir.filePath("shared/planted.ini").toUtf8();
    ASSERT_EQ(::symlink(dir.filePath("victim.ini").toUtf8().constData(), link.constData()), 0);
    // lchown changes the link itself and not the file it names. The folder stays with the user
    // running the test, so link and folder have different owners, the case that is refused.
    ASSERT_EQ(::lchown(link.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(dir.filePath("shared").toUtf8().constData(), 01777), 0);
    IniFile planted(QString::fromUtf8(link));
    EXPECT_FALSE(planted.WriteString("A", "k", "1"));
    EXPECT_EQ(ReadAll(dir.filePath("victim.ini")), "theirs");
}

// At umask 000 a new folder and file are still private; an existing file
// keeps its mode, and one without write bits is left alone.
TEST_F(IniFileTest, ModesIgnoreTheUmask) {
    // The umask belongs to the whole process, so it is put back before the first ASSERT, which
    // could leave the test early.
    const mode_t before = ::umask(0);
    IniFile fresh(path());
    const bool wrote = fresh.WriteString("A", "k", "1");
    ::umask(before);
    ASSERT_TRUE(wrote);
    struct stat st {};
    ASSERT_EQ(::stat(dir.filePath("sub").toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(path().toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const struct {
        mode_t Mode;
        bool Writes;
    } cases[] = {{0640, true}, {0444, false}, {0400, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        WriteAll(flat(), "[A]\nk=0\n");
        ASSERT_EQ(::chmod(flat().toUtf8().constData(), c.Mode), 0);
        IniFile ini(flat());
        // A file without write bits is refused because of its mode, even for root, whom the
        // permission bits would not stop.
        EXPECT_EQ(ini.WriteString("A", "k", "2"), c.Writes);
        EXPECT_EQ(ReadAll(flat()), c.Writes ? "[A]\nk=2\n" : "[A]\nk=0\n");
        ASSERT_EQ(::stat(flat().toUtf8().constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.Mode);
        // Gives the owner write access again, so that WriteAll can open the file in the next
        // round.
        ASSERT_EQ(::chmod(flat().toUtf8().constData(), 0600), 0);
    }
}
