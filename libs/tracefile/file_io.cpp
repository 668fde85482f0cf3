#include "libs/tracefile/file_io.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <mutex>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libs/tracefile/file_codes.h"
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

// Anonymous memory for large images, aligned to huge pages where the system
// offers them, so that it is faulted in a few steps rather than page by page.
// Fresh memory costs most of a large read (the system clears every page), so
// the memory of the last image let go is kept as a spare for the next one
// (reading a large file again alternates between two images). The spare is
// marked free to the system, which takes it back when it needs memory.
constexpr std::size_t kHugePage = 2u << 20;

class LargeImages {
public:
    std::shared_ptr<std::uint8_t> Get(std::size_t size) {
        const std::size_t length = (size + kHugePage - 1) / kHugePage * kHugePage;
        std::uint8_t* p = nullptr;
        std::size_t have = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (spare_ && spareLength_ >= length) {
                p = spare_;
                have = spareLength_;
                spare_ = nullptr;
                spareLength_ = 0;
            }
        }
        if (!p) {
            p = Map(length);
            have = length;
        }
        if (!p) return nullptr;
        return std::shared_ptr<std::uint8_t>(p, [this, have](std::uint8_t* q) { Give(q, have); });
    }

private:
    static std::uint8_t* Map(std::size_t length) {
        void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) return nullptr;
        auto* base = static_cast<std::uint8_t*>(raw);
        const std::size_t head = (kHugePage - reinterpret_cast<std::uintptr_t>(base) % kHugePage) % kHugePage;
        if (head > 0) ::munmap(base, head);
        ::munmap(base + head + length, kHugePage - head);
#ifdef MADV_HUGEPAGE
        ::madvise(base + head, length, MADV_HUGEPAGE);
#endif
        return base + head;
    }

    // The larger of the spare and the image let go stays.
    void Give(std::uint8_t* p, std::size_t length) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (spare_ && spareLength_ >= length) {
            ::munmap(p, length);
            return;
        }
        if (spare_) ::munmap(spare_, spareLength_);
#ifdef MADV_FREE
        ::madvise(p, length, MADV_FREE);
#endif
        spare_ = p;
        spareLength_ = length;
    }

    std::mutex mutex_;
    std::uint8_t* spare_ = nullptr;
    std::size_t spareLength_ = 0;
};

// Whether the file at the path exists and may not be written by this user,
// as platform::ReplaceFileContents asks before it writes anything.
bool FileRefusesWriting(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

LargeImages& TheLargeImages() {
    static LargeImages* images = new LargeImages;  // outlives every image
    return *images;
}

}  // namespace

void FileImage::ReleaseLarge() {
    if (!owner_) return;
    owner_.reset();
    data_ = nullptr;
    size_ = 0;
}

std::uint8_t* FileImage::Reserve(std::size_t size) {
    owner_.reset();
    data_ = nullptr;
    size_ = 0;
    if (size > kSmallImageBytes) {
        std::shared_ptr<std::uint8_t> large = TheLargeImages().Get(size);
        if (!large) return nullptr;
        std::uint8_t* p = large.get();
        owner_ = std::move(large);
        return p;
    }
    if (size > smallCapacity_ || !small_) {
        small_.reset(new (std::nothrow) std::uint8_t[std::max<std::size_t>(size, 1)]);
        smallCapacity_ = small_ ? std::max<std::size_t>(size, 1) : 0;
        if (!small_) return nullptr;
    }
    return small_.get();
}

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

int ReadWholeFile(const std::string& path, FileImage& out) {
    if (path.empty() || path.back() == '/') return kErrInvalidPath;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return ReadErrorCode(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return ReadErrorCode(errno);
    if (!S_ISREG(st.st_mode)) return kErrNotReadable;
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > kMaxFileSize) return kErrNotReadable;
    out.identity_ = {static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    std::uint8_t* p = out.Reserve(size);
    if (!p) return kErrNoMemory;
    std::size_t got = 0;
    while (got < size) {
        const ssize_t r = ::read(fd.get(), p + got, size - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            out.ReleaseLarge();
            return ReadErrorCode(errno);
        }
        if (r == 0) break;  // the file shrank while being read
        got += static_cast<std::size_t>(r);
    }
    out.data_ = p;
    out.size_ = got;
    return 0;
}

int ReplaceFile(const std::string& requested, const std::vector<std::uint8_t>& bytes) {
    if (requested.empty() || requested.back() == '/') return kErrInvalidPath;
    if (requested.size() >= PATH_MAX) return kErrPathTooLong;
    const int err = platform::ReplaceFileContents(requested, bytes.data(), bytes.size());
    if (err == 0) return 0;
    // Refused: by the file, which is asked first, or else by its folder,
    // where the new file is written before it takes the old one's place.
    if ((err == EACCES || err == EPERM) && !FileRefusesWriting(requested)) return kErrFolderNotWritable;
    return WriteErrorCode(err);
}

}  // namespace tracefile::detail
