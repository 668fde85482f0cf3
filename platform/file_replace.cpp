#include "platform/file_replace.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The kernel's protected-symlinks rule for a link with the given owner.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    if (link.st_uid == ::geteuid()) return true;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || folder.st_uid == link.st_uid;
}

int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return rc;
}

}  // namespace

int ResolveSaveTarget(const std::string& path, std::string& target) {
    constexpr int kMaxHops = 40;  // as the kernel's limit on nested links
    std::string at = path;
    for (int hop = 0; hop <= kMaxHops; ++hop) {
        struct stat lst {};
        if (::lstat(at.c_str(), &lst) != 0) {
            if (hop == 0 && errno != ENOENT) return errno;
            target = path;  // a new file, or a dangling link replaced by a file
            return 0;
        }
        if (!S_ISLNK(lst.st_mode)) {
            target = at;
            return 0;
        }
        const std::string folder = FolderOf(at);
        struct stat dst {};
        if (::stat(folder.c_str(), &dst) != 0) return errno;
        if (!MayFollow(lst, dst)) return EINVAL;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), buf, sizeof buf);
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= sizeof buf) return ENAMETOOLONG;
        const std::string next(buf, static_cast<std::size_t>(n));
        at = next.front() == '/' ? next : FolderOf(at) + "/" + next;
    }
    target = path;  // a loop: the link itself is replaced
    return 0;
}

int ReplaceFileContents(const std::string& requested, const void* data, std::size_t size, mode_t newFileMode) {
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
    if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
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

    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + name + ".tmp-XXXXXX";
    if (temp.size() >= PATH_MAX) return ENAMETOOLONG;
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return errno;

    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return err;
    };
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, bytes + done, size - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(w);
    }
    if (::fchmod(fd, mode) != 0) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
    // The rename is durable only once the folder is on disk too.
    return SyncFolder(folder);
}

int MakeFolders(const std::string& given, mode_t mode) {
    std::string path = given;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) return EINVAL;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const std::string parent = FolderOf(path);
    if (parent != path && parent != "." && parent != "/")
        if (const int rc = MakeFolders(parent, mode)) return rc;
    if (::mkdir(path.c_str(), mode) != 0) return errno == EEXIST ? 0 : errno;
    // mkdir applies the umask; a folder made here gets the mode asked for.
    if (::chmod(path.c_str(), mode) != 0) return errno;
    return 0;
}

}  // namespace platform
