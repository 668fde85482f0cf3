#include "platform/workbook/zip_parts.h"

#include <zip.h>

#include <QString>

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

// Ends a failed write: the archive discarded, the buffer freed.
[[noreturn]] void NotWritten(zip_t* z, zip_source_t* buffer) {
    if (z) zip_discard(z);
    zip_source_free(buffer);
    throw Error("The workbook cannot be written.");
}

}  // namespace

QByteArray ZipParts(const std::vector<std::string>& order, const std::map<std::string, QByteArray>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer) throw Error("The workbook cannot be written.");
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!z) NotWritten(nullptr, buffer);
    // Kept past zip_close, which writes into it, to be read back.
    zip_source_keep(buffer);
    for (const std::string& name : order) {
        const QByteArray& bytes = parts.at(name);
        zip_source_t* s = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t index = s ? zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (s) zip_source_free(s);
            NotWritten(z, buffer);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        const bool store = IsCompressedPicture(name);
        // A fixed time, so that equal workbooks give equal files.
        if (zip_file_set_dostime(z, i, kEntryTime, kEntryDate, 0) != 0 ||
            zip_set_file_compression(z, i, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : kDeflateLevel) != 0)
            NotWritten(z, buffer);
    }
    if (zip_close(z) != 0) NotWritten(z, buffer);
    QByteArray out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size <= 0x7fffffffu &&
        zip_source_open(buffer) == 0) {
        out.resize(static_cast<qsizetype>(st.size));
        if (zip_source_read(buffer, out.data(), st.size) != static_cast<zip_int64_t>(st.size)) out.clear();
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (out.isEmpty()) throw Error("The workbook cannot be written.");
    return out;
}

}  // namespace workbook::detail
