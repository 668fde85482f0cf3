#include "libs/tracefile/tracefile.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/file_identity.h"
#include "model/file_name_field.h"
#include "model/point_rows.h"
#include "model/text_fields.h"
#include "libs/tracefile/byte_io.h"
#include "libs/tracefile/carry_store.h"
#include "libs/tracefile/dat_format.h"
#include "libs/tracefile/file_io.h"
#include "libs/tracefile/record_extras.h"
#include "libs/tracefile/sor_reader.h"
#include "libs/tracefile/sor_writer.h"
#include "libs/tracestore/tracestore.h"

namespace tracefile {
namespace {

using model::TraceRecord;
using namespace detail;

// Work memory of one thread's reads: a file image, a record and two rows,
// filled completely before anything of the caller's is touched.
struct Scratch {
    FileImage File;
    TraceRecord Rec;
    std::uint16_t Rows16[model::kPointRowLength];
    std::int32_t Rows32[model::kPointRowLength];
    bool Rows32Zero = false;  // a ".sor" trace has no second row: it is all zeros
};

Scratch& TheScratch() {
    thread_local std::unique_ptr<Scratch> s;
    if (!s) s = std::make_unique<Scratch>();
    return *s;
}

// Hands out the thread's scratch and, when the caller is done, lets go of a
// large file image: a file with a large vendor block would otherwise hold
// its size in memory for good (the blocks kept from it hold their share).
class ScratchUse {
public:
    ScratchUse() : s_(TheScratch()) {}
    ~ScratchUse() { s_.File.ReleaseLarge(); }
    ScratchUse(const ScratchUse&) = delete;
    ScratchUse& operator=(const ScratchUse&) = delete;
    Scratch& operator*() const { return s_; }

private:
    Scratch& s_;
};

// The data library's number of the slot the record is registered in; -1
// when it is in none.
int SlotNumberOf(const TraceRecord& rec) {
    for (int n = tracestore::kMinSlotNumber; n <= tracestore::kMaxSlotNumber; ++n) {
        const tracestore::Registration* r = tracestore::Registered(n);
        if (r && r->Rec == &rec) return n;
    }
    return -1;
}

// Which trace of a multi-trace ".dat" file a record was last read from.
struct DatMark {
    std::string Path;
    std::uint32_t Identity;  // the file's own checksum
    std::size_t Size;
    int Member;
};
std::mutex g_marksMutex;
std::map<const TraceRecord*, DatMark>& Marks() {
    static std::map<const TraceRecord*, DatMark> marks;
    return marks;
}

std::string EncodePath(const QString& path) {
    const QByteArray b = QFile::encodeName(path);
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The file named by the record: FileDir followed by its whole file name.
int RecordPath(const TraceRecord& rec, std::string& path) {
    const QString dir = model::ByteToStr(rec.FileDir);
    const QString name = model::FileNameOf(rec);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return kErrInvalidPath;
    QString full = dir;
    if (!full.isEmpty() && !full.endsWith(QLatin1Char('/'))) full += QLatin1Char('/');
    full += name;
    path = EncodePath(full);
    if (path.size() >= PATH_MAX) return kErrPathTooLong;
    return 0;
}

// A path handed over as NUL-terminated bytes (at most 516 with the NUL).
int BytesPath(const char* bytes, std::string& path) {
    if (!bytes) return kErrInvalidPath;
    const std::size_t len = strnlen(bytes, 516);
    if (len == 516 || len == 0) return kErrInvalidPath;
    path.assign(bytes, len);
    return 0;
}

// The file named by the record read into the image; path is its name.
int ReadRecordFile(const TraceRecord& rec, std::string& path, FileImage& image) {
    const int p = RecordPath(rec, path);
    if (p != 0) return p;
    return ReadWholeFile(path, image);
}

// The file named by NUL-terminated bytes read into the image.
int ReadBytesFile(const char* pathBytes, FileImage& image) {
    std::string path;
    const int p = BytesPath(pathBytes, path);
    if (p != 0) return p;
    return ReadWholeFile(path, image);
}

// Puts the parsed record in place of the caller's, keeping what belongs to
// the caller: the file name and folder it asked for (with the whole name
// kept for that field) and the slot's words.
void Commit(const TraceRecord& parsed, TraceRecord& rec) {
    char name[sizeof rec.FileName];
    char dir[sizeof rec.FileDir];
    std::int32_t words[2];
    std::memcpy(name, rec.FileName, sizeof name);
    std::memcpy(dir, rec.FileDir, sizeof dir);
    std::memcpy(words, rec.SlotWords, sizeof words);
    if (&parsed != &rec) static_cast<model::TraceRecordFields&>(rec) = parsed;
    std::memcpy(rec.FileName, name, sizeof name);
    std::memcpy(rec.FileDir, dir, sizeof dir);
    std::memcpy(rec.SlotWords, words, sizeof words);
}

// The trace of a multi-trace file for the record: the one after the trace
// that the slot just before it holds from the same file, else the first.
int ChooseMember(const TraceRecord& rec, const std::string& path, std::uint32_t identity, std::size_t size, int count) {
    if (count <= 1) return 0;
    int slot = -1;
    for (int s = 0; s < 8; ++s) {
        const tracestore::Registration* r = tracestore::Registered(s);
        if (r && r->Rec == &rec) {
            slot = s;
            break;
        }
    }
    if (slot <= 0) return 0;
    const tracestore::Registration* prev = tracestore::Registered(slot - 1);
    if (!prev) return 0;
    std::string prevPath;
    if (RecordPath(*prev->Rec, prevPath) != 0 || prevPath != path) return 0;
    std::lock_guard<std::mutex> lock(g_marksMutex);
    const auto it = Marks().find(prev->Rec);
    if (it == Marks().end() || it->second.Path != path || it->second.Identity != identity || it->second.Size != size)
        return 0;
    return it->second.Member + 1 < count ? it->second.Member + 1 : 0;
}

void SetMark(const TraceRecord* rec, const DatMark* mark) {
    std::lock_guard<std::mutex> lock(g_marksMutex);
    if (mark)
        Marks()[rec] = *mark;
    else
        Marks().erase(rec);
}

// The number-part pairs of Cable ID, Fiber ID and Title, stored in the last
// four bytes of each field.
void FillNumberParts(TraceRecord& rec) {
    const auto fill = [](char* field, int fieldLen, int textLen) {
        std::int16_t pair[2];
        NumberPart(field, textLen, pair[0], pair[1]);
        std::memcpy(field + fieldLen - 4, pair, sizeof pair);
    };
    fill(rec.CableID, sizeof rec.CableID, 60);
    fill(rec.FiberID, sizeof rec.FiberID, 60);
    fill(rec.Title, sizeof rec.Title, 33);
}

// Puts the scratch rows into a slot's rows: the trace's points, and zeros
// after them where the slot's rows hold anything else.
void StoreRows(const tracestore::Registration& reg, const Scratch& s, std::int32_t pointCount) {
    const auto points = static_cast<std::size_t>(std::clamp<std::int32_t>(pointCount, 0, model::kPointRowLength));
    model::StoreRow(reg.Data16, s.Rows16, points);
    model::StoreRow(reg.Data16 + points, nullptr, model::kPointRowLength - points);
    model::StoreRow(reg.Data32, s.Rows32Zero ? nullptr : s.Rows32, points);
    model::StoreRow(reg.Data32 + points, nullptr, model::kPointRowLength - points);
}

// Parses the file image into the scratch record (and rows when wanted; the
// second row of a ".sor" trace is left unwritten, as Rows32Zero says).
// For ".dat" the member is chosen by `member`. A ".sor" file's blocks that
// are not interpreted are kept for slot number keepSlot (-1: not kept).
// 0 or a FileError.
int Parse(Scratch& s, bool withRows, int member, int keepSlot = -1) {
    const std::uint8_t* d = s.File.data();
    const std::size_t n = s.File.size();
    if (LooksLikeDat(d, n)) {
        if (CheckDat(d, n) < 0) return kErrNotReadable;
        ReadDatTrace(d, n, member, s.Rec, withRows ? s.Rows16 : nullptr, withRows ? s.Rows32 : nullptr);
        s.Rows32Zero = false;
        // A plain read of a set file gives its first member as the set's kind,
        // so the program reads it again as a set.
        if (DatIsDispersionSet(d, n)) s.Rec.FileKind = kKindDispersionSet;
        FillNumberParts(s.Rec);
        return 0;
    }
    if (LooksLikeSor(d, n)) {
        const int r = ReadSor(d, n, s.Rec, withRows ? s.Rows16 : nullptr, keepSlot, s.File.Owner());
        if (r != 0) return r;
        s.Rows32Zero = true;
        FillNumberParts(s.Rec);
        return 0;
    }
    return kErrNotReadable;
}

// Header-only read for the preview and the report check.
int ReadHeader(const char* pathBytes, TraceRecord& rec) {
    const ScratchUse use;
    Scratch& s = *use;
    const int r = ReadBytesFile(pathBytes, s.File);
    if (r != 0) return r;
    const int q = Parse(s, false, 0);
    if (q != 0) return q;
    Commit(s.Rec, rec);
    return 0;
}

// What a record read from the image knows of its file.
model::FileIdentity ReadIdentity(const FileImage& image) {
    model::FileIdentity id = image.Identity();
    id.Digest = model::ContentDigest(image.data(), image.size());
    return id;
}

// What a record written as these bytes to its file knows of that file.
model::FileIdentity WrittenIdentity(const TraceRecord& rec, const std::vector<std::uint8_t>& bytes) {
    model::FileIdentity id = model::IdentityOfFile(model::FilePathOf(rec));
    id.Digest = model::ContentDigest(bytes.data(), bytes.size());
    return id;
}

// The file written is the one the record, and every other record that names
// it, now knows on disk.
int WriteBytes(const TraceRecord& rec, const std::vector<std::uint8_t>& bytes,
               const std::vector<const TraceRecord*>& alsoNaming = {}) {
    std::string path;
    const int p = RecordPath(rec, path);
    if (p != 0) return p;
    const int w = ReplaceFile(path, bytes);
    if (w != 0) return w;
    const QString written = model::FilePathOf(rec);
    const model::FileIdentity id = WrittenIdentity(rec, bytes);
    model::RememberWrittenFile(rec, id);
    for (const TraceRecord* other : alsoNaming)
        if (model::FilePathOf(*other) == written) model::RememberWrittenFile(*other, id);
    return 0;
}

}  // namespace

int DataFileRead(TraceRecord& rec) {
    const tracestore::Registration* reg = tracestore::RegisteredRecord(&rec);
    if (!reg || !reg->Data16 || !reg->Data32) return kErrFileSystem;
    std::string path;
    const ScratchUse use;
    Scratch& s = *use;
    const int r = ReadRecordFile(rec, path, s.File);
    if (r != 0) return r;

    const std::uint8_t* d = s.File.data();
    const std::size_t n = s.File.size();
    int member = 0;
    DatMark mark{};
    const bool isDat = LooksLikeDat(d, n);
    if (isDat) {
        int count = CheckDat(d, n);
        if (count < 0) return kErrNotReadable;
        if (DatIsDispersionSet(d, n)) count = 1;
        mark = {path, GetU32(d + n - 4), n, 0};
        member = ChooseMember(rec, path, mark.Identity, n, count);
        mark.Member = member;
    }
    // What the slot kept from its last ".sor" read is replaced by what this
    // read keeps, or dropped: the slot's trace is now this one.
    const int slot = SlotNumberOf(rec);
    const int q = Parse(s, true, member, slot);
    if (q != 0) return q;
    if (isDat) {
        SorExtras x{};
        KeepKeyed(slot, LoadExtras(s.Rec, x) ? CarryKey{x.CarryNonce, x.CarrySerial} : CarryKey{});
    }

    Commit(s.Rec, rec);
    StoreRows(*reg, s, rec.PointCount);
    SetMark(&rec, isDat ? &mark : nullptr);
    model::RememberReadFile(rec, ReadIdentity(s.File));
    return 0;
}

int DataFileWrite(TraceRecord& rec, int kind) {
    const tracestore::Registration* reg = tracestore::RegisteredRecord(&rec);
    if (!reg || !reg->Data16) return kErrNoSaveData;
    switch (kind) {
    case kKindDat:
    case kKindDatPrint: return WriteBytes(rec, WriteDat({{&rec, reg->Data16, reg->Data32}}, kind));
    case kKindSor:
    case kKindSorState: return WriteBytes(rec, WriteSor(rec, reg->Data16, kind == kKindSorState));
    default: return kErrNoSaveData;
    }
}

int DataFileWriteM(int kind, int one, const std::uint8_t flags[8]) {
    (void)one;
    if (!flags) return kErrNoSaveData;
    std::vector<const tracestore::Registration*> regs;
    for (int slot = 0; slot < 8; ++slot) {
        if (flags[slot] != 1) continue;
        const tracestore::Registration* r = tracestore::Registered(slot);
        if (!r || !r->Data16) return kErrNoSaveData;
        regs.push_back(r);
    }
    if (regs.empty() || regs.size() > static_cast<std::size_t>(kMaxDatTraces)) return kErrNoSaveData;
    if (kind == kKindDispersionMember && regs.size() != static_cast<std::size_t>(kMaxDatTraces)) return kErrNoSaveData;
    if (kind == kKindDat || kind == kKindDatPrint || kind == kKindDispersionMember) {
        std::vector<DatTrace> traces;
        std::vector<const TraceRecord*> recs;
        for (const auto* r : regs) {
            traces.push_back({r->Rec, r->Data16, r->Data32});
            recs.push_back(r->Rec);
        }
        return WriteBytes(*regs.front()->Rec, WriteDat(traces, kind), recs);
    }
    if (kind != kKindSor && kind != kKindSorState) return kErrNoSaveData;
    // One ".sor" file per trace; two traces must not name the same file.
    std::vector<std::string> paths;
    for (const auto* r : regs) {
        std::string path;
        const int p = RecordPath(*r->Rec, path);
        if (p != 0) return p;
        if (std::find(paths.begin(), paths.end(), path) != paths.end()) return kErrInvalidPath;
        paths.push_back(path);
    }
    for (std::size_t i = 0; i < regs.size(); ++i) {
        const std::vector<std::uint8_t> bytes = WriteSor(*regs[i]->Rec, regs[i]->Data16, kind == kKindSorState);
        const int w = ReplaceFile(paths[i], bytes);
        if (w != 0) return w;
        model::RememberWrittenFile(*regs[i]->Rec, WrittenIdentity(*regs[i]->Rec, bytes));
    }
    return 0;
}

int DataFileReadCDM(model::CDData& settings, int slot) {
    if (slot < 0 || slot >= 8) return kErrFileSystem;
    const tracestore::Registration* named = tracestore::Registered(slot);
    if (!named) return kErrFileSystem;
    const tracestore::Registration* regs[kMaxDatTraces] = {};
    for (int i = 0; i < kMaxDatTraces; ++i) {
        regs[i] = tracestore::Registered(i);
        if (!regs[i] || !regs[i]->Data16 || !regs[i]->Data32) return kErrFileSystem;
    }
    std::string path;
    const ScratchUse use;
    Scratch& s = *use;
    const int r = ReadRecordFile(*named->Rec, path, s.File);
    if (r != 0) return r;
    char name[sizeof(TraceRecord::FileName)];
    char dir[sizeof(TraceRecord::FileDir)];
    std::memcpy(name, named->Rec->FileName, sizeof name);
    std::memcpy(dir, named->Rec->FileDir, sizeof dir);
    const std::uint8_t* d = s.File.data();
    const std::size_t n = s.File.size();
    if (!LooksLikeDat(d, n) || CheckDat(d, n) != kMaxDatTraces || !DatIsDispersionSet(d, n)) return kErrNotReadable;

    // The image is checked whole; nothing can fail from here on.
    const model::FileIdentity id = ReadIdentity(s.File);
    for (int i = 0; i < kMaxDatTraces; ++i) {
        TraceRecord& rec = *regs[i]->Rec;
        ReadDatTrace(d, n, i, s.Rec, s.Rows16, s.Rows32);
        s.Rows32Zero = false;
        StoreRows(*regs[i], s, s.Rec.PointCount);
        std::memcpy(s.Rec.FileName, name, sizeof name);
        std::memcpy(s.Rec.FileDir, dir, sizeof dir);
        std::memcpy(s.Rec.SlotWords, rec.SlotWords, sizeof rec.SlotWords);
        // Every member takes the named record's file name, its whole name too.
        static_cast<model::TraceRecordFields&>(rec) = s.Rec;
        if (&rec != named->Rec) model::CopyFileName(rec, *named->Rec);
        model::RememberReadFile(rec, id);
        rec.FileKind = kKindDispersionSet;
        if (rec.DispOn != 0 && rec.DispOn != 1) rec.DispOn = 1;
        SorExtras x{};
        KeepKeyed(i, LoadExtras(rec, x) ? CarryKey{x.CarryNonce, x.CarrySerial} : CarryKey{});
        SetMark(&rec, nullptr);
    }
    TraceRecord& first = *regs[0]->Rec;
    if (first.CDAproxFormula > 2) first.CDAproxFormula = 0;
    if (first.CDRefWave > 3) first.CDRefWave = 0;
    if (first.CDCurSlot > 3) first.CDCurSlot = 0;
    if (!std::isfinite(first.CDMarker) || first.CDMarker < 1250.0 || first.CDMarker > 1700.0) first.CDMarker = 1550.0;
    ReadDatCDData(d, n, settings);
    if (settings.AproxFormula < 0 || settings.AproxFormula > 2) settings.AproxFormula = 0;
    if (settings.RefWave < 0 || settings.RefWave > 3) settings.RefWave = 0;
    return 0;
}

int DataFileWriteCDM(int count, const model::CDData& settings) {
    if (count != kMaxDatTraces) return kErrNoSaveData;
    std::vector<DatTrace> traces;
    for (int i = 0; i < kMaxDatTraces; ++i) {
        const tracestore::Registration* r = tracestore::Registered(i);
        if (!r || !r->Data16) return kErrNoSaveData;
        traces.push_back({r->Rec, r->Data16, r->Data32});
    }
    TraceRecord& first = *tracestore::Registered(0)->Rec;
    first.CDAproxFormula = static_cast<std::uint8_t>(std::clamp<int>(settings.AproxFormula, 0, 2));
    first.CDRefWave = static_cast<std::uint8_t>(std::clamp<int>(settings.RefWave, 0, 3));
    std::vector<const TraceRecord*> recs;
    for (const DatTrace& t : traces) recs.push_back(t.Rec);
    return WriteBytes(first, WriteDat(traces, kKindDispersionSet, &settings), recs);
}

int c_preview(const char* path, TraceRecord& rec) {
    const int r = ReadHeader(path, rec);
    if (r == 0) return 0;
    rec.FileKind = 0;
    rec.HasWaveData = 0;
    rec.PointCount = 0;
    return kErrNotReadable;
}

int c_prereport(const char* path, TraceRecord& rec) {
    const int r = ReadHeader(path, rec);
    if (r == 0 || r == kErrNoFile || r == kErrNotReadable || r == kErrFileSystem) return r;
    if (r == kErrNoDir || r == kErrInvalidPath || r == kErrPathTooLong) return kErrNoFile;
    return kErrFileSystem;
}

int DataFileTraceCount(const char* pathBytes) {
    const ScratchUse use;
    Scratch& s = *use;
    const int r = ReadBytesFile(pathBytes, s.File);
    if (r != 0) return r;
    if (LooksLikeDat(s.File.data(), s.File.size())) {
        const int count = CheckDat(s.File.data(), s.File.size());
        return count > 0 && DatIsDispersionSet(s.File.data(), s.File.size()) ? 1 : count;
    }
    const int q = Parse(s, false, 0);
    return q == 0 ? 1 : q;
}

void NumberPart(const char* text, int width, std::int16_t& start, std::int16_t& length) {
    start = 0;
    length = 0;
    if (!text || width <= 0) return;
    const int len = static_cast<int>(strnlen(text, static_cast<std::size_t>(width)));
    const auto digit = [&](int i) { return text[i] >= '0' && text[i] <= '9'; };
    int end = len;
    while (end > 0 && !digit(end - 1)) --end;
    if (end == 0) return;
    int first = end;
    while (first > 0 && digit(first - 1) && end - first < 7) --first;
    start = static_cast<std::int16_t>(first);
    length = static_cast<std::int16_t>(end - first);
}

void KeptBlocksCopy(int dest, int src) { CopyKeptBlocks(dest, src); }

void WaveDataCopy(std::uint16_t* dest16, std::int32_t* dest32, const std::uint16_t* src16, const std::int32_t* src32) {
    if (dest16 != src16) model::StoreRow(dest16, src16, model::kPointRowLength);
    if (dest32 != src32) model::StoreRow(dest32, src32, model::kPointRowLength);
}

}  // namespace tracefile
