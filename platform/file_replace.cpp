#include "platform/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <set>
#include <tuple>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

int WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, bytes + done, size - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(w);
    }
    return 0;
}

namespace {

// The kernel's protected-symlinks rule for a link with the given owner.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    if (link.st_uid == ::geteuid()) return true;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || folder.st_uid == link.st_uid;
}

// Flushes what an open descriptor reaches: its whole file system (the files
// written there and the folders' entries) where asked or where it is not the
// folder's own, then the folder itself.
int FlushThrough(int fd, bool isFolder, bool wholeFileSystem) {
    if ((wholeFileSystem || !isFolder) && ::syncfs(fd) != 0) return errno;
    if (isFolder && ::fsync(fd) != 0 && errno != EINVAL) return errno;
    return 0;
}

// Flushes the folder's entries through the folder, or where it cannot be
// opened for reading (a folder that may be written but not read), through
// held, a descriptor on a file the writer made there: 0 or errno.
int SyncFolder(const std::string& folder, int held) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return held >= 0 ? FlushThrough(held, false, true) : errno;
    const int rc = FlushThrough(fd, true, false);
    ::close(fd);
    return rc;
}

// A write over the file-size limit fails with EFBIG instead of ending the
// process, so the temporary file goes and the failure is reported. A handler
// the program installed itself is left alone.
void IgnoreFileSizeSignal() {
    static const bool once = [] {
        struct sigaction now {};
        if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)once;
}

// A save's temporary file is ".<name>.tmp-QL518300C-XXXXXX": the program's
// name tells it from a user's own hidden files, and only that shape is swept.
constexpr char kTempMark[] = ".tmp-QL518300C-";
constexpr std::size_t kTempMarkLength = sizeof kTempMark - 1;
constexpr std::size_t kTempSuffixLength = 6;
constexpr time_t kStaleAge = 24 * 60 * 60;

bool IsTempSuffixChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsTempName(const std::string& n) {
    const std::size_t tail = kTempMarkLength + kTempSuffixLength;
    if (n.size() < 2 + tail || n.front() != '.') return false;
    if (n.compare(n.size() - tail, kTempMarkLength, kTempMark) != 0) return false;
    for (std::size_t i = n.size() - kTempSuffixLength; i < n.size(); ++i)
        if (!IsTempSuffixChar(n[i])) return false;
    return true;
}

