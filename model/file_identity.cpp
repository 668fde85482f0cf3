#include "model/file_identity.h"

#include <sys/stat.h>

#include <QFile>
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

}  // namespace

FileIdentity IdentityOfFile(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void RememberReadFile(const TraceRecord& rec, const FileIdentity& id) {
    const QString path = FilePathOf(rec);
    Table& t = Kept();
    const std::lock_guard<std::mutex> lock(t.Lock);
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
    return now.Size >= 0 && now != known;
}

void CopyFileIdentity(TraceRecord& dest, const TraceRecord& src) {
    if (&dest == &src) return;
    Table& t = Kept();
    const std::lock_guard<std::mutex> lock(t.Lock);
    const auto it = t.Records.find(&src);
    if (it == t.Records.end()) {
        t.Records.erase(&dest);
    } else {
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
    t.Records[&dest][path] = id;
}

void ForgetFileIdentity(const TraceRecord& rec) {
    Table& t = Kept();
    const std::lock_guard<std::mutex> lock(t.Lock);
    t.Records.erase(&rec);
}

}  // namespace model
