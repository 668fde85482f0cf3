// The in-process zip extractor on temporary folders: entries land inside the
// destination or the whole archive is refused, links planted in the
// destination are never written through, and files are replaced whole.
#include "platform/zip_extract.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include "testsupport/planted_link.h"
#include "testsupport/symlink_protection.h"
#include "testsupport/zip_archives.h"

namespace {

using platform::ZipResult;
using testsupport::ZipItem;

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a folder holds, below it too: files with their bytes, folders and
// links by name.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString rel = QDir(folder).relativeFilePath(f.filePath());
        out[rel] = f.isSymLink() ? QByteArray("<link>") : f.isDir() ? QByteArray("<folder>") : Read(f.filePath());
    }
    return out;
}

// A FAT or exFAT file system, as on a USB stick, made in an image file and
// mounted for as long as this lives: by the kernel through a loop device
// where it can, else through FUSE (fusefat; exfat-fuse on a loop device).
// Path() is empty where neither works, Why() then says why. Remount() takes
// it out and mounts it again, as a stick pulled and plugged in again, under
// another device number.
class StickMount {
public:
    enum Kind { Fat, ExFat };

    StickMount(const QString& folder, Kind kind = Fat)
        : kind_(kind),
          folder_(folder),
          image_(folder + QStringLiteral("/stick.img")),
          mount_(folder + QStringLiteral("/stick")) {
        QFile file(image_);
        if (!QDir().mkpath(mount_) || !file.open(QIODevice::WriteOnly) || !file.resize(qint64{16} << 20)) {
            why_ = QStringLiteral("the image file cannot be made");
            return;
        }
        file.close();
        const QString mkfs = Tool(kind_ == Fat ? QStringLiteral("mkfs.vfat") : QStringLiteral("mkfs.exfat"));
        if (mkfs.isEmpty()) {
            why_ = kind_ == Fat ? QStringLiteral("mkfs.vfat is not installed (dosfstools; scripts/setup --tests)")
                                : QStringLiteral("mkfs.exfat is not installed (exfatprogs; scripts/setup --tests)");
            return;
        }
        if (Run(mkfs, {image_}) != 0) {
            why_ = QStringLiteral("%1 failed").arg(mkfs);
            return;
        }
        Mount();
    }
    ~StickMount() { Unmount(); }
    StickMount(const StickMount&) = delete;
    StickMount& operator=(const StickMount&) = delete;

    const QString& Path() const { return path_; }
    std::string Why() const { return why_.toStdString(); }

    bool Remount() {
        Unmount();
        // Another stick takes the device number this one had meanwhile: one
        // plugged in again is seldom given its earlier numbers.
        const StickMount other(folder_ + QStringLiteral("/other"), kind_);
        Mount();
        return !path_.isEmpty();
    }

