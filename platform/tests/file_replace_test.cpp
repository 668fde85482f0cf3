// Which symbolic links a save follows, what it does with one that names
// nothing, and that no temporary file outlives a killed or failed save.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/file_replace.h"
#include "testsupport/ordinary_user.h"
#include "testsupport/symlink_protection.h"

namespace {

constexpr uid_t kOtherUid = 65534;

// The folders another user's planted link may stand in, and what a save
// through it gives: refused in a shared sticky folder, followed where that
// user owns the folder or it is not sticky.
struct LinkFolderCase {
    const char* Folder;
    uid_t FolderOwner;
    mode_t FolderMode;
    int Result;
};
constexpr LinkFolderCase kLinkFolderCases[] = {
    {"shared", 0, 01777, EINVAL},
    {"theirs", kOtherUid, 01777, 0},
    {"notsticky", 0, 0777, 0},
};

// Plants another user's link `folder`/planted to `target` and gives the
// folder the case's owner and mode.
void PlantLink(const std::string& folder, const std::string& target, const LinkFolderCase& c) {
    const std::string link = folder + "/planted";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), kOtherUid, kOtherUid), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.FolderOwner, 0), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.FolderMode), 0);
}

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

bool WritePlain(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

int Save(const std::string& path, const std::string& text) {
    return platform::ReplaceFileContents(path, text.data(), text.size());
}

// The folder's entries, sorted, "." and ".." left out.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The file of the process's open descriptors that lies in the folder and
// holds at least minSize bytes: where /proc shows it ("#<inode> (deleted)"
// for a file without a name), or empty.
std::string FileBeingWritten(pid_t pid, const std::string& folder, off_t minSize) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const std::string& fd : Entries(fds)) {
        char buf[4096];
        const std::string entry = fds + "/" + fd;
        const ssize_t n = ::readlink(entry.c_str(), buf, sizeof buf - 1);
        if (n <= 0) continue;
        const std::string target(buf, static_cast<std::size_t>(n));
        struct stat st {};
        if (target.rfind(folder + "/", 0) == 0 && ::stat(entry.c_str(), &st) == 0 && st.st_size >= minSize)
            return target;
    }
    return {};
}

class FileReplace : public ::testing::Test {
protected:
    std::string At(const char* name) const { return tmp.path().toStdString() + "/" + name; }
    std::string Folder() const { return tmp.path().toStdString(); }
    QTemporaryDir tmp;
};

// A folder the user may write into but not list (an upload folder, or
// another user's sticky one): a new file and a replacing save are written
// whole and reported so, their folder flushed through the new file; a save
// leaving the folder's flush for later has it flushed through the files
// written. A folder with none to flush through is reported unflushed.
TEST_F(FileReplace, AFolderThatMayBeWrittenButNotReadTakesASaveAndItsFlush) {
    for (const mode_t mode : {mode_t{0333}, mode_t{01733}}) {
        SCOPED_TRACE(mode);
        const QString made = testsupport::WriteOnlyFolder(tmp.path(), QString::number(mode, 8), mode);
        ASSERT_FALSE(made.isEmpty());
        const std::string folder = made.toStdString(), file = folder + "/trace.sor";
        const int result = testsupport::AsOrdinaryUser([&] {
            if (const int rc = Save(file, "first")) return rc;
            if (const int rc = Save(file, "second")) return rc;
            if (const int rc = platform::ReplaceFileContents(file, "third", 5, platform::kModeFromUmask, false))
                return rc;
            if (const int rc = platform::FlushFolder(folder, {file})) return rc;
            // No file to go through (0333: not even the owner reads it).
            constexpr int kUnflushedNotReported = 253;
            return mode == 0333 && platform::FlushFolder(folder) != EACCES ? kUnflushedNotReported : 0;
        });
        if (result == testsupport::kNoOrdinaryUser) GTEST_SKIP() << "no ordinary user to run as";
        EXPECT_EQ(result, 0) << std::strerror(result);
        EXPECT_EQ(Slurp(file), "third");
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    }
}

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
// that user owns the folder too (the kernel's protected-symlinks rule), both
// where the link stands for the file and where it stands for a folder of its
// path. The file's own link is the program's refusal whatever the kernel's
// rule; the folder cases run only where that rule can be turned off.
TEST_F(FileReplace, AnotherUsersLinkInASharedFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
    const testsupport::SymlinkProtectionOff unprotected;
    ASSERT_EQ(::mkdir(At("real").c_str(), 0755), 0);
    const std::string victim = At("real") + "/victim";
    const auto run = [&](bool asFolder) {
        for (const auto& c : kLinkFolderCases) {
            const std::string folder = At(c.Folder) + (asFolder ? "-folder" : "-file");
            SCOPED_TRACE(folder);
            ASSERT_EQ(Save(victim, "theirs"), 0);
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
            const std::string link = folder + "/planted";
            ASSERT_NO_FATAL_FAILURE(PlantLink(folder, asFolder ? At("real") : victim, c));
            EXPECT_EQ(Save(asFolder ? link + "/victim" : link, "mine"), c.Result);
            EXPECT_EQ(Slurp(victim), c.Result == 0 ? "mine" : "theirs");
            EXPECT_TRUE(IsLink(link));
        }
    };
    run(false);
    if (!unprotected.Active()) GTEST_SKIP() << "fs.protected_symlinks cannot be set to 0 here: folder links not tried";
    run(true);
}

