// The destination window's path rules: joining, the typed path against a
// temporary folder tree, and fitting a path into a label with plain widths.
#include "filesets/core/save_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "filesets/core/unzip_rules.h"

namespace {

using filesets::JoinPath;
using filesets::ResolveTypedPath;

// The slash is added only when the folder does not already end in one. An empty name therefore
// gives the folder with its trailing slash.
TEST(SavePathsTest, JoinUsesExactlyOneSlash) {
    EXPECT_EQ(JoinPath(QStringLiteral("/"), QStringLiteral("a.sor")), "/a.sor");
    EXPECT_EQ(JoinPath(QStringLiteral("/data"), QStringLiteral("a.sor")), "/data/a.sor");
    EXPECT_EQ(JoinPath(QStringLiteral("/media/usb/"), QStringLiteral("a.sor")), "/media/usb/a.sor");
    EXPECT_EQ(JoinPath(QStringLiteral("/data"), QString()), "/data/");
    EXPECT_EQ(JoinPath(QStringLiteral("/"), QString()), "/");
}

// What the last component is decides the outcome: a wildcard becomes the pattern, an existing
// folder is entered, an existing file gives -1, and an unknown name in an existing folder changes
// nothing. A folder part that does not exist gives message 8025 whatever follows it.
TEST(SavePathsTest, TypedPathsNavigateSetThePatternOrChangeNothing) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dest = tmp.path() + QStringLiteral("/dest");
    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    ASSERT_TRUE(QDir().mkpath(dest + QStringLiteral("/sub/inner")));
    ASSERT_TRUE(QDir().mkpath(dest + QLatin1Char('/') + twenty));
    // The file serves two rows: x.sor alone gives -1, but x.sor/ asks for a folder of that name
    // and gets 8025.
    QFile file(dest + QStringLiteral("/x.sor"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    struct Case {
        QString Typed;
        QString Folder;  // empty: the folder stays
        QString Pattern;
        QString Text;
        int Result;
        int Message;
    };
    const Case cases[] = {
        {QStringLiteral("*.sor"), dest, QStringLiteral("*.sor"), QStringLiteral("*.sor"), 0, 0},
        {QStringLiteral(".."), tmp.path(), {}, {}, 0, 0},
        {QStringLiteral("sub"), dest + QStringLiteral("/sub"), {}, {}, 0, 0},
        {QStringLiteral("sub/inner"), dest + QStringLiteral("/sub/inner"), {}, {}, 0, 0},
        {QStringLiteral("sub/inner/../*.d?t"), dest + QStringLiteral("/sub"), QStringLiteral("*.d?t"),
         QStringLiteral("*.d?t"), 0, 0},
        {dest + QStringLiteral("/sub"), dest + QStringLiteral("/sub"), {}, {}, 0, 0},
        {twenty, dest + QLatin1Char('/') + twenty, {}, {}, 0, 0},
        {QStringLiteral("x.sor"), {}, {}, {}, -1, 0},
        {QStringLiteral("new.sor"), {}, {}, {}, 0, 0},
        {QStringLiteral("missing/"), {}, {}, {}, 0, 8025},
        {QStringLiteral("missing/*.sor"), {}, {}, {}, 0, 8025},
        {QStringLiteral("missing/y.sor"), {}, {}, {}, 0, 8025},
        {QStringLiteral("x.sor/"), {}, {}, {}, 0, 8025},
    };
    for (const Case& c : cases) {
        // Each row starts from dest again, so a folder entered by one row has no effect on the
        // next.
        const filesets::TypedPath r = ResolveTypedPath(dest, c.Typed);
        const std::string what = c.Typed.toStdString();
        EXPECT_EQ(r.Folder, c.Folder) << what;
        EXPECT_EQ(r.Pattern, c.Pattern) << what;
        EXPECT_EQ(r.Text, c.Text) << what;
        EXPECT_EQ(r.Result, c.Result) << what;
        EXPECT_EQ(r.Message, c.Message) << what;
    }
}

TEST(SavePathsTest, FitPathToLabelKeepsTheStartAndTheLastComponent) {
    // At 10 per character, widths can be counted by hand and need no font. "/dome/.../set1" has 14
    // characters and takes 140 of the 150 allowed.
    const auto width = [](const QString& t) { return 10.0 * t.size(); };
    const QString path = QStringLiteral("/dome/user/data/traces/set1");  // 270 wide
    EXPECT_EQ(filesets::FitPathToLabel(path, 270, width), path);
    EXPECT_EQ(filesets::FitPathToLabel(path, 150, width), "/dome/.../set1");
    EXPECT_EQ(filesets::FitPathToLabel(path, 200, width), "/dome/user/.../set1");
    // Never fewer than four characters of the start.
    EXPECT_EQ(filesets::FitPathToLabel(path, 10, width), "/dom.../set1");
}

// A path over the limit becomes three characters, three dots and the tail: 60 bytes shrink to 3 +
// 3 + 33 = 39. The 15 byte path is returned unchanged.
TEST(UnzipRulesTest, FitCurDirLabelKeepsThreeCharactersAndATailOf33Bytes) {
    const QString sixty = QStringLiteral("/abcdefghi/abcdefghi/abcdefghi/abcdefghi/abcdefghi/abcdefghi");
    ASSERT_EQ(sixty.toUtf8().size(), 60);
    EXPECT_EQ(filesets::FitCurDirLabel(sixty), "/ab..." + sixty.right(33));
    const QString shortPath = QStringLiteral("/dome/user/data");
    EXPECT_EQ(filesets::FitCurDirLabel(shortPath), shortPath);

    // Japanese: three bytes a character, so 11 characters make the tail.
    const QString japanese = QStringLiteral("/データ/測定結果/光ファイバ/波形ファイル一覧");
    const QString fitted = filesets::FitCurDirLabel(japanese);
    EXPECT_TRUE(fitted.startsWith(japanese.left(3) + QStringLiteral("...")));
    // Skips the three kept characters and the three dots, which leaves the tail alone.
    const QString tail = fitted.mid(6);
    EXPECT_LE(tail.toUtf8().size(), 33);
    EXPECT_EQ(tail, japanese.right(tail.size()));
    // The tail must be as long as whole characters allow. Here it is ten Japanese characters and
    // one slash, 31 bytes; one more character would make 34 and pass the limit of 33.
    EXPECT_GT(tail.toUtf8().size(), 30);
}

// Listing ignores case, but accepting takes only .zip or .ZIP, so A.Zip is listed and still
// refused.
TEST(UnzipRulesTest, ArchiveNamesAndTheirFolders) {
    EXPECT_TRUE(filesets::IsListedArchive(QStringLiteral("A.Zip")));
    EXPECT_FALSE(filesets::IsAcceptedArchive(QStringLiteral("A.Zip")));
    EXPECT_TRUE(filesets::IsAcceptedArchive(QStringLiteral("a.zip")));
    EXPECT_TRUE(filesets::IsAcceptedArchive(QStringLiteral("B.ZIP")));
    EXPECT_FALSE(filesets::IsListedArchive(QStringLiteral("a.sor")));
    EXPECT_EQ(filesets::ArchiveFolderName(QStringLiteral("set 1.zip")), "set 1");
    // Without the extension these names leave nothing, "." and "..". The last two would mean the
    // current and the parent folder, so an empty name is returned for all three.
    for (const char* refused : {".zip", "..zip", "...zip"})
        EXPECT_EQ(filesets::ArchiveFolderName(QString::fromLatin1(refused)), QString()) << refused;
}

// The second argument is the floor: at the volume itself the path stays as it is. Going up from
// /dome must give "/", not an empty path.
TEST(UnzipRulesTest, UpOneLevelStopsAtTheVolume) {
    EXPECT_EQ(filesets::UpOneLevel(QStringLiteral("/media/usb/data"), QStringLiteral("/media/usb")), "/media/usb");
    EXPECT_EQ(filesets::UpOneLevel(QStringLiteral("/media/usb"), QStringLiteral("/media/usb")), "/media/usb");
    EXPECT_EQ(filesets::UpOneLevel(QStringLiteral("/dome"), QStringLiteral("/")), "/");
    EXPECT_EQ(filesets::UpOneLevel(QStringLiteral("/"), QStringLiteral("/")), "/");
}

}  // namespace
