#include "platform/zip_extract.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <array>
#include <cctype>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "platform/file_replace.h"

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

// A staging folder is ".unzip-QL518300C-<pid>-<token>", the program's name
// in it and <token> sixteen hex digits drawn at random, and holds the mark
// file whose text is that token, written only once the folder is locked. No
// extraction writes a file of the mark's name (SplitSafe): only a folder this
// program staged carries both the name and its mark. Name and mark are both
// kept on the medium, so a stage is known again on a stick mounted anew,
// where device and inode numbers are new (FAT, exFAT, FUSE and network file
// systems do not keep them). A stage copied elsewhere whole under its own name
// is taken for a stage too: it holds a killed extraction's partial output.
// Until it is marked, its mode tells it from a folder an archive put there of
// the same name: private with the sticky bit, which no extracted folder gets
// (a medium that holds no modes keeps such an empty folder). The mark's name
// is one every file system takes (FAT, exFAT and a Windows share refuse a
// colon); earlier versions named their stages ".unzip-QL518300C-<pid>-<n>"
// and marked them with the folder's device and inode numbers, under
// "QL518300C:stage" before that: such a stage is still known where it was
// left and its numbers still hold.
constexpr char kStagePrefix[] = ".unzip-QL518300C-";
constexpr char kStageMark[] = "QL518300C-stage";
constexpr char kEarlierStageMark[] = "QL518300C:stage";
constexpr mode_t kStageMode = S_ISVTX | S_IRWXU;
constexpr std::size_t kTokenLength = 16;

// Whether a name component is the stage mark's as a file system that folds
// case and drops trailing dots and spaces (FAT, exFAT, a Windows share) sees
// it: such an entry would land as the mark itself.
bool IsStageMarkName(const std::string& part) {
    std::size_t end = part.size();
    while (end > 0 && (part[end - 1] == '.' || part[end - 1] == ' ')) --end;
    const std::size_t n = sizeof kStageMark - 1;
    if (end != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(part[i])) !=
            std::tolower(static_cast<unsigned char>(kStageMark[i])))
            return false;
    return true;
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
        if (part.empty() || part == "." || part == ".." || IsStageMarkName(part)) return {};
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

std::string Join(const std::vector<std::string>& parts, std::size_t count) {
    std::string out;
    for (std::size_t k = 0; k < count; ++k) out += (k ? "/" : "") + parts[k];
    return out;
}

// Opens the folder parts[0..count) below root, making what is missing.
int OpenPath(int root, const std::vector<std::string>& parts, std::size_t count, Fd& out) {
    Fd folder(::dup(root));
    if (folder.Get() < 0) return errno;
    for (std::size_t k = 0; k < count; ++k) {
        Fd next;
        if (const int err = OpenFolderAt(folder.Get(), parts[k], next); err != 0) return err;
        folder = std::move(next);
    }
    out = std::move(folder);
    return 0;
}

// Removes everything inside the open folder, never through a link.
void RemoveContents(int folder) {
    const int fd = ::dup(folder);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    std::vector<std::pair<std::string, bool>> items;
    while (dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        struct stat st;
        items.emplace_back(n, ::fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode));
    }
    for (const auto& [n, isDir] : items) {
        if (!isDir) {
            ::unlinkat(fd, n.c_str(), 0);
            continue;
        }
        const Fd sub(::openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sub.Get() >= 0) RemoveContents(sub.Get());
        ::unlinkat(fd, n.c_str(), AT_REMOVEDIR);
    }
    ::closedir(dir);
}

// Removes the folder `name` inside parent with everything below it, never
// through a link.
void RemoveTree(int parent, const std::string& name) {
    {
        const Fd folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.Get() >= 0) RemoveContents(folder.Get());
    }
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

