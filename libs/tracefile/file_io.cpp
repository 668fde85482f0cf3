#include "libs/tracefile/file_io.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libs/tracefile/tracefile.h"
#include "platform/file_replace.h"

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
    case EFBIG: return kErrNoSpace;
    case EINVAL:
    case EILSEQ: return kErrInvalidPath;
    default: return kErrFileSystem;
    }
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
    const int err = platform::ReplaceFileContents(requested, bytes.data(), bytes.size());
    return err == 0 ? 0 : WriteErrorCode(err);
}

}  // namespace tracefile::detail
