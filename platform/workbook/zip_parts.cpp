#include "platform/workbook/zip_parts.h"

#include <malloc.h>
#include <zip.h>

#include <QString>
#include <cstring>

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

// A picture format that is compressed already is stored as it is: deflating
// it again costs time and gains nothing.
bool IsCompressedPicture(const std::string& part) {
    const QString name = QString::fromStdString(part);
    for (const char* ext : {".png", ".jpg", ".jpeg", ".gif"})
        if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) return true;
    return false;
}

// libzip sets up a deflate state of some 400 kB for each entry it deflates
// and frees it after the entry. glibc would serve its larger blocks by mmap
// or hand the freed top of the heap back to the system after every entry,
// and fault the memory in again for the next. The heap keeps such memory
// instead, from the first workbook written on: its thresholds are set where
// glibc's own adjustment would take them at most (blocks under 32 MiB from
// the heap, 64 MiB of free heap kept at its top).
void KeepHeapBetweenEntries() {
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
        KeepHeapBetweenEntries();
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
    // written, else from its bytes, deflated or stored.
    void Add(const std::string& name, const QByteArray& bytes) {
        const bool store = IsCompressedPicture(name);
        zip_source_t* s = nullptr;
        if (const StoredParts::Entry* e = stored_ && !bytes.isEmpty() ? stored_->Unchanged(name, bytes) : nullptr)
            s = FromStored(e->Index, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
        const bool copied = s != nullptr;
        if (!s) s = zip_source_buffer(z_, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t index = s ? zip_file_add(z_, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (s) zip_source_free(s);
            Fail();
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // A fixed time, so that equal workbooks give equal files; a copied
        // entry keeps the method it is stored with.
        if (zip_file_set_dostime(z_, i, kEntryTime, kEntryDate, 0) != 0 ||
            (!copied &&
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
