#include "model/file_name_field.h"

#include <QList>
#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "model/text_fields.h"

namespace model {

namespace {

struct WholeName {
    std::array<char, sizeof(TraceRecord::FileName)> Field{};  // the cut the field held when the name was set
    QString Name;
};

// The whole names of the records whose field holds a cut. An entry counts
// only while its record's field still holds the cut it was made with: a
// field written by other means (a file read, a record zeroed) is its own
// name again.
struct WholeNames {
    std::mutex Lock;
    std::unordered_map<const TraceRecord*, WholeName> Names;
};

// Never destroyed: records of static and thread storage drop their names
// when they go, which may be after the table's end.
WholeNames& Table() {
    static WholeNames* const table = new WholeNames;
    return *table;
}

bool Holds(const WholeName& w, const TraceRecord& rec) {
    return std::memcmp(w.Field.data(), rec.FileName, sizeof rec.FileName) == 0;
}

}  // namespace

bool FileNameFits(const QString& name) { return CutNull(name).toUcs4().size() <= kMaxFileNameChars; }

void SetFileName(TraceRecord& rec, const QString& name) {
    // The field keeps its final 0.
    std::memset(rec.FileName, 0, sizeof rec.FileName);
    StrToByte(name, rec.FileName, static_cast<int>(sizeof rec.FileName) - 1);
    WholeNames& t = Table();
    const std::lock_guard<std::mutex> lock(t.Lock);
    if (name.toUtf8().size() < static_cast<qsizetype>(sizeof rec.FileName)) {
        t.Names.erase(&rec);
        return;
    }
    WholeName& w = t.Names[&rec];
    std::memcpy(w.Field.data(), rec.FileName, sizeof rec.FileName);
    w.Name = name;
}

QString FileNameOf(const TraceRecord& rec) {
    {
        WholeNames& t = Table();
        const std::lock_guard<std::mutex> lock(t.Lock);
        const auto it = t.Names.find(&rec);
        if (it != t.Names.end() && Holds(it->second, rec)) return it->second.Name;
    }
    return ByteToStr(rec.FileName);
}

QString FilePathOf(const TraceRecord& rec) { return ByteToStr(rec.FileDir) + FileNameOf(rec); }

void CopyFileName(TraceRecord& dest, const TraceRecord& src) {
    if (&dest == &src) return;
    WholeNames& t = Table();
    const std::lock_guard<std::mutex> lock(t.Lock);
    const auto it = t.Names.find(&src);
    if (it != t.Names.end() && Holds(it->second, src)) {
        const WholeName kept = it->second;
        t.Names[&dest] = kept;
    } else {
        t.Names.erase(&dest);
    }
}

void ForgetFileName(const TraceRecord& rec) {
    WholeNames& t = Table();
    const std::lock_guard<std::mutex> lock(t.Lock);
    t.Names.erase(&rec);
}

}  // namespace model
