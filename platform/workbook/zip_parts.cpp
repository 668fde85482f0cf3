#include "platform/workbook/zip_parts.h"

#include <malloc.h>
#include <zip.h>
#include <zlib.h>

#include <QString>
#include <cstring>
#include <deque>
#include <map>

#include "platform/workbook/workbook.h"

namespace workbook::detail {

namespace {

// zlib's fastest level: a report's parts are small and repetitive, so it
// costs a few per cent more bytes for well under half the time of the
// default level.
constexpr zip_uint32_t kDeflateLevel = 1;
// 2020-01-01 00:00 as an MS-DOS date and time, the same in every time zone.
constexpr zip_uint16_t kEntryDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kEntryTime = 0;
// General purpose flags: bits 1 and 2 give the deflate level; 2 alone, the
// fastest.
constexpr zip_uint16_t kFlagsDeflateLevel = 0x0006, kFlagFastest = 0x0004;
// The largest part deflated in one call of zlib, well within its 32-bit
// counts.
constexpr qsizetype kMaxDeflatedHere = qsizetype{1} << 30;

// A picture format that is compressed already is stored as it is: deflating
// it again costs time and gains nothing.
bool IsCompressedPicture(const std::string& part) {
    const QString name = QString::fromStdString(part);
    for (const char* ext : {".png", ".jpg", ".jpeg", ".gif"})
        if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) return true;
    return false;
}

// One raw deflate stream a thread, set up once and reset for each part:
// libzip would set up a deflate state of some 400 kB for every entry, which
// costs more than deflating a report's small part. Its settings are those
// libzip deflates with, so a part gives the same bytes either way.
class Deflater {
public:
    Deflater() {
        ok_ = deflateInit2(&z_, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() {
        if (ok_) deflateEnd(&z_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The deflated bytes, or a null array when zlib failed.
    QByteArray Deflate(const QByteArray& in) {
        if (!ok_ || deflateReset(&z_) != Z_OK) return {};
        QByteArray out(static_cast<qsizetype>(deflateBound(&z_, static_cast<uLong>(in.size()))), Qt::Uninitialized);
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z_.avail_in = static_cast<uInt>(in.size());
        z_.next_out = reinterpret_cast<Bytef*>(out.data());
        z_.avail_out = static_cast<uInt>(out.size());
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END) return {};
        out.truncate(static_cast<qsizetype>(z_.total_out));
        return out;
    }

private:
    z_stream z_{};
    bool ok_ = false;
};

// The last deflated form of each part name a thread wrote, for a part
// written again with the same bytes (the parts a set's books or the copies
// of one book share): its deflated bytes are taken as they are, the same
// bytes deflating them again would give. Bounded in names and bytes;
// cleared when full.
class DeflatedCache {
public:
    struct Known {
        QByteArray Bytes, Deflated;
        zip_uint32_t Crc = 0;
    };

    const Known* Find(const std::string& name, const QByteArray& bytes) const {
        const auto it = parts_.find(name);
        return it != parts_.end() && it->second.Bytes == bytes ? &it->second : nullptr;
    }

    void Keep(const std::string& name, const QByteArray& bytes, const QByteArray& deflated, zip_uint32_t crc) {
        if (bytes.size() > kMaxBytes / 4) return;
        if (const auto it = parts_.find(name); it != parts_.end()) {
            held_ -= it->second.Bytes.size() + it->second.Deflated.size();
            parts_.erase(it);
        }
        if (parts_.size() >= kMaxParts || held_ + bytes.size() + deflated.size() > kMaxBytes) {
            parts_.clear();
            held_ = 0;
        }
        parts_.emplace(name, Known{bytes, deflated, crc});
        held_ += bytes.size() + deflated.size();
    }

private:
    static constexpr std::size_t kMaxParts = 64;
    static constexpr qsizetype kMaxBytes = qsizetype{8} << 20;
    std::map<std::string, Known> parts_;
    qsizetype held_ = 0;
};

// A part deflated here, handed to libzip through a source that reports it
// as deflated already, so that libzip copies it as it is. Its general
// purpose flags say "fastest level", as libzip's own deflating would.
struct DeflatedPart {
    QByteArray Deflated;
    zip_uint64_t Size = 0;
    zip_uint32_t Crc = 0;
    zip_uint64_t At = 0;
    zip_error_t Error{};

    DeflatedPart() { zip_error_init(&Error); }
    ~DeflatedPart() { zip_error_fini(&Error); }
    DeflatedPart(const DeflatedPart&) = delete;
    DeflatedPart& operator=(const DeflatedPart&) = delete;
};

zip_int64_t ServeDeflated(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* part = static_cast<DeflatedPart*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN: part->At = 0; return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t left = static_cast<zip_uint64_t>(part->Deflated.size()) - part->At;
        const zip_uint64_t n = length < left ? length : left;
        std::memcpy(data, part->Deflated.constData() + part->At, n);
        part->At += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &part->Error);
        if (!st) return -1;
        zip_stat_init(st);
        st->valid =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        st->size = part->Size;
        st->comp_size = static_cast<zip_uint64_t>(part->Deflated.size());
        st->crc = part->Crc;
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        auto* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &part->Error);
        if (!attributes) return -1;
        attributes->valid |= ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attributes->general_purpose_bit_flags = kFlagFastest;
        attributes->general_purpose_bit_mask = kFlagsDeflateLevel;
        return sizeof(zip_file_attributes_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&part->Error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default: zip_error_set(&part->Error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// A save allocates and frees buffers of a megabyte and more (a sheet's
// markup, its deflated bytes, the zip itself). glibc would serve such blocks
// by mmap, or hand the freed top of the heap back to the system after each,
// and fault the memory in again for the next save. The heap keeps such
// memory instead, from the first workbook written on: its thresholds are set
// where glibc's own adjustment would take them at most (blocks under 32 MiB
// from the heap, 64 MiB of free heap kept at its top).
void KeepHeapBetweenSaves() {
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)kept;
}

// What a write holds until it ends: the archive written, the buffer it is
// written into, and the package the book was read from, opened over its
// bytes when a part is first copied from it.
class ZipWrite {
public:
    explicit ZipWrite(const StoredParts* stored) : stored_(stored) {
        KeepHeapBetweenSaves();
        zip_error_t error;
        zip_error_init(&error);
        buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (buffer_) z_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
        zip_error_fini(&error);
        if (!z_) {
            if (buffer_) zip_source_free(buffer_);
            Fail();
        }
        // Kept past zip_close, which writes into it, to be read back.
        zip_source_keep(buffer_);
    }
    ~ZipWrite() {
        if (z_) zip_discard(z_);
        if (from_) zip_discard(from_);
        if (buffer_) zip_source_free(buffer_);
    }
    ZipWrite(const ZipWrite&) = delete;
    ZipWrite& operator=(const ZipWrite&) = delete;

    [[noreturn]] static void Fail() { throw Error("The workbook cannot be written."); }

    // Adds the part: copied from its entry in the package the book was read
    // from where it is still as read and stored there as it would be
    // written, else deflated here, else (a compressed picture, an empty
    // part) from its bytes.
    void Add(const std::string& name, const QByteArray& bytes) {
        const bool store = IsCompressedPicture(name);
        zip_source_t* s = nullptr;
        if (const StoredParts::Entry* e = stored_ && !bytes.isEmpty() ? stored_->Unchanged(name, bytes) : nullptr)
            s = FromStored(e->Index, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
        const bool copied = s != nullptr;
        if (!s && !store && !bytes.isEmpty()) s = Deflated(name, bytes);
        const bool deflated = !copied && s != nullptr;
        if (!s) s = zip_source_buffer(z_, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t index = s ? zip_file_add(z_, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (s) zip_source_free(s);
            Fail();
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // A fixed time, so that equal workbooks give equal files; an entry
        // copied or deflated here keeps the method its source reports.
        if (zip_file_set_dostime(z_, i, kEntryTime, kEntryDate, 0) != 0 ||
            (!copied && !deflated &&
             zip_set_file_compression(z_, i, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : kDeflateLevel) != 0))
            Fail();
    }

    QByteArray Close() {
        if (zip_close(z_) != 0) Fail();
        z_ = nullptr;
        QByteArray out;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(buffer_, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size <= 0x7fffffffu &&
            zip_source_open(buffer_) == 0) {
            out.resize(static_cast<qsizetype>(st.size));
            if (zip_source_read(buffer_, out.data(), st.size) != static_cast<zip_int64_t>(st.size)) out.clear();
            zip_source_close(buffer_);
        }
        if (out.isEmpty()) Fail();
        return out;
    }

private:
    // A source of the part deflated on this thread's stream (or as it was
    // deflated there last, when written again with the same bytes), or null
    // when zlib failed or the part is too large for one call of it (libzip
    // deflates such a part itself).
    zip_source_t* Deflated(const std::string& name, const QByteArray& bytes) {
        if (bytes.size() > kMaxDeflatedHere) return nullptr;
        thread_local Deflater deflater;
        thread_local DeflatedCache cache;
        DeflatedPart& part = deflated_.emplace_back();
        part.Size = static_cast<zip_uint64_t>(bytes.size());
        if (const DeflatedCache::Known* known = cache.Find(name, bytes)) {
            part.Deflated = known->Deflated;
            part.Crc = known->Crc;
        } else {
            part.Deflated = deflater.Deflate(bytes);
            if (part.Deflated.isNull()) return nullptr;
            part.Crc = static_cast<zip_uint32_t>(
                crc32_z(0, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<z_size_t>(bytes.size())));
            cache.Keep(name, bytes, part.Deflated, part.Crc);
        }
        return zip_source_function(z_, ServeDeflated, &part);
    }

    // The stored entry as it is stored, when it is stored with `method` and
    // not encrypted; else null.
    zip_source_t* FromStored(zip_uint64_t index, zip_uint16_t method) {
        if (!from_ && !tried_) {
            tried_ = true;
            const QByteArray& package = stored_->Package;
            zip_error_t error;
            zip_error_init(&error);
            zip_source_t* b =
                zip_source_buffer_create(package.constData(), static_cast<zip_uint64_t>(package.size()), 0, &error);
            if (b && !(from_ = zip_open_from_source(b, ZIP_RDONLY, &error))) zip_source_free(b);
            zip_error_fini(&error);
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (!from_ || zip_stat_index(from_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_COMP_METHOD) ||
            st.comp_method != method ||
            ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE))
            return nullptr;
        return zip_source_zip(z_, from_, index, ZIP_FL_COMPRESSED, 0, -1);
    }

    const StoredParts* stored_;
    zip_t* from_ = nullptr;
    bool tried_ = false;
    zip_source_t* buffer_ = nullptr;
    zip_t* z_ = nullptr;
    // Read by their sources until the archive is closed or discarded.
    std::deque<DeflatedPart> deflated_;
};

}  // namespace

const StoredParts::Entry* StoredParts::Unchanged(const std::string& name, const QByteArray& bytes) const {
    const auto it = Entries.find(name);
    if (it == Entries.end()) return nullptr;
    const QByteArray& read = it->second.Bytes;
    // The same buffer (held here, so never freed and reused) or equal bytes.
    const bool same = read.size() == bytes.size() &&
                      (read.constData() == bytes.constData() ||
                       std::memcmp(read.constData(), bytes.constData(), static_cast<std::size_t>(read.size())) == 0);
    return same ? &it->second : nullptr;
}

QByteArray ZipParts(const std::vector<std::string>& order, const std::map<std::string, QByteArray>& parts,
                    const StoredParts* stored) {
    ZipWrite write(stored);
    for (const std::string& name : order) write.Add(name, parts.at(name));
    return write.Close();
}

}  // namespace workbook::detail