    // Whether the stick takes a file of this name.
    bool TakesName(const QString& name) const {
        QFile file(path_ + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.close();
        return file.remove();
    }

private:
    void Mount() {
        // Names beyond ASCII as a desktop mounts them: UTF-8 (exFAT's default).
        const QString type = kind_ == Fat ? QStringLiteral("vfat") : QStringLiteral("exfat");
        const QString options = kind_ == Fat ? QStringLiteral("loop,utf8") : QStringLiteral("loop");
        if (::geteuid() == 0 && Run(QStringLiteral("mount"), {"-t", type, "-o", options, image_, mount_}) == 0 &&
            Mounted()) {
            path_ = mount_;
            unmount_ = {QStringLiteral("umount"), {mount_}};
            return;
        }
        QString fuse;
        QStringList arguments;
        if (kind_ == Fat) {
            fuse = Tool(QStringLiteral("fusefat"));
            arguments = {"-o", "rw+", image_, mount_};
        } else if (::geteuid() == 0) {
            // exfat-fuse mounts a block device only.
            fuse = Tool(QStringLiteral("mount.exfat-fuse"));
            QProcess attach;
            attach.start(Tool(QStringLiteral("losetup")), {"-f", "--show", image_});
            if (!fuse.isEmpty() && attach.waitForFinished(30000) && attach.exitCode() == 0)
                loop_ = QString::fromLocal8Bit(attach.readAllStandardOutput()).trimmed();
            arguments = {loop_, mount_};
        }
        if (!fuse.isEmpty() && !arguments.contains(QString()) && Run(fuse, arguments) == 0 && Mounted()) {
            path_ = mount_;
            const QString fusermount = Tool(QStringLiteral("fusermount"));
            unmount_ = fusermount.isEmpty() ? std::pair{QStringLiteral("umount"), QStringList{mount_}}
                                            : std::pair{fusermount, QStringList{"-u", mount_}};
            return;
        }
        Detach();
        why_ = QStringLiteral(
                   "no %1 file system can be mounted here: the kernel has no %1 loop mount for this user "
                   "and %2")
                   .arg(type, kind_ == Fat ? QStringLiteral("fusefat is missing or failed")
                                           : QStringLiteral("exfat-fuse is missing or failed (it needs root)"));
    }
    void Unmount() {
        if (!path_.isEmpty()) Run(unmount_.first, unmount_.second);
        path_.clear();
        Detach();
    }
    void Detach() {
        if (!loop_.isEmpty()) Run(Tool(QStringLiteral("losetup")), {"-d", loop_});
        loop_.clear();
    }
    static QString Tool(const QString& name) {
        const QString found = QStandardPaths::findExecutable(name);
        return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin"}) : found;
    }
    static int Run(const QString& program, const QStringList& arguments) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, arguments);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // Whether another file system stands at the mount point than at the
    // folder holding it.
    bool Mounted() const {
        struct stat outer {
        }, inner{};
        return ::stat(QFile::encodeName(QFileInfo(mount_).path()).constData(), &outer) == 0 &&
               ::stat(QFile::encodeName(mount_).constData(), &inner) == 0 && outer.st_dev != inner.st_dev;
    }

    Kind kind_;
    QString folder_, image_, mount_, path_, why_, loop_;
    std::pair<QString, QStringList> unmount_;
};

std::string Noise(std::size_t size) {
    std::string noise(size, '\0');
    std::uint32_t x = 12345;
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    return noise;
}

// Extracts the archive into the folder in a child process that the
// file-size limit ends while it writes an entry over 1 MiB, leaving its
// staging folder behind. The child's pid, or -1 when it was not so ended.
pid_t KilledExtraction(const QString& archive, const QString& destination) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        const struct rlimit noCore { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &noCore);
        struct rlimit size {};
        ::getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = 1 << 20;
        ::setrlimit(RLIMIT_FSIZE, &size);
        platform::ExtractZip(archive, destination);
        _exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGXFSZ) return -1;
    return child;
}

