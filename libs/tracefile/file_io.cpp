#include "libs/tracefile/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libs/tracefile/tracefile.h"

namespace tracefile::detail {
namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int f = fd_;
        fd_ = -1;
        return f;
    }

private:
    int fd_;
};

int CommonCode(int err) {
    switch (err) {
        case ENAMETOOLONG: return kErrPathTooLong;
        case ENOMEM: return kErrNoMemory;
        case ENXIO:
        case ENODEV:
#ifdef ENOMEDIUM
        case ENOMEDIUM:
#endif
            return kErrNoMedia;
        case EROFS: return kErrWriteProtected;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
        case EFBIG:
            return kErrNoSpace;
        case EINVAL:
        case EILSEQ: return kErrInvalidPath;
        default: return kErrFileSystem;
    }
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

int ReadErrorCode(int err) {
    switch (err) {
        case ENOENT: return kErrNoFile;
        case ENOTDIR: return kErrNoDir;
        case EACCES:
        case EPERM:
        case EISDIR: return kErrNotReadable;
        default: return CommonCode(err);
    }
}

int WriteErrorCode(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return kErrNoDir;
        case EACCES:
        case EPERM: return kErrReadOnly;
        case EISDIR: return kErrDirExists;
        case EEXIST: return kErrFileExists;
        default: return CommonCode(err);
    }
}

int ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
    if (path.empty() || path.back() == '/') return kErrInvalidPath;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return ReadErrorCode(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return ReadErrorCode(errno);
    if (!S_ISREG(st.st_mode)) return kErrNotReadable;
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > kMaxFileSize) return kErrNotReadable;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t r = ::read(fd.get(), out.data() + got, out.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return ReadErrorCode(errno);
        }
        if (r == 0) break;  // the file shrank while being read
        got += static_cast<std::size_t>(r);
    }
    out.resize(got);
    return 0;
}

int ReplaceFile(const std::string& requested, const std::vector<std::uint8_t>& bytes) {
    if (requested.empty() || requested.back() == '/') return kErrInvalidPath;
    if (requested.size() >= PATH_MAX) return kErrPathTooLong;
    // Write through a symbolic link to the file it names.
    std::string path = requested;
    struct stat lst {};
    if (::lstat(requested.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char* real = ::realpath(requested.c_str(), nullptr);
        if (real) {
            path = real;
            std::free(real);
        }
    }
    const std::string folder = FolderOf(path);
    struct stat dst {};
    if (::stat(folder.c_str(), &dst) != 0) return WriteErrorCode(errno);
    if (!S_ISDIR(dst.st_mode)) return kErrNoDir;

    struct stat st {};
    mode_t mode;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) return kErrDirExists;
        if (!S_ISREG(st.st_mode)) return kErrInvalidPath;
        // A file without any write permission is read-only for everyone, the
        // superuser included.
        if ((st.st_mode & 0222) == 0) return kErrReadOnly;
        if (::access(path.c_str(), W_OK) != 0) return errno == EROFS ? kErrWriteProtected : kErrReadOnly;
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + name +
                       ".tmp-XXXXXX";
    if (temp.size() >= PATH_MAX) return kErrPathTooLong;
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return WriteErrorCode(errno);

    auto fail = [&](int err) {
        const int code = WriteErrorCode(err);
        ::close(fd.release());
        ::unlink(temp.c_str());
        return code;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(w);
    }
    if (::fchmod(fd.get(), mode) != 0) return fail(errno);
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (::close(fd.release()) != 0) {
        const int code = WriteErrorCode(errno);
        ::unlink(temp.c_str());
        return code;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int code = WriteErrorCode(errno);
        ::unlink(temp.c_str());
        return code;
    }
    return 0;
}

}  // namespace tracefile::detail