// The temporary name beside path, its last six characters still "XXXXXX".
// Where the whole name would pass the file system's limit on a name, the
// target's name is cut (before a whole UTF-8 character) so that it fits:
// the temporary name only has to tell whose it is, not hold the target.
std::string TempTemplate(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr std::size_t kRoom = NAME_MAX - 1 - kTempMarkLength - kTempSuffixLength;
    if (name.size() > kRoom) {
        std::size_t cut = kRoom;
        while (cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + name + kTempMark +
           std::string(kTempSuffixLength, 'X');
}

// Fills the last six characters with random letters and digits.
void RandomizeTemp(std::string& temp) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char r[kTempSuffixLength] = {};
    if (::getrandom(r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) {
        static unsigned counter = 0;
        const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u ^ static_cast<unsigned>(::time(nullptr)) ^
                              ++counter * 40503u;
        for (std::size_t i = 0; i < sizeof r; ++i) r[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    for (std::size_t i = 0; i < kTempSuffixLength; ++i)
        temp[temp.size() - kTempSuffixLength + i] = kChars[r[i] % (sizeof kChars - 1)];
}

// Removes this user's own temporary files older than a day from the folder:
// what a save killed before its rename left behind. Links, folders and other
// users' files stay. A folder is read once in the process's life (a folder
// made anew at the same path counts as another), not at every save into it.
void SweepStaleTemps(const std::string& folder, const struct stat& st) {
    {
        static std::mutex lock;
        static std::set<std::tuple<std::string, dev_t, ino_t>> swept;
        const std::lock_guard<std::mutex> guard(lock);
        if (!swept.emplace(folder, st.st_dev, st.st_ino).second) return;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name(e->d_name);
        if (!IsTempName(name)) continue;
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtime < kStaleAge) continue;
        ::unlinkat(fd, name.c_str(), 0);
    }
    ::closedir(dir);
}

// Writes all bytes, gives the file its mode and flushes it (not in a
// scratch folder). 0 or errno.
int FillFile(int fd, const void* data, std::size_t size, mode_t mode, bool durable) {
    if (const int rc = WriteAll(fd, data, size)) return rc;
    if (::fchmod(fd, mode) != 0) return errno;
    if (durable && ::fsync(fd) != 0) return errno;
    return 0;
}

std::mutex g_scratchLock;
std::vector<std::string> g_scratchFolders;

bool IsScratchFolder(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(g_scratchLock);
    return std::find(g_scratchFolders.begin(), g_scratchFolders.end(), folder) != g_scratchFolders.end();
}

// Without a trailing slash, as FolderOf gives it.
std::string PlainFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Gives the anonymous file a fresh temporary name in its folder. 0 or errno.
int LinkAnonymous(int fd, std::string& temp) {
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        RandomizeTemp(temp);
        // Linking by descriptor needs a capability, linking through /proc a
        // mounted /proc. A name taken meanwhile: another one.
        if (::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno == ENOENT || errno == EPERM)
            if (::linkat(AT_FDCWD, proc, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Writes the file without a name (O_TMPFILE), so that a process killed
// meanwhile leaves nothing; once complete, links it under a temporary name
// (a link cannot replace a name) and renames that over the target. ENOTSUP
// where the kernel or the file system has no anonymous files or the link
// cannot be made: the caller writes a named temporary file instead.
// A durable save keeps the new file's descriptor (flushed already) after the
// rename in *held, for the folder's flush; otherwise held stays -1.
int ReplaceThroughAnonymous(const std::string& folder, const std::string& path, const void* data, std::size_t size,
                            mode_t mode, bool durable, int* held) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return ENOTSUP;
    if (const int rc = FillFile(fd, data, size, mode, durable)) {
        ::close(fd);
        return rc;
    }
    std::string temp = TempTemplate(path);
    const int linked = LinkAnonymous(fd, temp);
    int rc = linked == ENOSPC || linked == EDQUOT || linked == EROFS ? linked : linked != 0 ? ENOTSUP : 0;
    if (rc == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        rc = errno;
        ::unlink(temp.c_str());
    }
    if (rc == 0 && durable)
        *held = fd;
    else
        ::close(fd);  // flushed already, or a scratch file
    return rc;
}

// The same through a named temporary file, removed on any failure.
int ReplaceThroughNamed(const std::string& path, const void* data, std::size_t size, mode_t mode, bool durable,
                        int* held) {
    std::string temp = TempTemplate(path);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return errno;
    int rc = FillFile(fd, data, size, mode, durable);
    // A file not flushed reports a late write error at its close.
    if (!durable && ::close(fd) != 0 && rc == 0) rc = errno;
    if (rc == 0 && ::rename(temp.c_str(), path.c_str()) != 0) rc = errno;
    if (rc != 0) ::unlink(temp.c_str());
    if (durable) {
        if (rc == 0)
            *held = fd;
        else
            ::close(fd);
    }
    return rc;
}

// Walks a save's path one name at a time from "/" or the working folder,
// opening each folder without following a link (O_NOFOLLOW), so that every
// link met, as a folder or as the file, passes MayFollow before it is
// followed. The result names the folders as reached: it holds no link.
class SavePathWalk {
public:
    explicit SavePathWalk(const std::string& path) : absolute_(path.front() == '/') {
        Push(path);
        folder_ = ::open(absolute_ ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    ~SavePathWalk() {
        if (folder_ >= 0) ::close(folder_);
    }
    SavePathWalk(const SavePathWalk&) = delete;
    SavePathWalk& operator=(const SavePathWalk&) = delete;

    int Run(std::string& target) {
        if (folder_ < 0) return errno;
        while (!rest_.empty()) {
            const std::string name = rest_.front();
            rest_.pop_front();
            if (rest_.empty()) return File(name, target);
            if (name == ".") continue;
            if (const int rc = Folder(name)) return Failed(rc, target);
        }
        return Failed(ENOENT, target);
    }

private:
    static constexpr int kMaxLinks = 40;  // as the kernel's limit on nested links

    // The names of the path or of a link's text, in front of what is left.
    void Push(const std::string& text) {
        std::deque<std::string> parts;
        for (std::size_t at = 0; at <= text.size();) {
            std::size_t end = text.find('/', at);
            if (end == std::string::npos) end = text.size();
            if (end > at) parts.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        rest_.insert(rest_.begin(), parts.begin(), parts.end());
    }

    std::string Text(const std::string& name) const {
        std::string out = absolute_ ? "/" : "";
        for (const std::string& f : reached_) out += f + "/";
        return out + name;
    }

    void MoveTo(int fd) {
        ::close(folder_);
        folder_ = fd;
    }

    int Folder(const std::string& name) {
        const int fd = ::openat(folder_, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            MoveTo(fd);
            if (name != "..")
                reached_.push_back(name);
            else if (!reached_.empty() && reached_.back() != "..")
                reached_.pop_back();
            else if (!absolute_)
                reached_.push_back(name);
            return 0;
        }
        const int err = errno;
        struct stat lst {};
        if ((err == ENOTDIR || err == ELOOP) && ::fstatat(folder_, name.c_str(), &lst, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(lst.st_mode))
            return Follow(name, lst);
        return err;
    }

    int File(const std::string& name, std::string& target) {
        struct stat lst {};
        if (::fstatat(folder_, name.c_str(), &lst, AT_SYMLINK_NOFOLLOW) != 0) {
            if (fileLink_.empty() && errno != ENOENT) return errno;
            target = fileLink_.empty() ? Text(name) : fileLink_;  // a new file, or a dangling link replaced
            return 0;
        }
        if (!S_ISLNK(lst.st_mode)) {
            target = Text(name);
            return 0;
        }
        if (fileLink_.empty()) fileLink_ = Text(name);
        if (const int rc = Follow(name, lst)) return Failed(rc, target);
        return Run(target);
    }

    // Puts the link's text in front of what is left, where the rule allows.
    int Follow(const std::string& name, const struct stat& link) {
        struct stat here {};
        if (::fstat(folder_, &here) != 0) return errno;
        if (!MayFollow(link, here)) return kRefused;
        if (++links_ > kMaxLinks) return ELOOP;
        char buf[PATH_MAX];
        const ssize_t n = ::readlinkat(folder_, name.c_str(), buf, sizeof buf);
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= sizeof buf) return ENAMETOOLONG;
        if (n == 0) return ENOENT;
        if (buf[0] == '/') {
            const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (root < 0) return errno;
            MoveTo(root);
            reached_.clear();
            absolute_ = true;
        }
        Push(std::string(buf, static_cast<std::size_t>(n)));
        return 0;
    }

    // A refused link stays refused; any other failure after the file's own
    // link was followed means that link names nothing: it is replaced.
    int Failed(int rc, std::string& target) const {
        if (rc == kRefused) return EINVAL;
        if (fileLink_.empty()) return rc;
        target = fileLink_;
        return 0;
    }

    static constexpr int kRefused = -1;
    bool absolute_;
    int folder_ = -1;
    std::deque<std::string> rest_;
    std::vector<std::string> reached_;  // the real folders passed, ".." only at the start of a relative path
    std::string fileLink_;              // where the file's first link stands, once it was followed
    int links_ = 0;
};

}  // namespace

int ResolveSaveTarget(const std::string& path, std::string& target) {
    if (path.empty()) return ENOENT;
    SavePathWalk walk(path);
    return walk.Run(target);
}

int OpenLinkFreeFolder(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    int folder = ::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t at = 0; folder >= 0 && at < path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        if (end > at) {
            const std::string name = path.substr(at, end - at);
            const int next = ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int err = errno;
            ::close(folder);
            folder = next;
            errno = err;
        }
        at = end + 1;
    }
    return folder;
}

int ReplaceFileContents(const std::string& requested, const void* data, std::size_t size, mode_t newFileMode,
                        bool flushFolder) {
    if (requested.empty() || requested.back() == '/') return EINVAL;
    if (requested.size() >= PATH_MAX) return ENAMETOOLONG;
    std::string path;
    if (const int rc = ResolveSaveTarget(requested, path)) return rc;
    if (path.size() >= PATH_MAX) return ENAMETOOLONG;

    const std::string folder = FolderOf(path);
    struct stat dst {};
    if (::stat(folder.c_str(), &dst) != 0) return errno;
    if (!S_ISDIR(dst.st_mode)) return ENOTDIR;

    struct stat st {};
    mode_t mode;
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && !S_ISLNK(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (!S_ISREG(st.st_mode)) return EINVAL;
        // A file without any write permission is read-only for everyone, the
        // superuser included.
        if ((st.st_mode & 0222) == 0) return EACCES;
        if (::access(path.c_str(), W_OK) != 0) return errno == EROFS ? EROFS : EACCES;
        mode = st.st_mode & 07777;
    } else if (newFileMode == kModeFromUmask) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    } else {
        mode = newFileMode & 07777;
    }

    if (TempTemplate(path).size() >= PATH_MAX) return ENAMETOOLONG;
    IgnoreFileSizeSignal();
    SweepStaleTemps(folder, dst);
    // A new file whose folder the caller flushes later is flushed with it
    // there; a file replaced is flushed before it takes the old one's place.
    const bool durable = !IsScratchFolder(folder) && (flushFolder || exists);
    int held = -1;
    int rc = ReplaceThroughAnonymous(folder, path, data, size, mode, durable, &held);
    if (rc == ENOTSUP) rc = ReplaceThroughNamed(path, data, size, mode, durable, &held);
    // The rename is durable only once the folder is on disk too.
    if (rc == 0 && durable && flushFolder) rc = SyncFolder(folder, held);
    if (held >= 0) ::close(held);
    return rc;
}

int FlushFolder(const std::string& folder, const std::vector<std::string>& written, bool wholeFileSystem) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool isFolder = fd >= 0;
    int error = isFolder ? 0 : errno;
    if (!isFolder) {
        // A folder that may be written but not read: one of the files written
        // there instead, for reading or, where it may not be read, writing.
        // Files all removed since are no failure.
        if (!written.empty()) error = 0;
        for (const std::string& file : written) {
            for (const int access : {O_RDONLY, O_WRONLY}) {
                fd = ::open(file.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0 || errno != EACCES) break;
            }
            if (fd >= 0) break;
            if (errno != ENOENT) error = errno;
        }
        if (fd < 0) return error;
    }
    const int rc = FlushThrough(fd, isFolder, wholeFileSystem);
    ::close(fd);
    return rc;
}

void AddScratchFolder(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(g_scratchLock);
    g_scratchFolders.push_back(PlainFolder(folder));
}

void RemoveScratchFolder(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(g_scratchLock);
    const auto at = std::find(g_scratchFolders.begin(), g_scratchFolders.end(), PlainFolder(folder));
    if (at != g_scratchFolders.end()) g_scratchFolders.erase(at);
}

int MakeFolders(const std::string& given, mode_t mode) {
    std::string path = given;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) return EINVAL;
    if (path == "/") return 0;
    // Each level is reached as a save reaches its folder: a link on the way
    // is followed only where a save would follow it, and the folder is made
    // in the link-free folder reached, never through a link.
    std::string real;
    int rc = ResolveSaveTarget(path, real);
    if (rc == ENOENT) {
        const std::string parent = FolderOf(path);
        if (parent == path || parent == "." || parent == "/") return rc;
        if ((rc = MakeFolders(parent, mode)) != 0) return rc;
        rc = ResolveSaveTarget(path, real);
    }
    if (rc != 0) return rc;
    const std::size_t slash = real.rfind('/');
    const std::string name = slash == std::string::npos ? real : real.substr(slash + 1);
    const int folder = OpenLinkFreeFolder(FolderOf(real));
    if (folder < 0) return errno;
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        ::close(folder);
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    }
    if (::mkdirat(folder, name.c_str(), mode) != 0) {
        // Made meanwhile: a folder is as good as one made here.
        rc = errno;
        if (rc == EEXIST && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            rc = S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
        ::close(folder);
        return rc;
    }
    // mkdir applies the umask; a folder made here gets the mode asked for.
    // Without a mounted /proc the C library cannot change a mode without
    // following a link: the new folder is opened (not following one) instead.
    rc = ::fchmodat(folder, name.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    if (rc == EOPNOTSUPP) {
        const int made = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        rc = made >= 0 && ::fchmod(made, mode) == 0 ? 0 : errno;
        if (made >= 0) ::close(made);
    }
    ::close(folder);
    return rc;
}

}  // namespace platform