// What a folder holds at its top, hidden entries too.
QStringList Listed(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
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
        {{"ok.sor", "x"}, {"../evil", "x"}},
        {{"ok.sor", "x"}, {"/tmp/abs_evil", "x"}},
        {{"ok.sor", "x"}, {"a/../../evil", "x"}},
        {{"ok.sor", "x"}, {"link", "../outside", ZipItem::Link}},
        {{"ok.sor", "x"}, {"a\\..\\evil", "x"}},
        {{"ok.sor", "x"}, {"./x", "x"}},
        // A file of the staging folder's mark, also as a file system that
        // folds case and drops trailing dots and spaces would name it.
        {{"ok.sor", "x"}, {"s/QL518300C-stage", "1:2\n"}},
        {{"ok.sor", "x"}, {"ql518300c-STAGE. ", "x"}},
        {{"ok.sor", "x"}, {"QL518300C-stage/", "", ZipItem::Folder}},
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
    EXPECT_FALSE(platform::IsSafeZipEntryName(QStringLiteral("a/QL518300C-stage.")));
    EXPECT_TRUE(platform::IsSafeZipEntryName(QStringLiteral("a/QL518300C-stages")));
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
    ASSERT_TRUE(testsupport::MakeZip(Path(QStringLiteral("t.zip")), {{"big.sor", Noise(100000)}}));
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

TEST_F(ZipExtractTest, ARefusedOrFailedArchiveLeavesTheDestinationAsItWas) {
    // The destination holds a file the archives replace, a folder where one
    // archive has a file, and a link to a folder outside.
    const auto write = [&](const char* rel, const QByteArray& bytes) {
        QFile f(Path(QString::fromLatin1(rel)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("dest/kept.sor", "old");
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("dest/zz")));
    write("dest/zz/inner.sor", "inner");
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), Path(QStringLiteral("dest/lnk"))));
    const QMap<QString, QByteArray> before = Snapshot(Path(QStringLiteral("dest")));

    std::vector<ZipItem> manyEntries = {{"kept.sor", "new"}};
    for (int i = 0; i < 10000; ++i) manyEntries.push_back({"f" + std::to_string(i), ""});
    std::string deepName;
    for (int i = 0; i < 64; ++i) deepName += "d/";
    platform::ZipLimits small;
    small.TotalBytes = 1000;

    struct Case {
        const char* What;
        std::vector<ZipItem> Items;
        platform::ZipLimits Limits;
        ZipResult Result;
        const char* Message;  // what the message names besides the archive; "" for none
    };
    const std::vector<Case> cases = {
        {"file then folder", {{"kept.sor", "new"}, {"a", "x"}, {"a/b", "y"}}, {}, ZipResult::UnsafeEntry, "\"a\""},
        {"folder then file",
         {{"a/", "", ZipItem::Folder}, {"kept.sor", "new"}, {"a", "x"}},
         {},
         ZipResult::UnsafeEntry,
         "\"a\""},
        {"over budget",
         {{"kept.sor", std::string(600, 'k')}, {"b.sor", std::string(600, 'b')}},
         small,
         ZipResult::TooLarge,
         "1000 bytes"},
        {"too many entries", manyEntries, {}, ZipResult::TooLarge, "10000 entries"},
        {"too deep", {{"kept.sor", "new"}, {deepName + "x.sor", "x"}}, {}, ZipResult::TooLarge, "64 levels"},
        // Moving into place: the file replaced first is put back when a later
        // name stands as a folder in the destination.
        {"file over a folder", {{"kept.sor", "new"}, {"new.sor", "n"}, {"zz", "file"}}, {}, ZipResult::WriteFailed, ""},
        // A folder made first is removed again when a later one is a link.
        {"folder through a link",
         {{"a/one.sor", "1"}, {"kept.sor", "new"}, {"lnk/x.sor", "x"}},
         {},
         ZipResult::WriteFailed,
         ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::MakeZip(Path(QStringLiteral("t.zip")), c.Items)) << c.What;
        QString message;
        EXPECT_EQ(platform::ExtractZip(Path(QStringLiteral("t.zip")), Path(QStringLiteral("dest")), &message, c.Limits),
                  c.Result)
            << c.What;
        EXPECT_EQ(Snapshot(Path(QStringLiteral("dest"))), before) << c.What;
        EXPECT_EQ(Entries(QStringLiteral("outside")), 0) << c.What;
        if (*c.Message) {
            EXPECT_TRUE(message.contains(Path(QStringLiteral("t.zip")))) << c.What << ": " << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << c.What << ": " << message.toStdString();
        }
    }

    // An entry whose data is damaged after others were written.
    ASSERT_TRUE(testsupport::MakeZip(Path(QStringLiteral("t.zip")),
                                     {{"kept.sor", "new"}, {"a/one.sor", "1"}, {"big.sor", Noise(100000)}}));
    QByteArray bytes = Read(Path(QStringLiteral("t.zip")));
    const qsizetype late = bytes.size() * 3 / 4;
    bytes[late] = static_cast<char>(bytes[late] ^ 0x55);
    QFile t(Path(QStringLiteral("t.zip")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(bytes);
    t.close();
    EXPECT_EQ(platform::ExtractZip(Path(QStringLiteral("t.zip")), Path(QStringLiteral("dest"))),
              ZipResult::NotReadable);
    EXPECT_EQ(Snapshot(Path(QStringLiteral("dest"))), before);

    // Within the limits the same destination takes the archive.
    ASSERT_TRUE(testsupport::MakeZip(Path(QStringLiteral("t.zip")), {{"kept.sor", "new"}, {"zz/new.sor", "n"}}));
    EXPECT_EQ(platform::ExtractZip(Path(QStringLiteral("t.zip")), Path(QStringLiteral("dest"))), ZipResult::Done);
    QMap<QString, QByteArray> after = before;
    after[QStringLiteral("kept.sor")] = "new";
    after[QStringLiteral("zz/new.sor")] = "n";
    EXPECT_EQ(Snapshot(Path(QStringLiteral("dest"))), after);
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

// Another user's link standing for a folder in a shared sticky folder is
// not followed by an extraction below it, nor to make or empty an archive's
// folder there, unless that user owns the shared folder too; the kernel's
// own rule is off for the test.
TEST_F(ZipExtractTest, AnotherUsersFolderLinkInASharedFolderIsNotFollowed) {
    if (!testsupport::CanPlantForeignLinks()) GTEST_SKIP() << "needs root to give a link another owner";
    const testsupport::SymlinkProtectionOff unprotected;
    if (!unprotected.Active()) GTEST_SKIP() << "fs.protected_symlinks cannot be set to 0 here";
    const QString victim = Path(QStringLiteral("victim/dir"));
    ASSERT_TRUE(QDir().mkpath(victim + "/sub"));
    ASSERT_TRUE(testsupport::MakeZip(Path(QStringLiteral("t.zip")), {{"keep.sor", "mine"}}));
    const struct {
        const char* Folder;
        uid_t Owner;
        bool Followed;
    } cases[] = {{"shared", 0, false}, {"theirs", testsupport::kOtherUser, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder);
        QFile kept(victim + "/sub/keep.sor");
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
        kept.write("theirs");
        kept.close();
        const QString folder = Path(QString::fromLatin1(c.Folder));
        const QString link = testsupport::PlantForeignLink(folder, QStringLiteral("d"), victim);
        ASSERT_FALSE(link.isEmpty());
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), c.Owner, 0), 0);
        EXPECT_EQ(platform::ExtractZip(Path(QStringLiteral("t.zip")), link + "/sub") == ZipResult::Done, c.Followed);
        EXPECT_EQ(Read(victim + "/sub/keep.sor"), c.Followed ? "mine" : "theirs");
        EXPECT_EQ(platform::DeleteFilesIn(link + "/sub") == 0, c.Followed);
        EXPECT_EQ(QFile::exists(victim + "/sub/keep.sor"), !c.Followed);
        const QString made = QStringLiteral("made-") + c.Folder;
        EXPECT_EQ(platform::MakeArchiveFolder(link, made) == 0, c.Followed);
        EXPECT_EQ(QFileInfo(victim + "/" + made).isDir(), c.Followed);
    }
}

