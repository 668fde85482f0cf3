// One folder's entries for the drive, folder and file lists, and the
// volumes a path belongs to.
#include "platform/folder_scan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <unistd.h>

#include "platform/volumes.h"

namespace {

using platform::Volume;

// Byte order puts capitals before small letters and non-ASCII names last: "B" is 0x42, "a" 0x61,
// and the UTF-8 form of "é" starts with 0xC3. Names with a leading dot are left out of both lists.
TEST(FolderScan, VisibleFoldersAndFilesInByteOrder) {
    QTemporaryDir dir;
    QDir d(dir.path());
    for (const char* n : {"b.sor", "B.sor", ".hidden.sor", "a.dat", "\xc3\xa9t\xc3\xa9.sor"}) {
        QFile f(d.filePath(QString::fromUtf8(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const char* n : {"sub", ".git", "Sub2"}) ASSERT_TRUE(d.mkdir(QLatin1String(n)));
    // The link to nothing must appear in neither list, while the link to a.dat is listed as a file
    // under its own name.
    ASSERT_EQ(symlink("nowhere", d.filePath("dangling.sor").toUtf8().constData()), 0);
    ASSERT_EQ(symlink("a.dat", d.filePath("link.dat").toUtf8().constData()), 0);

    platform::FolderEntries e;
    ASSERT_EQ(platform::ScanFolder(dir.path(), e), 0);
    EXPECT_EQ(e.Folders, (std::vector<QString>{"Sub2", "sub"}));
    std::vector<QString> files;
    for (const auto& f : e.Files) {
        files.push_back(f.Name);
        EXPECT_TRUE(f.Modified.isValid());
    }
    EXPECT_EQ(files, (std::vector<QString>{"B.sor", "a.dat", "b.sor", "link.dat",
                                           QString::fromUtf8("\xc3\xa9t\xc3\xa9.sor")}));
}

// The entry planted in e.Folders shows that a failed scan still empties the caller's lists, so an
// old listing cannot pass for the new one.
TEST(FolderScan, FailuresGiveTheErrorNumberAndNothingElse) {
    QTemporaryDir dir;
    QFile f(QDir(dir.path()).filePath("file"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    platform::FolderEntries e;
    e.Folders = {QStringLiteral("stale")};
    EXPECT_EQ(platform::ScanFolder(dir.filePath("missing"), e), ENOENT);
    EXPECT_TRUE(e.Folders.empty());
    EXPECT_EQ(platform::ScanFolder(dir.filePath("file"), e), ENOTDIR);
    EXPECT_EQ(platform::FolderError(dir.filePath("missing")), ENOENT);
    EXPECT_EQ(platform::FolderError(dir.path()), 0);
    // A missing folder and an I/O error count as a drive that is not ready; a path that is a file
    // does not.
    EXPECT_TRUE(platform::IsNotReadyError(ENOENT));
    EXPECT_TRUE(platform::IsNotReadyError(EIO));
    EXPECT_FALSE(platform::IsNotReadyError(ENOTDIR));
}

// A mount point matches only at a whole path component. "/vol/user" begins with the characters of
// "/vol/u" but goes on with "s", so it falls to "/"; likewise "/media/usb2/a" is not taken by
// "/media/usb". A relative path lies under no mount point.
TEST(Volumes, PathBelongsToTheLongestMountPoint) {
    const std::vector<Volume> vols{{"/", ""}, {"/vol/u", ""}, {"/media/usb", "STICK"}, {"/media/usb2", ""}};
    struct Case {
        const char* path;
        const char* volume;
    };
    for (const Case& c : {Case{"/", "/"}, Case{"/cfg", "/"}, Case{"/vol/u", "/vol/u"}, Case{"/vol/u/x", "/vol/u"},
                          Case{"/vol/user", "/"}, Case{"/media/usb2/a", "/media/usb2"},
                          Case{"/media/usb", "/media/usb"}, Case{"relative", ""}})
        EXPECT_EQ(platform::VolumeOf(QLatin1String(c.path), vols), QLatin1String(c.volume)) << c.path;
}

TEST(Volumes, RootThenHomeThenUserMounts) {
    const std::vector<Volume> vols = platform::MountedVolumes();
    ASSERT_GE(vols.size(), 1u);
    EXPECT_EQ(vols[0].Path, "/");
    // With "/" as the home folder there is no separate second entry to expect.
    if (QDir::homePath() != QLatin1String("/")) {
        ASSERT_GE(vols.size(), 2u);
        EXPECT_EQ(vols[1].Path, platform::CleanFolderPath(QDir::homePath()));
    }
    QTemporaryDir dir;
    struct Case {
        QString mount;
        const char* type;
        bool user;
    };
    // Folders of the test's own stand for the mount points.
    const QString file = dir.filePath(QStringLiteral("mounted-file"));
    // Opening creates the empty file; the temporary QFile closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    // The same folder is refused or accepted by its file system type alone: proc, tmpfs, cgroup2
    // and overlay no, vfat and nfs yes. With ext4 the path decides, and the root, a plain file and
    // a missing path are refused.
    for (const Case& c :
         {Case{dir.path(), "proc", false}, Case{dir.path(), "tmpfs", false}, Case{dir.path(), "cgroup2", false},
          Case{"/", "ext4", false}, Case{dir.path(), "overlay", false}, Case{file, "ext4", false},
          Case{dir.filePath(QStringLiteral("missing")), "ext4", false}, Case{dir.path(), "vfat", true},
          Case{dir.path(), "nfs", true}})
        EXPECT_EQ(platform::IsUserMountPoint(c.mount, QLatin1String(c.type)), c.user) << c.mount.toStdString();
    const QString home = platform::CleanFolderPath(QDir::homePath());
    if (home != QLatin1String("/")) {
        EXPECT_TRUE(platform::IsUserMountPoint(home, QStringLiteral("ext4")));
    }
}

}  // namespace