// Links of the user's own, as folders and as the file, relative and
// absolute, are followed; the path written holds none of them.
TEST_F(FileReplace, OwnFolderLinksAreFollowedToALinkFreePath) {
    ASSERT_EQ(::mkdir(At("a").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(At("a/b").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("a/b", At("rel").c_str()), 0);
    ASSERT_EQ(::symlink(At("a").c_str(), At("abs").c_str()), 0);
    ASSERT_EQ(::symlink("../rel/f.ini", At("a/file-link").c_str()), 0);
    ASSERT_EQ(::symlink("missing/f.ini", At("a/dangling").c_str()), 0);
    const std::string real = Folder() + "/a/b/f.ini";
    const struct {
        std::string Given;
        std::string Target;
        int Result;
    } cases[] = {
        {At("rel/f.ini"), real, 0},
        {At("abs/b/f.ini"), real, 0},
        {At("abs/./b/../b/f.ini"), real, 0},
        {At("abs/file-link"), real, 0},
        {At("abs/dangling"), Folder() + "/a/dangling", 0},  // the link itself is replaced
        {At("rel/missing/f.ini"), "", ENOENT},
        {At("a/b/f.ini/g"), "", ENOTDIR},
    };
    ASSERT_EQ(Save(real, "old"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        std::string target;
        EXPECT_EQ(platform::ResolveSaveTarget(c.Given, target), c.Result);
        if (c.Result == 0) {
            EXPECT_EQ(target, c.Target);
        }
    }
    ASSERT_EQ(Save(At("abs/file-link"), "new"), 0);
    EXPECT_EQ(Slurp(real), "new");
    EXPECT_TRUE(IsLink(At("a/file-link")));
}

// A child killed in the middle of a large save leaves the old file, and no
// temporary file: none at all where the file is written without a name, and
// on other file systems none after the next write there once a day passed.
TEST_F(FileReplace, ASaveKilledMidwayLeavesNoTemporaryFile) {
    // Written plainly: the save after the killed one is this process's first
    // into the folder, the one that sweeps it.
    ASSERT_TRUE(WritePlain(At("big.dat"), "old"));
    constexpr std::size_t kSize = std::size_t{256} << 20;
    // Untouched anonymous pages read as zeros without taking memory.
    void* zeros = ::mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(zeros, MAP_FAILED);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(platform::ReplaceFileContents(At("big.dat"), zeros, kSize) == 0 ? 0 : 1);
    std::string writing;
    for (int i = 0; i < 20000 && writing.empty(); ++i) {
        writing = FileBeingWritten(child, Folder(), off_t{8} << 20);
        if (writing.empty()) ::usleep(500);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::munmap(zeros, kSize);
    ASSERT_FALSE(writing.empty()) << "the save ended before it was caught";
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Slurp(At("big.dat")), "old");

    const bool anonymous = writing.size() > 10 && writing.compare(writing.size() - 10, 10, " (deleted)") == 0;
    if (anonymous) {
        EXPECT_EQ(Entries(Folder()), std::vector<std::string>{"big.dat"});
    }
    const struct timespec dayBefore[2] = {{::time(nullptr) - 2 * 24 * 3600, 0}, {::time(nullptr) - 2 * 24 * 3600, 0}};
    for (const std::string& name : Entries(Folder()))
        if (name != "big.dat") ::utimensat(AT_FDCWD, (Folder() + "/" + name).c_str(), dayBefore, 0);
    ASSERT_EQ(Save(At("next.dat"), "next"), 0);
    EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{"big.dat", "next.dat"}));
}

// Only this user's own regular files named as a save's temporary file (the
// program's name in it) and older than a day go; the rest of the folder
// stays, a user's own hidden file of a like name among it.
TEST_F(FileReplace, StaleTemporaryFilesGoOnTheNextWriteToTheFolder) {
    enum Kind { File, Link, Folder };
    const struct {
        const char* Name;
        Kind What;
        bool Old;
        bool Foreign;
        bool Removed;
    } cases[] = {
        {".a.sor.tmp-QL518300C-Ab12Cd", File, true, false, true},
        {".a.sor.tmp-QL518300C-Ab12Ce", File, false, false, false},
        {".a.sor.tmp-QL518300C-Ab12", File, true, false, false},
        {"a.sor.tmp-QL518300C-Ab12Cf", File, true, false, false},
        {".a.sor.tmp-QL518300C-Ab_2Cd", File, true, false, false},
        {".tmp-QL518300C-Ab12Cg", File, true, false, false},
        {".b.sor.tmp-QL518300C-Ab12Ch", Link, true, false, false},
        {".c.sor.tmp-QL518300C-Ab12Ci", Folder, true, false, false},
        {".d.sor.tmp-QL518300C-Ab12Cj", File, true, true, false},
        {".thesis.tex.tmp-backup", File, true, false, false},
        {".a.sor.tmp-Ab12Ck", File, true, false, false},
    };
    const time_t dayBefore = ::time(nullptr) - 2 * 24 * 3600;
    const struct timespec old[2] = {{dayBefore, 0}, {dayBefore, 0}};
    for (const auto& c : cases) {
        if (c.Foreign && ::geteuid() != 0) continue;
        const std::string path = At(c.Name);
        if (c.What == File) {
            const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
            ASSERT_GE(fd, 0) << c.Name;
            ::close(fd);
        }
        if (c.What == Link) {
            ASSERT_EQ(::symlink("a.sor", path.c_str()), 0);
        }
        if (c.What == Folder) {
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        }
        if (c.Foreign) {
            ASSERT_EQ(::lchown(path.c_str(), kOtherUid, kOtherUid), 0);
        }
        if (c.Old) {
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW), 0) << c.Name;
        }
    }
    ASSERT_EQ(Save(At("a.sor"), "new"), 0);
    for (const auto& c : cases) {
        if (c.Foreign && ::geteuid() != 0) continue;
        struct stat st {};
        EXPECT_EQ(::lstat(At(c.Name).c_str(), &st) != 0, c.Removed) << c.Name;
    }
}