// What an extraction killed midway left in the destination goes before the
// next extraction there, once no extraction holds it locked and where it is
// this user's own. Nothing else named like a staging folder goes: not one an
// archive put in place, a copy of a staging folder under another name, a
// link to one, nor a folder of the name an earlier version gave its staging
// folders.
TEST_F(ZipExtractTest, StagingFoldersOfDeadExtractionsGoBeforeTheNext) {
    const std::string dest = Path(QStringLiteral("dest")).toStdString();
    ASSERT_TRUE(testsupport::MakeZip(Path(QStringLiteral("big.zip")), {{"big.sor", Noise(std::size_t{2} << 20)}}));
    const pid_t child = KilledExtraction(Path(QStringLiteral("big.zip")), Path(QStringLiteral("dest")));
    ASSERT_GT(child, 0);
    const QStringList left = Listed(Path(QStringLiteral("dest")));
    ASSERT_EQ(left.size(), 1);
    const std::string stage = left[0].toStdString();
    // Named by the process and a token of sixteen hex digits.
    const std::string like = ".unzip-QL518300C-" + std::to_string(child) + "-";
    ASSERT_EQ(stage.size(), like.size() + 16);
    ASSERT_EQ(stage.substr(0, like.size()), like);
    const std::string dead = std::to_string(child);

    // Held locked, as an extraction of another pid namespace holds its own,
    // while an archive holding folders of staging names (one of the earlier
    // shape) is extracted.
    const int lock = ::open((dest + "/" + stage).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Extract({{".unzip-" + dead + "-0/survey.sor", "survey"}, {like + "5/survey.sor", "survey"}}),
              ZipResult::Done);
    // A copy under another token, and one under an earlier version's name.
    for (const std::string& copy : {like + "0123456789abcdef", like + "1"}) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dest + "/" + copy)));
        for (const QString& f : QDir(QString::fromStdString(dest + "/" + stage)).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(QString::fromStdString(dest + "/" + stage + "/") + f,
                                    QString::fromStdString(dest + "/" + copy + "/") + f));
    }
    ASSERT_EQ(::symlink(stage.c_str(), (dest + "/" + like + "2").c_str()), 0);
    const std::vector<std::string> kept = {".unzip-" + dead + "-0/survey.sor", like + "5/survey.sor",
                                           like + "0123456789abcdef", like + "1", like + "2"};
    const auto exists = [&](const std::string& name) {
        struct stat st {};
        return ::lstat((dest + "/" + name).c_str(), &st) == 0;
    };

    EXPECT_TRUE(exists(stage));
    ::close(lock);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((dest + "/" + stage).c_str(), 65534, 65534), 0);
        EXPECT_EQ(Extract({{"a.sor", "2"}}), ZipResult::Done);
        EXPECT_TRUE(exists(stage)) << "another user's";
        ASSERT_EQ(::chown((dest + "/" + stage).c_str(), 0, 0), 0);
    }
    EXPECT_EQ(Extract({{"a.sor", "3"}}), ZipResult::Done);
    EXPECT_FALSE(exists(stage));
    for (const std::string& name : kept) EXPECT_TRUE(exists(name)) << name;
    EXPECT_EQ(Read(QString::fromStdString(dest + "/.unzip-" + dead + "-0/survey.sor")), "survey");
    EXPECT_EQ(Read(Path(QStringLiteral("dest/a.sor"))), "3");
    EXPECT_FALSE(exists("big.sor"));
}