// Writes one entry below the private folder `stage`.
ZipResult WriteEntry(zip_t* z, const Entry& e, int stage) {
    Fd folder;
    if (const int err = OpenPath(stage, e.Parts, e.IsFolder ? e.Parts.size() : e.Parts.size() - 1, folder); err != 0)
        return FromErrno(err);
    if (e.IsFolder) return ZipResult::Done;

    // A name given twice: the later entry stands.
    const std::string& name = e.Parts.back();
    ::unlinkat(folder.Get(), name.c_str(), 0);
    Fd out(::openat(folder.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.Get() < 0) return FromErrno(errno);

    zip_file_t* in = zip_fopen_index(z, e.Index, 0);
    if (!in) return ZipResult::NotReadable;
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
    return result;
}

// Moving the written entries from the private folder into the destination,
// undone step by step when one fails.
class Mover {
public:
    Mover(int destination, int staged, int old) : dest_(destination), staged_(staged), old_(old) {}
    ~Mover() {
        if (!done_) Undo();
    }

    // Makes the folder parts[0..count) of the destination when missing.
    int MakeFolder(const std::vector<std::string>& parts, std::size_t count) {
        Fd parent;
        if (const int err = OpenPath(dest_, parts, count - 1, parent); err != 0) return err;
        if (::mkdirat(parent.Get(), parts[count - 1].c_str(), 0777) == 0) {
            steps_.push_back({Step::Made, parts, count, 0});
            return 0;
        }
        if (errno != EEXIST) return errno;
        Fd check;
        return OpenFolderAt(parent.Get(), parts[count - 1], check);
    }

    // Moves the file in place; what stood at its name goes aside first.
    int MoveFile(const std::vector<std::string>& parts) {
        Fd from, to;
        const std::size_t folders = parts.size() - 1;
        if (const int err = OpenPath(staged_, parts, folders, from); err != 0) return err;
        if (const int err = OpenPath(dest_, parts, folders, to); err != 0) return err;
        const char* name = parts.back().c_str();
        struct stat st;
        int aside = -1;
        if (::fstatat(to.Get(), name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode)) return EISDIR;
            aside = next_++;
            if (::renameat(to.Get(), name, old_, std::to_string(aside).c_str()) != 0) return errno;
        } else if (errno != ENOENT) {
            return errno;
        }
        if (::renameat(from.Get(), name, to.Get(), name) != 0) {
            const int err = errno;
            if (aside >= 0) ::renameat(old_, std::to_string(aside).c_str(), to.Get(), name);
            return err;
        }
        steps_.push_back({Step::Moved, parts, parts.size(), aside});
        return 0;
    }

    void Commit() { done_ = true; }

private:
    struct Step {
        enum Kind { Made, Moved } What;
        std::vector<std::string> Parts;
        std::size_t Count;
        int Aside;
    };

    void Undo() {
        for (auto s = steps_.rbegin(); s != steps_.rend(); ++s) {
            Fd folder;
            if (OpenPath(dest_, s->Parts, s->Count - 1, folder) != 0) continue;
            const char* name = s->Parts[s->Count - 1].c_str();
            if (s->What == Step::Made) {
                ::unlinkat(folder.Get(), name, AT_REMOVEDIR);
            } else if (s->Aside >= 0) {
                ::renameat(old_, std::to_string(s->Aside).c_str(), folder.Get(), name);
            } else {
                ::unlinkat(folder.Get(), name, 0);
            }
        }
    }

    int dest_, staged_, old_;
    std::vector<Step> steps_;
    int next_ = 0;
    bool done_ = false;
};

std::string StageName(pid_t pid, const std::string& token) { return kStagePrefix + std::to_string(pid) + "-" + token; }

// A new stage's token: random, so that no other stage, here or on another
// system that wrote on the same medium, has it.
std::string NewToken() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t bits = QRandomGenerator::system()->generate64();
    std::string token(kTokenLength, '0');
    for (char& c : token) {
        c = kHex[bits & 15];
        bits >>= 4;
    }
    return token;
}

// The mark an earlier version wrote: the folder's device and inode numbers.
std::string EarlierMarkText(const struct stat& folder) {
    return std::to_string(static_cast<unsigned long long>(folder.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(folder.st_ino)) + "\n";
}

// The digits of name from `at` up to `end` (at most nine) as a number, or -1.
long Digits(const std::string& name, std::size_t at, std::size_t end) {
    if (end <= at || end - at > 9) return -1;
    long v = 0;
    for (std::size_t i = at; i < end; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        v = v * 10 + (name[i] - '0');
    }
    return v;
}

bool IsToken(const std::string& name, std::size_t at) {
    if (name.size() - at != kTokenLength) return false;
    for (std::size_t i = at; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])) && (name[i] < 'a' || name[i] > 'f')) return false;
    return true;
}

// What a staging folder's name tells: the process that made it and its token
// (empty for an earlier version's "<pid>-<n>"). Pid 0 for a name not exactly
// of either shape.
struct StageNameParts {
    pid_t Pid = 0;
    std::string Token;
};

StageNameParts ParseStageName(const std::string& name) {
    const std::size_t prefix = sizeof kStagePrefix - 1;
    if (name.compare(0, prefix, kStagePrefix) != 0) return {};
    const std::size_t dash = name.find('-', prefix);
    if (dash == std::string::npos) return {};
    const long pid = Digits(name, prefix, dash);
    if (pid <= 0) return {};
    if (IsToken(name, dash + 1)) return {static_cast<pid_t>(pid), name.substr(dash + 1)};
    const long n = Digits(name, dash + 1, name.size());
    if (n < 0 || name != kStagePrefix + std::to_string(pid) + "-" + std::to_string(n)) return {};
    return {static_cast<pid_t>(pid), {}};
}