// A folder is read for stale temporary files at the process's first save
// into it, not at every save: one left there later stays until the next run.
TEST_F(FileReplace, AFolderIsSweptOnceInAProcess) {
    const time_t dayBefore = ::time(nullptr) - 2 * 24 * 3600;
    const struct timespec old[2] = {{dayBefore, 0}, {dayBefore, 0}};
    const auto plantStale = [&](const std::string& name) {
        ASSERT_TRUE(WritePlain(At(name.c_str()), "stale"));
        ASSERT_EQ(::utimensat(AT_FDCWD, At(name.c_str()).c_str(), old, 0), 0);
    };
    plantStale(".a.sor.tmp-QL518300C-First1");
    ASSERT_EQ(Save(At("a.sor"), "one"), 0);
    EXPECT_EQ(Entries(Folder()), std::vector<std::string>{"a.sor"});
    plantStale(".a.sor.tmp-QL518300C-Later2");
    ASSERT_EQ(Save(At("a.sor"), "two"), 0);
    ASSERT_EQ(Save(At("b.sor"), "two"), 0);
    EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{".a.sor.tmp-QL518300C-Later2", "a.sor", "b.sor"}));
}

// Names up to the limit on a name's length save, new and over an existing
// file: the temporary name beside them is cut to fit, and none stays.
TEST_F(FileReplace, NamesUpToTheLengthLimitSave) {
    std::string ideographs78, ideographs85;
    for (int i = 0; i < 78; ++i) ideographs78 += "\xE6\xB8\xAC";  // 3 bytes each
    for (int i = 0; i < 85; ++i) ideographs85 += "\xE5\x85\x89";
    const std::string names[] = {
        std::string(239, 'n') + ".sor",  // 243 bytes
        ideographs78,                    // 234 bytes
        std::string(251, 'm') + ".csv",  // 255 bytes, the limit
        ideographs85,                    // 255 bytes
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::string path = Folder() + "/" + name;
        EXPECT_EQ(Save(path, "new"), 0);
        EXPECT_EQ(Slurp(path), "new");
        EXPECT_EQ(Save(path, "over"), 0);
        EXPECT_EQ(Slurp(path), "over");
        EXPECT_EQ(Entries(Folder()), std::vector<std::string>{name});
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
}

// With the file-size limit below the file, the save fails with EFBIG (the
// process is not ended by SIGXFSZ) and the folder is as it was.
TEST_F(FileReplace, ASaveOverTheFileSizeLimitFailsAndLeavesNothing) {
    ASSERT_EQ(Save(At("limited.dat"), "old"), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1 << 20;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        _exit(Save(At("limited.dat"), std::string(std::size_t{4} << 20, 'x')) == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Slurp(At("limited.dat")), "old");
    EXPECT_EQ(Entries(Folder()), std::vector<std::string>{"limited.dat"});
}

}  // namespace

// A scratch folder's saves skip only the flushes: a file is still replaced
// whole through a temporary file and keeps its mode, before and after the
// folder is marked (with or without its trailing slash) and unmarked.
TEST_F(FileReplace, ScratchFolderSavesReplaceAsOthersDo) {
    ASSERT_EQ(Save(At("a.png"), "old"), 0);
    ASSERT_EQ(::chmod(At("a.png").c_str(), 0640), 0);
    platform::AddScratchFolder(Folder() + "/");
    EXPECT_EQ(Save(At("a.png"), "new"), 0);
    EXPECT_EQ(Save(At("b.png"), "b"), 0);
    EXPECT_EQ(Slurp(At("a.png")), "new");
    struct stat st {};
    ASSERT_EQ(::stat(At("a.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{"a.png", "b.png"}));
    platform::RemoveScratchFolder(Folder());
    EXPECT_EQ(Save(At("b.png"), "bb"), 0);
    EXPECT_EQ(Slurp(At("b.png")), "bb");
}

namespace {

bool IsFolder(const std::string& path, mode_t mode) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 07777) == mode;
}

}  // namespace

// The settings folder is made through the user's own links (a home folder
// that is itself a link), at any mode the umask leaves, with names up to the
// limit on a name's length, and where it already exists.
TEST_F(FileReplace, MakeFoldersGoesThroughOwnLinks) {
    ASSERT_EQ(::mkdir(At("realhome").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(At("realhome").c_str(), At("home").c_str()), 0);
    ASSERT_TRUE(WritePlain(At("realhome/file"), "x"));
    const std::string longest(NAME_MAX, 'n');
    const struct {
        std::string Given;
        std::string Made;
        int Result;
    } cases[] = {
        {At("home/.config/app"), At("realhome/.config/app"), 0},
        {At("home/.config/app/"), At("realhome/.config/app"), 0},  // now there already
        {At("home/") + longest + "/" + longest, At("realhome/") + longest + "/" + longest, 0},
        {At("home/") + longest + "n/a", "", ENAMETOOLONG},
        {At("home/file/a"), "", ENOTDIR},
        {At("home/file"), "", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        EXPECT_EQ(platform::MakeFolders(c.Given, 0700), c.Result);
        if (c.Result == 0) {
            EXPECT_TRUE(IsFolder(c.Made, 0700));
        }
    }
    EXPECT_TRUE(IsLink(At("home")));
}

// Another user's link at a folder level of the path, in a sticky
// world-writable folder, is refused as a save refuses it, and nothing is made
// where it points; where a save would follow it, the folders are made there.
TEST_F(FileReplace, MakeFoldersRefusesAnotherUsersLinkInASharedFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
    const testsupport::SymlinkProtectionOff unprotected;
    if (!unprotected.Active()) GTEST_SKIP() << "fs.protected_symlinks cannot be set to 0 here";
    for (const auto& c : kLinkFolderCases) {
        SCOPED_TRACE(c.Folder);
        const std::string folder = At(c.Folder), pointed = folder + "-pointed";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(pointed.c_str(), 0755), 0);
        const std::string link = folder + "/planted";
        ASSERT_NO_FATAL_FAILURE(PlantLink(folder, pointed, c));
        EXPECT_EQ(platform::MakeFolders(link + "/.config/app", 0700), c.Result);
        EXPECT_EQ(IsFolder(pointed + "/.config/app", 0700), c.Result == 0);
        if (c.Result != 0) {
            EXPECT_EQ(Entries(pointed), std::vector<std::string>{});
        }
    }
}