// A staging folder is known by its name and mark, not by its device and
// inode numbers: one that a killed extraction left goes although those are
// new (here it is copied anew under its name, with the mode a FAT stick
// shows, as a stick mounted again renumbers it).
TEST_F(ZipExtractTest, AStagingFolderRenumberedSinceGoesToo) {
    ASSERT_TRUE(testsupport::MakeZip(Path(QStringLiteral("big.zip")),
                                     {{"sub/été.sor", "été"}, {"big.sor", Noise(std::size_t{2} << 20)}}));
    ASSERT_GT(KilledExtraction(Path(QStringLiteral("big.zip")), Path(QStringLiteral("dest"))), 0);
    const QStringList left = Listed(Path(QStringLiteral("dest")));
    ASSERT_EQ(left.size(), 1);
    const QString stage = Path(QStringLiteral("dest/")) + left[0];
    const QString moved = Path(QStringLiteral("outside/stage"));
    ASSERT_TRUE(QDir().rename(stage, moved));
    ASSERT_TRUE(QDir().mkpath(stage));
    ASSERT_EQ(::chmod(QFile::encodeName(stage).constData(), 0755), 0);
    QDirIterator it(moved, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = stage + QLatin1Char('/') + QDir(moved).relativeFilePath(from);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    }
    ASSERT_TRUE(QFile::exists(stage + QStringLiteral("/new/sub/été.sor")));

    EXPECT_EQ(Extract({{"a.sor", "1"}}), ZipResult::Done);
    EXPECT_EQ(Listed(Path(QStringLiteral("dest"))), QStringList{QStringLiteral("a.sor")});
}

