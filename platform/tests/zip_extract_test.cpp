// The in-process zip extractor on temporary folders: entries land inside the
// destination or the whole archive is refused, links planted in the
// destination are never written through, and files are replaced whole.
#include "platform/zip_extract.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testsupport/zip_archives.h"

namespace {

using platform::ZipResult;
using testsupport::ZipItem;

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ZipExtractTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("dest")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("outside")));
    }
    QString Path(const QString& rel) const { return root.path() + QLatin1Char('/') + rel; }
    ZipResult Extract(const std::vector<ZipItem>& items) {
        EXPECT_TRUE(testsupport::MakeZip(Path(QStringLiteral("t.zip")), items));
        return platform::ExtractZip(Path(QStringLiteral("t.zip")), Path(QStringLiteral("dest")));
    }
    int Entries(const QString& rel) const {
        return static_cast<int>(
            QDir(Path(rel)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).size());
    }
    QTemporaryDir root;
};

TEST_F(ZipExtractTest, FilesAndFoldersLandInsideAndReplaceWhatIsThere) {
    QFile old(Path(QStringLiteral("dest/a.sor")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content that is longer");
    old.close();
    EXPECT_EQ(Extract({{"a.sor", "new"}, {"sub/", "", ZipItem::Folder}, {"sub/deep/b.dat", "bee"}}), ZipResult::Done);
    EXPECT_EQ(Read(Path(QStringLiteral("dest/a.sor"))), "new");
    EXPECT_EQ(Read(Path(QStringLiteral("dest/sub/deep/b.dat"))), "bee");
    // No temporary file is left beside them.
    EXPECT_EQ(Entries(QStringLiteral("dest")), 2);
    EXPECT_EQ(Entries(QStringLiteral("dest/sub/deep")), 1);
}

TEST_F(ZipExtractTest, UnsafeEntriesRefuseTheWholeArchive) {
    const std::vector<std::vector<ZipItem>> archives = {
        {{"ok.sor", "x"}, {"../evil", "x"}},      {{"ok.sor", "x"}, {"/tmp/abs_evil", "x"}},
        {{"ok.sor", "x"}, {"a/../../evil", "x"}}, {{"ok.sor", "x"}, {"link", "../outside", ZipItem::Link}},
        {{"ok.sor", "x"}, {"a\\..\\evil", "x"}},  {{"ok.sor", "x"}, {"./x", "x"}},
    };
    for (std::size_t i = 0; i < archives.size(); ++i) {
        EXPECT_EQ(Extract(archives[i]), ZipResult::UnsafeEntry) << i;
        EXPECT_EQ(Entries(QStringLiteral("dest")), 0) << i;
        EXPECT_EQ(Entries(QStringLiteral("outside")), 0) << i;
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("evil"))));
    EXPECT_TRUE(platform::IsSafeZipEntryName(QStringLiteral("a/b.sor")));
    EXPECT_FALSE(platform::IsSafeZipEntryName(QStringLiteral("a//b")));
    EXPECT_FALSE(platform::IsSafeZipEntryName(QStringLiteral("c:x")));
}

TEST_F(ZipExtractTest, LinksPlantedInTheDestinationAreNotFollowed) {
    // A folder link: the entry below it is refused, nothing reaches outside.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), Path(QStringLiteral("dest/sub"))));
    EXPECT_NE(Extract({{"sub/x.sor", "x"}}), ZipResult::Done);
    EXPECT_EQ(Entries(QStringLiteral("outside")), 0);

    // A file link: the link itself is replaced, its target keeps its bytes.
    QFile target(Path(QStringLiteral("outside/kept.txt")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("kept");
    target.close();
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside/kept.txt")), Path(QStringLiteral("dest/f.sor"))));
    EXPECT_EQ(Extract({{"f.sor", "new"}}), ZipResult::Done);
    EXPECT_EQ(Read(Path(QStringLiteral("outside/kept.txt"))), "kept");
    EXPECT_FALSE(QFileInfo(Path(QStringLiteral("dest/f.sor"))).isSymLink());
    EXPECT_EQ(Read(Path(QStringLiteral("dest/f.sor"))), "new");

    // The destination itself given as a link is refused.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), Path(QStringLiteral("dlink"))));
    EXPECT_NE(platform::ExtractZip(Path(QStringLiteral("t.zip")), Path(QStringLiteral("dlink"))), ZipResult::Done);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("outside/f.sor"))));
}

TEST_F(ZipExtractTest, DamagedArchivesAreNotReadable) {
    QFile bad(Path(QStringLiteral("bad.zip")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("PK\x03\x04 this is not a zip archive");
    bad.close();
    EXPECT_EQ(platform::ExtractZip(Path(QStringLiteral("bad.zip")), Path(QStringLiteral("dest"))),
              ZipResult::NotReadable);
    EXPECT_EQ(platform::ExtractZip(Path(QStringLiteral("none.zip")), Path(QStringLiteral("dest"))),
              ZipResult::NotReadable);

    // Data cut short in the middle of an entry: nothing half-written is kept.
    std::string noise(100000, '\0');
    std::uint32_t x = 12345;
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    ASSERT_TRUE(testsupport::MakeZip(Path(QStringLiteral("t.zip")), {{"big.sor", noise}}));
    QByteArray bytes = Read(Path(QStringLiteral("t.zip")));
    const qsizetype middle = bytes.size() / 2;
    bytes[middle] = static_cast<char>(bytes[middle] ^ 0x55);
    QFile t(Path(QStringLiteral("t.zip")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(bytes);
    t.close();
    EXPECT_NE(platform::ExtractZip(Path(QStringLiteral("t.zip")), Path(QStringLiteral("dest"))), ZipResult::Done);
    EXPECT_EQ(Entries(QStringLiteral("dest")), 0);
}

TEST_F(ZipExtractTest, ArchiveFoldersAreMadeOnceAndNeverThroughALink) {
    const QString dest = Path(QStringLiteral("dest"));
    EXPECT_EQ(platform::MakeArchiveFolder(dest, QStringLiteral("a")), 0);
    EXPECT_EQ(platform::MakeArchiveFolder(dest, QStringLiteral("a")), 0);  // reused
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), Path(QStringLiteral("dest/l"))));
    EXPECT_NE(platform::MakeArchiveFolder(dest, QStringLiteral("l")), 0);

    // Only regular files directly inside are deleted.
    QDir(dest).mkpath(QStringLiteral("a/below"));
    for (const char* f : {"dest/a/one", "dest/a/below/two", "outside/three"}) {
        QFile file(Path(QString::fromLatin1(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside/three")), Path(QStringLiteral("dest/a/link"))));
    EXPECT_EQ(platform::DeleteFilesIn(Path(QStringLiteral("dest/a"))), 0);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("dest/a/one"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("dest/a/below/two"))));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("dest/a/link"))).isSymLink());
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("outside/three"))));
    EXPECT_NE(platform::DeleteFilesIn(Path(QStringLiteral("dest/l"))), 0);
}

}  // namespace
