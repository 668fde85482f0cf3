/*
 * Remembers, for a trace record and a path, what the file was when read or written, and tells
 * whether it has changed since. The Remember functions store the identity their caller hands in;
 * FileChangedOnDisk compares it with a fresh stat and reads the file only when the size agrees but
 * the time, device or inode does not. Entries are keyed by the record's address, so one not
 * forgotten would pass to a later record at that address. One mutex guards the table, and no file
 * is touched while it is held.
 */
#include "model/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <map>
#include <mutex>
#include <unordered_map>

#include "model/file_name_field.h"

namespace model {

namespace {

using Identities = std::map<QString, FileIdentity>;

struct Table {
    std::mutex Lock;
    std::unordered_map<const TraceRecord*, Identities> Records;
};

Table& Kept() {
    // Never destroyed: records in static storage drop their entries at exit.
    static Table* const table = new Table;
    return *table;
}

FileIdentity FromStat(const struct stat& st) {
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), 0};
}

// Digest is left out because IdentityOfFile leaves it 0; comparing it would make an untouched file
// look different and be read again.
bool SameStat(const FileIdentity& a, const FileIdentity& b) {
    return a.Size == b.Size && a.ModifiedNs == b.ModifiedNs && a.Device == b.Device && a.Inode == b.Inode;
}

// The identity of the regular file at the path, its digest included, read in
// one opening; false when it cannot be read whole at the size given.
bool ReadIdentity(const QString& path, std::int64_t size, FileIdentity& id) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; fstat on the open
    // descriptor then turns away whatever is not a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool whole = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == size;
    QByteArray bytes;
    if (whole) bytes.resize(static_cast<qsizetype>(size));
    qsizetype got = 0;
    // A read may return fewer bytes than asked for, so the loop goes on to the full size; an end
    // of file before that fails the whole read.
    while (whole && got < bytes.size()) {
        const ssize_t r = ::read(fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0)
            whole = false;
        else
            got += r;
    }
    ::close(fd);
    if (!whole) return false;
    id = FromStat(st);
    id.Digest = ContentDigest(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

}  // namespace

std::uint64_t ContentDigest(const void* data, std::size_t size) {
    // Any fixed seed but 0: with a seed Qt hashes through the processor's AES
    // instructions where it has them, several times faster.
    constexpr std::size_t kSeed = 0x51ad5eed;
    return qHash(QByteArrayView(static_cast<const char*>(data), static_cast<qsizetype>(size)), kSeed);
}

FileIdentity IdentityOfFile(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return FromStat(st);
}

void RememberReadFile(const TraceRecord& rec, const FileIdentity& id) {
    const QString path = FilePathOf(rec);
    Table& t = Kept();
    const std::lock_guard<std::mutex> lock(t.Lock);
    // Replaces the record's whole map, so paths known before this read are dropped;
    // RememberWrittenFile adds or updates a single path instead.
    t.Records[&rec] = Identities{{path, id}};
}

void RememberWrittenFile(const TraceRecord& rec, const FileIdentity& id) {
    const QString path = FilePathOf(rec);
    Table& t = Kept();
    const std::lock_guard<std::mutex> lock(t.Lock);
    t.Records[&rec][path] = id;
}

bool FileChangedOnDisk(const TraceRecord& rec) {
    const QString path = FilePathOf(rec);
    FileIdentity known;
    {
        Table& t = Kept();
        const std::lock_guard<std::mutex> lock(t.Lock);
        const auto r = t.Records.find(&rec);
        if (r == t.Records.end()) return false;
        const auto p = r->second.find(path);
        if (p == r->second.end()) return false;
        known = p->second;
    }
    const FileIdentity now = IdentityOfFile(path);
    // A failed stat gives Size -1 and counts as unchanged, whereas a file that stat finds but that
    // cannot be read whole counts as changed below.
    if (now.Size < 0 || SameStat(now, known)) return false;
    if (now.Size != known.Size) return true;
    FileIdentity read;
    if (!ReadIdentity(path, known.Size, read) || read.Digest != known.Digest) return true;
    // The same bytes: what the file shows now is known from here on, unless
    // the record learnt of another read or write meanwhile.
    Table& t = Kept();
    const std::lock_guard<std::mutex> lock(t.Lock);
    const auto r = t.Records.find(&rec);
    if (r != t.Records.end()) {
        const auto p = r->second.find(path);
        if (p != r->second.end() && p->second == known) p->second = read;
    }
    return false;
}

void CopyFileIdentity(TraceRecord& dest, const TraceRecord& src) {
    if (&dest == &src) return;
    Table& t = Kept();
    const std::lock_guard<std::mutex> lock(t.Lock);
    const auto it = t.Records.find(&src);
    if (it == t.Records.end()) {
        // With nothing known of the source, dest loses its own entries too, since they described
        // the contents it held before the copy.
        t.Records.erase(&dest);
    } else {
        // Copied out first because operator[] may insert and rehash, which invalidates the
        // iterator.
        const Identities kept = it->second;
        t.Records[&dest] = kept;
    }
}

void TakeWrittenIdentity(TraceRecord& dest, const TraceRecord& src) {
    if (&dest == &src) return;
    const QString path = FilePathOf(src);
    if (FilePathOf(dest) != path) return;
    Table& t = Kept();
    const std::lock_guard<std::mutex> lock(t.Lock);
    const auto r = t.Records.find(&src);
    if (r == t.Records.end()) return;
    const auto p = r->second.find(path);
    if (p == r->second.end()) return;
    const FileIdentity id = p->second;
    // Sets this one path only; dest's other paths stay, unlike in CopyFileIdentity.
    t.Records[&dest][path] = id;
}

void ForgetFileIdentity(const TraceRecord& rec) {
    Table& t = Kept();
    const std::lock_guard<std::mutex> lock(t.Lock);
    t.Records.erase(&rec);
}

}  // namespace model
