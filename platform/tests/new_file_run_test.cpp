// Files a run writes: a new file is created with the run's bytes, an
// existing one is replaced, and a link planted at a new file's name is not
// written through.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/new_file_run.h"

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

}  // namespace