// Whether the open folder, of a staging folder's name, is a staging folder
// of this user: a real folder holding this user's mark file (of either name)
// with the token of its name, or for an earlier version's name the folder's
// own device and inode numbers.
bool IsOwnStage(int stage, const StageNameParts& name) {
    struct stat st;
    if (::fstat(stage, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    const std::string want = name.Token.empty() ? EarlierMarkText(st) : name.Token + "\n";
    for (const char* mark : {kStageMark, kEarlierStageMark}) {
        const Fd file(::openat(stage, mark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat ms;
        if (file.Get() < 0 || ::fstat(file.Get(), &ms) != 0 || !S_ISREG(ms.st_mode) || ms.st_uid != st.st_uid) continue;
        char text[64];
        const ssize_t n = ::read(file.Get(), text, sizeof text);
        if (n == static_cast<ssize_t>(want.size()) && want.compare(0, want.size(), text, want.size()) == 0) return true;
    }
    return false;
}

// Removes the staging folders in root that an extraction killed midway left:
// this user's own (never through a link), whose process no longer runs and
// which no extraction holds locked (a process of another pid namespace keeps
// its folder by the lock). A folder of the staging name without a true mark
// (the user's, one an archive held, one an earlier version of the program
// left) stays, but for an empty one of the staging folder's own mode: what
// an extraction killed between making the folder and marking it left,
// removed only while it is empty. Any doubt keeps the folder.
void SweepDeadStages(int root) {
    const int fd = ::openat(root, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    std::vector<std::pair<std::string, StageNameParts>> dead;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        StageNameParts parts = ParseStageName(name);
        if (parts.Pid == 0 || ::kill(parts.Pid, 0) == 0 || errno != ESRCH) continue;
        dead.emplace_back(name, std::move(parts));
    }
    ::closedir(dir);
    for (const auto& [name, parts] : dead) {
        const Fd stage(::openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        if (stage.Get() < 0 || ::fstat(stage.Get(), &st) != 0 || st.st_uid != ::geteuid()) continue;
        if (::flock(stage.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        // An unmarked one goes only as an empty folder does (rmdir removes
        // no content), and only with the mode a stage is made with: an empty
        // folder an archive held under the name is the user's.
        if (IsOwnStage(stage.Get(), parts))
            RemoveContents(stage.Get());
        else if ((st.st_mode & 07777) != kStageMode)
            continue;
        ::unlinkat(root, name.c_str(), AT_REMOVEDIR);
    }
}

// Opens the new staging folder, locks it and then marks it with its token.
// 0 or errno.
int LockAndMark(int root, const std::string& name, const std::string& token, Fd& stage) {
    stage = Fd(::openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (stage.Get() < 0) return errno;
    // Locked before it is marked: a sweep that finds the mark finds the lock
    // too while this process lives.
    if (::flock(stage.Get(), LOCK_EX | LOCK_NB) != 0) return errno;
    const Fd mark(::openat(stage.Get(), kStageMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (mark.Get() < 0) return errno;
    const std::string text = token + "\n";
    return WriteAll(mark.Get(), text.data(), text.size());
}

// Makes a private folder inside root whose name no entry starts with, locks
// it for as long as `stage` stays open and marks it as a staging folder.
int MakeStage(int root, const std::set<std::string>& taken, std::string& name, Fd& stage) {
    for (int n = 0; n < 100; ++n) {
        const std::string token = NewToken();
        name = StageName(::getpid(), token);
        if (taken.count(name)) continue;
        if (::mkdirat(root, name.c_str(), kStageMode) != 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        if (const int err = LockAndMark(root, name, token, stage); err != 0) {
            stage.Reset();
            RemoveTree(root, name);
            return err;
        }
        return 0;
    }
    return EEXIST;
}

// Opens the folder at path (flags added to O_DIRECTORY): the folders on the
// way are reached through the save path walk, so another user's link in a
// shared folder is not followed; the folder's own name, unless followName,
// is opened only when it is no link. 0 or errno (EINVAL for a refused link).
int OpenDestination(const QString& given, bool followName, int flags, Fd& out) {
    std::string path = given.toStdString();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) return ENOENT;
    std::string folder = path, name = ".";
    if (!followName && path != "/") {
        const std::size_t slash = path.rfind('/');
        folder = FolderOf(path);
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    std::string real = "/";
    if (folder != "/")
        if (const int err = ResolveSaveTarget(folder, real); err != 0) return err;
    const Fd parent(OpenLinkFreeFolder(real));
    if (parent.Get() < 0) return errno;
    const int fd = ::openat(parent.Get(), name.c_str(), flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    out = Fd(fd);
    return 0;
}

}  // namespace

bool IsSafeZipEntryName(const QString& name) {
    bool folder = false;
    return !SplitSafe(name.toStdString(), folder).empty();
}

ZipResult ExtractZip(const QString& archive, const QString& destination, QString* message, const ZipLimits& limits) {
    auto refuse = [&](ZipResult r, const QString& why) {
        if (message) *message = QStringLiteral("The archive %1 %2.").arg(archive, why);
        return r;
    };
    int error = 0;
    const QByteArray path = archive.toUtf8();
    Archive za(zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!za.Get()) return ZipResult::NotReadable;
    zip_t* z = za.Get();

    // Every entry and every limit is checked before anything is written.
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0) return ZipResult::NotReadable;
    if (static_cast<zip_uint64_t>(count) > limits.Entries)
        return refuse(ZipResult::TooLarge, QStringLiteral("holds more than %1 entries").arg(limits.Entries));
    std::vector<Entry> entries;
    std::set<std::string> files, folders, tops;
    zip_uint64_t total = 0;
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
        if (e.Parts.size() > limits.Depth)
            return refuse(ZipResult::TooLarge,
                          QStringLiteral("holds an entry deeper than %1 levels").arg(limits.Depth));
        if (st.size > kZipMaxEntryBytes)
            return refuse(ZipResult::TooLarge,
                          QStringLiteral("holds an entry larger than %1 bytes").arg(kZipMaxEntryBytes));
        total += st.size;
        if (total > limits.TotalBytes)
            return refuse(ZipResult::TooLarge,
                          QStringLiteral("holds more than %1 bytes uncompressed").arg(limits.TotalBytes));
        e.Size = st.size;
        const std::size_t folderParts = e.IsFolder ? e.Parts.size() : e.Parts.size() - 1;
        for (std::size_t k = 1; k <= folderParts; ++k) folders.insert(Join(e.Parts, k));
        if (!e.IsFolder) files.insert(Join(e.Parts, e.Parts.size()));
        tops.insert(e.Parts.front());
        entries.push_back(std::move(e));
    }
    for (const std::string& f : files)
        if (folders.count(f))
            return refuse(ZipResult::UnsafeEntry,
                          QStringLiteral("holds \"%1\" both as a file and as a folder").arg(QString::fromStdString(f)));

    Fd root;
    if (const int err = OpenDestination(destination, false, O_PATH, root); err != 0) return FromErrno(err);
    SweepDeadStages(root.Get());
    std::string stageName;
    ZipResult result = ZipResult::Done;
    {
        // Locked while it is written: a sweep elsewhere keeps it even where
        // this process's number means nothing (another pid namespace).
        Fd stage;
        if (const int err = MakeStage(root.Get(), tops, stageName, stage); err != 0) return FromErrno(err);
        Fd staged, old;
        if (OpenFolderAt(stage.Get(), "new", staged) != 0 || OpenFolderAt(stage.Get(), "old", old) != 0)
            result = ZipResult::WriteFailed;
        for (const Entry& e : entries) {
            if (result != ZipResult::Done) break;
            result = WriteEntry(z, e, staged.Get());
        }
        if (result == ZipResult::Done) {
            // Folders first, parents before their children (the set is in
            // name order), then the files.
            Mover mover(root.Get(), staged.Get(), old.Get());
            for (const std::string& f : folders) {
                bool isFolder = false;
                const std::vector<std::string> parts = SplitSafe(f, isFolder);
                if (const int err = mover.MakeFolder(parts, parts.size()); err != 0) {
                    result = FromErrno(err);
                    break;
                }
            }
            for (const std::string& f : files) {
                if (result != ZipResult::Done) break;
                bool isFolder = false;
                if (const int err = mover.MoveFile(SplitSafe(f, isFolder)); err != 0) result = FromErrno(err);
            }
            if (result == ZipResult::Done) mover.Commit();
        }
        // Emptied while still locked, then removed.
        RemoveContents(stage.Get());
    }
    ::unlinkat(root.Get(), stageName.c_str(), AT_REMOVEDIR);
    return result;
}

int MakeArchiveFolder(const QString& parent, const QString& name) {
    Fd root;
    if (const int err = OpenDestination(parent, true, O_PATH, root); err != 0) return err;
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
    Fd opened;
    if (const int err = OpenDestination(folder, false, O_RDONLY, opened); err != 0) return err;
    const int fd = opened.Release();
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