// An extraction killed between making its staging folder and marking it
// leaves the folder empty and unmarked: the next extraction there removes it
// where its process no longer runs, it is this user's own and it has the
// mode a stage is made with. Nothing else goes: not an unmarked folder
// holding anything, an empty folder an archive put there under the very
// name, a name of another shape (an earlier version's, a number with a
// leading zero or a letter, none, no leading dot), a file of the name, one of
// a running process, another user's, nor a link to an empty one.
TEST_F(ZipExtractTest, AnEmptyUnmarkedStagingFolderOfADeadExtractionGoes) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), live = std::to_string(::getpid());
    const std::string stage = ".unzip-QL518300C-" + dead + "-";
    const std::string dest = Path(QStringLiteral("dest")).toStdString();
    const std::string empty = Path(QStringLiteral("outside")).toStdString();
    enum Kind { Empty, Holding, LinkToEmpty, File, FromArchive };
    const struct {
        std::string Name;
        Kind What;
        bool Foreign;
        bool Kept;
    } cases[] = {
        {stage + "5", FromArchive, false, true},
        {stage + "0", Empty, false, false},
        {stage + "1", Holding, false, true},
        {stage + "2", LinkToEmpty, false, true},
        {stage + "3", Empty, true, true},
        {stage + "4", File, false, true},
        {stage + "06", Empty, false, true},
        {stage + "7x", Empty, false, true},
        {".unzip-QL518300C-" + dead, Empty, false, true},
        {"unzip-QL518300C-" + dead + "-8", Empty, false, true},
        {".unzip-" + dead + "-0", Empty, false, true},
        {".unzip-QL518300C-" + live + "-0", Empty, false, true},
    };
    const bool canChown = ::geteuid() == 0;
    for (const auto& c : cases) {
        if (c.Foreign && !canChown) continue;
        const std::string path = dest + "/" + c.Name;
        if (c.What == LinkToEmpty) {
            ASSERT_EQ(::symlink(empty.c_str(), path.c_str()), 0);
        } else if (c.What == File) {
            QFile file(QString::fromStdString(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else if (c.What == FromArchive) {
            ASSERT_EQ(Extract({{c.Name + "/", "", ZipItem::Folder}}), ZipResult::Done);
        } else {
            // Made as an extraction makes its stage.
            ASSERT_EQ(::mkdir(path.c_str(), S_ISVTX | S_IRWXU), 0);
        }
        if (c.What == Holding) {
            QFile held(QString::fromStdString(path + "/survey.sor"));
            ASSERT_TRUE(held.open(QIODevice::WriteOnly));
        }
        if (c.Foreign) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        }
    }

    EXPECT_EQ(Extract({{"a.sor", "1"}}), ZipResult::Done);
    for (const auto& c : cases) {
        if (c.Foreign && !canChown) continue;
        struct stat st {};
        EXPECT_EQ(::lstat((dest + "/" + c.Name).c_str(), &st) == 0, c.Kept) << c.Name;
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(empty)).isDir());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dest + "/" + stage + "1/survey.sor")));
}

// A staging folder an earlier version left, its mark under the name that
// version gave it, goes as this version's own does; a copy of it (its mark
// names another folder) stays.
TEST_F(ZipExtractTest, AStagingFolderAnEarlierVersionLeftGoesToo) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dest = Path(QStringLiteral("dest")).toStdString();
    const std::string stage = ".unzip-QL518300C-" + std::to_string(child) + "-";
    std::string mark;
    for (const char* n : {"0", "1"}) {
        const std::string folder = dest + "/" + stage + n;
        ASSERT_EQ(::mkdir(folder.c_str(), S_ISVTX | S_IRWXU), 0);
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder + "/new/sub")));
        QFile held(QString::fromStdString(folder + "/new/sub/survey.sor"));
        ASSERT_TRUE(held.open(QIODevice::WriteOnly));
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // The second holds the first's mark, as a copy of it would.
        if (mark.empty()) mark = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "\n";
        QFile file(QString::fromStdString(folder + "/QL518300C:stage"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mark.data(), static_cast<qint64>(mark.size()));
    }
    EXPECT_EQ(Extract({{"a.sor", "1"}}), ZipResult::Done);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dest + "/" + stage + "0")));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(dest + "/" + stage + "1/new/sub/survey.sor")));
}

