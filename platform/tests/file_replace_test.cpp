// Which symbolic links a save follows, and what it does with one that names
// nothing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_replace.h"

namespace {

constexpr uid_t kOtherUid = 65534;

std::string Slurp(const std::string& path) {
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return "<missing>";
    char buf[256];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int Save(const std::string& path, const std::string& text) {
    return platform::ReplaceFileContents(path, text.data(), text.size());
}

class FileReplace : public ::testing::Test {
protected:
    std::string At(const char* name) const { return tmp.path().toStdString() + "/" + name; }
    QTemporaryDir tmp;
};

TEST_F(FileReplace, OwnLinksAreFollowedAndLinksToNothingReplaced) {
    ASSERT_EQ(Save(At("real.ini"), "old"), 0);
    ASSERT_EQ(::symlink("real.ini", At("link.ini").c_str()), 0);
    ASSERT_EQ(Save(At("link.ini"), "new"), 0);
    EXPECT_TRUE(IsLink(At("link.ini")));
    EXPECT_EQ(Slurp(At("real.ini")), "new");

    // A dangling link and a loop are each replaced by a plain file.
    ASSERT_EQ(::symlink("gone.ini", At("dangling.ini").c_str()), 0);
    ASSERT_EQ(::symlink("loop.ini", At("loop.ini").c_str()), 0);
    for (const char* name : {"dangling.ini", "loop.ini"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Save(At(name), "plain"), 0);
        EXPECT_FALSE(IsLink(At(name)));
        EXPECT_EQ(Slurp(At(name)), "plain");
    }
    EXPECT_EQ(Slurp(At("gone.ini")), "<missing>");
}

// Another user's link in a sticky world-writable folder is followed only when
// that user owns the folder too (the kernel's protected-symlinks rule).
TEST_F(FileReplace, AnotherUsersLinkInASharedFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
    ASSERT_EQ(Save(At("victim"), "theirs"), 0);
    const struct {
        const char* Folder;
        uid_t FolderOwner;
        mode_t FolderMode;
        int Result;
    } cases[] = {
        {"shared", 0, 01777, EINVAL},
        {"theirs", kOtherUid, 01777, 0},
        {"notsticky", 0, 0777, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder);
        ASSERT_EQ(Save(At("victim"), "theirs"), 0);
        const std::string folder = At(c.Folder);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        const std::string link = folder + "/planted";
        ASSERT_EQ(::symlink(At("victim").c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), kOtherUid, kOtherUid), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.FolderOwner, 0), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.FolderMode), 0);
        EXPECT_EQ(Save(link, "mine"), c.Result);
        EXPECT_EQ(Slurp(At("victim")), c.Result == 0 ? "mine" : "theirs");
        EXPECT_TRUE(IsLink(link));
    }
}

}  // namespace
