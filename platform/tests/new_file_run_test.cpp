// Files a run writes: a new file is created with the run's bytes, an
// existing one is replaced, a link planted at a new file's name or on its
// folders by another user is not written through, and a folder that may be
// written but not read takes the files and their flush.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/new_file_run.h"
#include "testsupport/ordinary_user.h"
#include "testsupport/planted_link.h"
#include "testsupport/symlink_protection.h"

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(NewFileRun, CreatesNewFilesReplacesOldOnesAndWritesNoLink) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string fresh = folder + "/new.csv", old = folder + "/old.csv", planted = folder + "/planted.csv";
    const std::string aim = folder + "/aim.txt";
    { std::ofstream(old) << "old contents"; }
    ASSERT_EQ(::symlink(aim.c_str(), planted.c_str()), 0);
    {
        platform::NewFileRun run;
        EXPECT_EQ(run.Write(fresh, "abc", 3), 0);
        EXPECT_EQ(run.Write(old, "new", 3), 0);
        EXPECT_EQ(run.Write(planted, "xyz", 3), 0);
        EXPECT_EQ(run.Finish(), 0);
    }
    EXPECT_EQ(Contents(fresh), "abc");
    EXPECT_EQ(Contents(old), "new");
    // The dangling link is replaced by a plain file; nothing appears where it pointed.
    struct stat st {};
    ASSERT_EQ(::lstat(planted.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Contents(planted), "xyz");
    EXPECT_NE(::access(aim.c_str(), F_OK), 0);
    // The mode of a new file: 0666 less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// A folder the user may write into but not list (an upload folder): the
// files are written whole and the run's flush reports no failure, nor does a
// second run replacing what the first wrote.
TEST(NewFileRun, AFolderThatMayBeWrittenButNotReadTakesTheFilesAndTheirFlush) {
    QTemporaryDir dir;
    for (const mode_t mode : {mode_t{0333}, mode_t{01733}}) {
        SCOPED_TRACE(mode);
        const QString made = testsupport::WriteOnlyFolder(dir.path(), QString::number(mode, 8), mode);
        ASSERT_FALSE(made.isEmpty());
        const std::string folder = made.toStdString();
        const int result = testsupport::AsOrdinaryUser([&] {
            for (const std::string text : {"abc", "defg"}) {
                platform::NewFileRun run;
                if (const int rc = run.Write(folder + "/a.csv", text.data(), text.size())) return rc;
                if (const int rc = run.Write(folder + "/b.csv", "defg", 4)) return rc;
                if (const int rc = run.Finish()) return rc;
            }
            return 0;
        });
        if (result == testsupport::kNoOrdinaryUser) GTEST_SKIP() << "no ordinary user to run as";
        EXPECT_EQ(result, 0) << std::strerror(result);
        EXPECT_EQ(Contents(folder + "/a.csv"), "defg");
        EXPECT_EQ(Contents(folder + "/b.csv"), "defg");
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    }
}

// Another user's link standing for a folder in a shared sticky folder is
// not followed to make a new file where it leads, unless that user owns the
// shared folder too; the kernel's own rule is off for the test.
TEST(NewFileRun, AnotherUsersFolderLinkInASharedFolderIsNotFollowed) {
    if (!testsupport::CanPlantForeignLinks()) GTEST_SKIP() << "needs root to give a link another owner";
    const testsupport::SymlinkProtectionOff unprotected;
    if (!unprotected.Active()) GTEST_SKIP() << "fs.protected_symlinks cannot be set to 0 here";
    QTemporaryDir dir;
    const QString victim = dir.path() + "/victim";
    ASSERT_EQ(::mkdir(victim.toLocal8Bit().constData(), 0755), 0);
    const struct {
        const char* Folder;
        uid_t Owner;
        int Result;
    } cases[] = {{"shared", 0, EINVAL}, {"theirs", testsupport::kOtherUser, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder);
        const QString folder = dir.path() + "/" + c.Folder;
        const QString link = testsupport::PlantForeignLink(folder, "d", victim);
        ASSERT_FALSE(link.isEmpty());
        ASSERT_EQ(::chown(folder.toLocal8Bit().constData(), c.Owner, 0), 0);
        const std::string name = std::string(c.Folder) + ".csv";
        platform::NewFileRun run;
        EXPECT_EQ(run.Write(link.toStdString() + "/" + name, "mine", 4), c.Result);
        EXPECT_EQ(run.Finish(), 0);
        EXPECT_EQ(::access((victim.toStdString() + "/" + name).c_str(), F_OK) == 0, c.Result == 0);
    }
}

}  // namespace