// An archive is extracted onto a FAT file system (a USB stick), whose names
// take no colon: folders and files land, a second archive replaces a file,
// and nothing of the staging is left.
TEST_F(ZipExtractTest, ArchivesLandOnAFatStick) {
    const StickMount stick(Path(QStringLiteral("media")));
    if (stick.Path().isEmpty()) GTEST_SKIP() << stick.Why();
    const QString archive = Path(QStringLiteral("t.zip"));
    ASSERT_TRUE(testsupport::MakeZip(archive, {{"a.sor", "one"}, {"sub/deep/b.dat", "bee"}}));
    QString message;
    EXPECT_EQ(platform::ExtractZip(archive, stick.Path(), &message), ZipResult::Done) << message.toStdString();
    EXPECT_EQ(Read(stick.Path() + "/a.sor"), "one");
    EXPECT_EQ(Read(stick.Path() + "/sub/deep/b.dat"), "bee");
    ASSERT_TRUE(testsupport::MakeZip(archive, {{"a.sor", "two"}}));
    EXPECT_EQ(platform::ExtractZip(archive, stick.Path(), &message), ZipResult::Done) << message.toStdString();
    EXPECT_EQ(Read(stick.Path() + "/a.sor"), "two");
    EXPECT_EQ(
        QDir(stick.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name),
        (QStringList{"a.sor", "sub"}));
}

// An extraction onto a stick killed midway leaves its staging folder there;
// the stick is pulled and plugged in again (its numbers are new) and the next
// extraction onto it removes that folder, with what it holds under names
// beyond ASCII too where the stick takes them.
class StickExtractTest : public ZipExtractTest, public ::testing::WithParamInterface<StickMount::Kind> {};

TEST_P(StickExtractTest, AKilledExtractionsStagingFolderGoesFromTheStickMountedAgain) {
    StickMount stick(Path(QStringLiteral("media")), GetParam());
    if (stick.Path().isEmpty()) GTEST_SKIP() << stick.Why();
    std::vector<ZipItem> items = {{"Traces/a.sor", "one"}};
    const bool wide = stick.TakesName(QStringLiteral("été_測定.sor"));
    if (wide)
        items.insert(items.end(), {{"Données/été.sor", "été"}, {"測定/日本語.sor", "日本"}});
    else
        RecordProperty("names", "ASCII only: this mount takes no other");
    items.push_back({"big.sor", Noise(std::size_t{2} << 20)});
    const QString archive = Path(QStringLiteral("big.zip"));
    ASSERT_TRUE(testsupport::MakeZip(archive, items));
    const pid_t child = KilledExtraction(archive, stick.Path());
    ASSERT_GT(child, 0);
    const QStringList left = Listed(stick.Path());
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(QStringLiteral(".unzip-QL518300C-%1-").arg(child))) << left[0].toStdString();
    if (wide) {
        EXPECT_EQ(Read(stick.Path() + "/" + left[0] + "/new/測定/日本語.sor"), "日本");
    }

    ASSERT_TRUE(stick.Remount()) << stick.Why();
    ASSERT_EQ(Listed(stick.Path()), left);
    ASSERT_TRUE(testsupport::MakeZip(archive, {{wide ? "日本語.sor" : "b.sor", "two"}}));
    QString message;
    EXPECT_EQ(platform::ExtractZip(archive, stick.Path(), &message), ZipResult::Done) << message.toStdString();
    EXPECT_EQ(Listed(stick.Path()), QStringList{wide ? QStringLiteral("日本語.sor") : QStringLiteral("b.sor")});
}

INSTANTIATE_TEST_SUITE_P(Sticks, StickExtractTest, ::testing::Values(StickMount::Fat, StickMount::ExFat),
                         [](const ::testing::TestParamInfo<StickMount::Kind>& info) {
                             return info.param == StickMount::Fat ? "Fat" : "ExFat";
                         });

}  // namespace
