#include "platform/zip_extract.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QByteArray>
#include <array>
#include <cerrno>
#include <string>
#include <vector>

namespace platform {

namespace {

// Closes a descriptor when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            Reset();
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

class Archive {
public:
    explicit Archive(zip_t* z) : z_(z) {}
    ~Archive() {
        if (z_) zip_discard(z_);
    }
    zip_t* Get() const { return z_; }

private:
    zip_t* z_;
};

ZipResult FromErrno(int err) {
    return err == EROFS || err == EACCES || err == EPERM ? ZipResult::ReadOnly : ZipResult::WriteFailed;
}

// The name's components, or an empty list when it is not a safe relative
// path. A final "/" marks a folder.
std::vector<std::string> SplitSafe(const std::string& name, bool& isFolder) {
    std::vector<std::string> parts;
    isFolder = !name.empty() && name.back() == '/';
    if (name.empty() || name.front() == '/') return {};
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos ||
        name.find(':') != std::string::npos)
        return {};
    const std::string body = isFolder ? name.substr(0, name.size() - 1) : name;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = body.find('/', start);
        const std::string part = body.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return {};
        parts.push_back(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool IsLinkOrSpecial(zip_t* z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return true;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Opens (creating when missing) the folder `name` inside `parent`, never
// through a link.
int OpenFolderAt(int parent, const std::string& name, Fd& out) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            out = Fd(fd);
            return 0;
        }
        if (errno != ENOENT || attempt > 0) return errno;
        if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    }
    return EIO;
}

struct Entry {
    zip_uint64_t Index = 0;
    std::vector<std::string> Parts;
    bool IsFolder = false;
    zip_uint64_t Size = 0;
};

ZipResult WriteEntry(zip_t* z, const Entry& e, int destination) {
    Fd folder(::dup(destination));
    const std::size_t folders = e.IsFolder ? e.Parts.size() : e.Parts.size() - 1;
    for (std::size_t k = 0; k < folders; ++k) {
        Fd next;
        if (const int err = OpenFolderAt(folder.Get(), e.Parts[k], next); err != 0) return FromErrno(err);
        folder = std::move(next);
    }
    if (e.IsFolder) return ZipResult::Done;

    const std::string& name = e.Parts.back();
    std::string temp;
    Fd out;
    for (int n = 0; n < 100 && out.Get() < 0; ++n) {
        temp = "." + name.substr(0, 200) + ".part" + std::to_string(::getpid()) + "_" + std::to_string(n);
        const int fd = ::openat(folder.Get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            out = Fd(fd);
        else if (errno != EEXIST)
            return FromErrno(errno);
    }
    if (out.Get() < 0) return ZipResult::WriteFailed;
    auto dropTemp = [&] {
        out.Reset();
        ::unlinkat(folder.Get(), temp.c_str(), 0);
    };

    zip_file_t* in = zip_fopen_index(z, e.Index, 0);
    if (!in) {
        dropTemp();
        return ZipResult::NotReadable;
    }
    std::array<char, 1 << 16> buffer;
    zip_uint64_t total = 0;
    ZipResult result = ZipResult::Done;
    for (;;) {
        const zip_int64_t got = zip_fread(in, buffer.data(), buffer.size());
        if (got < 0) {
            result = ZipResult::NotReadable;
            break;
        }
        if (got == 0) break;
        total += static_cast<zip_uint64_t>(got);
        if (total > e.Size) {
            result = ZipResult::TooLarge;
            break;
        }
        const char* p = buffer.data();
        zip_int64_t left = got;
        while (left > 0) {
            const ssize_t w = ::write(out.Get(), p, static_cast<std::size_t>(left));
            if (w < 0) {
                if (errno == EINTR) continue;
                result = FromErrno(errno);
                break;
            }
            p += w;
            left -= w;
        }
        if (result != ZipResult::Done) break;
    }
    if (zip_fclose(in) != 0 && result == ZipResult::Done) result = ZipResult::NotReadable;
    if (result == ZipResult::Done && total != e.Size) result = ZipResult::TooLarge;
    if (result == ZipResult::Done && ::close(out.Release()) != 0) result = FromErrno(errno);
    if (result != ZipResult::Done) {
        dropTemp();
        return result;
    }
    // renameat replaces whatever stands at the name (a link included) and
    // never writes through it.
    if (::renameat(folder.Get(), temp.c_str(), folder.Get(), name.c_str()) != 0) {
        const int err = errno;
        ::unlinkat(folder.Get(), temp.c_str(), 0);
        return FromErrno(err);
    }
    return ZipResult::Done;
}

}  // namespace

bool IsSafeZipEntryName(const QString& name) {
    bool folder = false;
    return !SplitSafe(name.toStdString(), folder).empty();
}

ZipResult ExtractZip(const QString& archive, const QString& destination) {
    int error = 0;
    const QByteArray path = archive.toUtf8();
    Archive za(zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!za.Get()) return ZipResult::NotReadable;
    zip_t* z = za.Get();

    // Every entry is checked before anything is written.
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0) return ZipResult::NotReadable;
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) return ZipResult::NotReadable;
        if (!(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) return ZipResult::NotReadable;
        Entry e;
        e.Index = static_cast<zip_uint64_t>(i);
        e.Parts = SplitSafe(st.name, e.IsFolder);
        if (e.Parts.empty()) return ZipResult::UnsafeEntry;
        if (IsLinkOrSpecial(z, e.Index)) return ZipResult::UnsafeEntry;
        if (st.size > kZipMaxEntryBytes) return ZipResult::TooLarge;
        e.Size = st.size;
        entries.push_back(std::move(e));
    }

    const QByteArray dest = destination.toUtf8();
    Fd root(::open(dest.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (root.Get() < 0) return FromErrno(errno);
    for (const Entry& e : entries)
        if (const ZipResult r = WriteEntry(z, e, root.Get()); r != ZipResult::Done) return r;
    return ZipResult::Done;
}

int MakeArchiveFolder(const QString& parent, const QString& name) {
    const QByteArray p = parent.toUtf8();
    Fd root(::open(p.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.Get() < 0) return errno;
    const std::string n = name.toStdString();
    Fd folder;
    const int fd = ::openat(root.Get(), n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    if (errno != ENOENT) return errno == ELOOP || errno == ENOTDIR ? EEXIST : errno;
    return ::mkdirat(root.Get(), n.c_str(), 0777) == 0 ? 0 : errno;
}

int DeleteFilesIn(const QString& folder) {
    const QByteArray p = folder.toUtf8();
    const int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    int first = 0;
    while (dirent* e = ::readdir(dir)) {
        struct stat st;
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(fd, e->d_name, 0) != 0 && first == 0) first = errno;
    }
    ::closedir(dir);
    return first;
}

}  // namespace platform
