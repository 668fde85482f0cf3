#include "platform/workbook/zip_parts.h"

#include <zlib.h>

#include <QString>
#include <algorithm>
#include <cstring>

#include "platform/workbook/workbook.h"

namespace workbook::detail {

namespace {

// zlib's fastest level: a report's parts are small and repetitive, so it
// costs a few per cent more bytes for well under half the time of the
// default level. Its memory level is zlib's largest.
constexpr int kDeflateLevel = 1;
constexpr int kMemLevel = 9;
// 2020-01-01 00:00 as an MS-DOS date and time.
constexpr std::uint16_t kEntryDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr std::uint16_t kEntryTime = 0;
// Made on Unix by version 6.3 of the format; read/write for all.
constexpr std::uint16_t kMadeBy = (3 << 8) | 63;
constexpr std::uint32_t kFileAttributes = 0100666u << 16;
// General purpose flags: deflated at the fastest level; name in UTF-8.
constexpr std::uint16_t kFlagFast = 0x0004;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kMethodStore = 0, kMethodDeflate = 8;

// One raw deflate stream, set up once a thread and reset for each part:
// setting up its tables costs more than deflating a report's small part.
class Deflater {
public:
    Deflater() {
        ok_ = deflateInit2(&z_, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() {
        if (ok_) deflateEnd(&z_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Appends the deflated bytes to out; false when zlib failed.
    bool Deflate(const QByteArray& in, QByteArray& out) {
        if (!ok_ || deflateReset(&z_) != Z_OK) return false;
        const qsizetype start = out.size();
        const uLong bound = deflateBound(&z_, static_cast<uLong>(in.size()));
        out.resize(start + static_cast<qsizetype>(bound));
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z_.avail_in = static_cast<uInt>(in.size());
        z_.next_out = reinterpret_cast<Bytef*>(out.data() + start);
        z_.avail_out = static_cast<uInt>(bound);
        const bool done = deflate(&z_, Z_FINISH) == Z_STREAM_END;
        out.resize(done ? start + static_cast<qsizetype>(z_.total_out) : start);
        return done;
    }

private:
    z_stream z_{};
    bool ok_ = false;
};

// The last deflated form of each part name a thread wrote, for a part
// written again with the same bytes (a template's parts in every report
// workbook): its deflated bytes are taken as they are. Bounded in names
// and bytes; cleared when full.
struct DeflatedPart {
    QByteArray Bytes, Deflated;
    std::uint32_t Crc = 0;
};
class DeflatedParts {
public:
    const DeflatedPart* Find(const std::string& name, const QByteArray& bytes) const {
        const auto it = parts_.find(name);
        return it != parts_.end() && it->second.Bytes == bytes ? &it->second : nullptr;
    }
    void Keep(const std::string& name, const QByteArray& bytes, const QByteArray& deflated, std::uint32_t crc) {
        if (bytes.size() > kMaxBytes / 4) return;
        const auto it = parts_.find(name);
        if (it != parts_.end()) {
            held_ -= it->second.Bytes.size() + it->second.Deflated.size();
            parts_.erase(it);
        }
        if (parts_.size() >= kMaxParts || held_ + bytes.size() + deflated.size() > kMaxBytes) {
            parts_.clear();
            held_ = 0;
        }
        parts_.emplace(name, DeflatedPart{bytes, deflated, crc});
        held_ += bytes.size() + deflated.size();
    }

private:
    static constexpr std::size_t kMaxParts = 64;
    static constexpr qsizetype kMaxBytes = qsizetype{8} << 20;
    std::map<std::string, DeflatedPart> parts_;
    qsizetype held_ = 0;
};

void Put16(QByteArray& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.append(b, 2);
}

void Put32(QByteArray& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.append(b, 4);
}

struct Entry {
    const std::string* Name;
    std::uint16_t Flags, Method;
    std::uint32_t Crc, Compressed, Size, Offset;
};

[[noreturn]] void TooLarge() { throw Error("The workbook cannot be written: it is too large."); }

// A picture format that is compressed already is stored as it is: deflating
// it again costs time and gains nothing.
bool IsCompressedPicture(const std::string& part) {
    const QString name = QString::fromStdString(part);
    for (const char* ext : {".png", ".jpg", ".jpeg", ".gif"})
        if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

QByteArray ZipParts(const std::vector<std::string>& order, const std::map<std::string, QByteArray>& parts) {
    thread_local Deflater deflater;
    thread_local DeflatedParts deflated;
    if (order.size() >= 0xffff) TooLarge();
    QByteArray out;
    qsizetype estimate = 22;
    for (const std::string& name : order) estimate += 76 + 2 * static_cast<qsizetype>(name.size());
    for (const std::string& name : order) estimate += parts.at(name).size() / 3;
    out.reserve(estimate);
    std::vector<Entry> entries;
    entries.reserve(order.size());
    for (const std::string& name : order) {
        const QByteArray& bytes = parts.at(name);
        if (name.size() > 0xffff || static_cast<std::uint64_t>(bytes.size()) > 0xfffffffeu) TooLarge();
        Entry e{&name, 0, kMethodStore, 0, 0, static_cast<std::uint32_t>(bytes.size()), 0};
        if (static_cast<std::uint64_t>(out.size()) > 0xfffffffeu) TooLarge();
        e.Offset = static_cast<std::uint32_t>(out.size());
        if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            e.Flags |= kFlagUtf8;
        const bool store = IsCompressedPicture(name);
        if (!store) {
            e.Method = kMethodDeflate;
            e.Flags |= kFlagFast;
        }
        // The local header, its sizes and checksum filled in once known.
        Put32(out, 0x04034b50);
        Put16(out, store ? 10 : 20);
        Put16(out, e.Flags);
        Put16(out, e.Method);
        Put16(out, kEntryTime);
        Put16(out, kEntryDate);
        const qsizetype sums = out.size();
        Put32(out, 0);
        Put32(out, 0);
        Put32(out, e.Size);
        Put16(out, static_cast<std::uint16_t>(name.size()));
        Put16(out, 0);
        out.append(name.data(), static_cast<qsizetype>(name.size()));
        const qsizetype data = out.size();
        if (store) {
            e.Crc = static_cast<std::uint32_t>(
                crc32_z(0, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<z_size_t>(bytes.size())));
            out.append(bytes);
        } else if (const DeflatedPart* known = deflated.Find(name, bytes)) {
            e.Crc = known->Crc;
            out.append(known->Deflated);
        } else {
            e.Crc = static_cast<std::uint32_t>(
                crc32_z(0, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<z_size_t>(bytes.size())));
            if (!deflater.Deflate(bytes, out)) throw Error("The workbook cannot be written.");
            deflated.Keep(name, bytes, out.mid(data), e.Crc);
        }
        if (static_cast<std::uint64_t>(out.size() - data) > 0xfffffffeu) TooLarge();
        e.Compressed = static_cast<std::uint32_t>(out.size() - data);
        char* sum = out.data() + sums;
        for (const std::uint32_t v : {e.Crc, e.Compressed})
            for (int i = 0; i < 4; ++i) *sum++ = static_cast<char>((v >> (8 * i)) & 0xff);
        entries.push_back(e);
    }
    if (static_cast<std::uint64_t>(out.size()) > 0xfffffffeu) TooLarge();
    const auto directory = static_cast<std::uint32_t>(out.size());
    for (const Entry& e : entries) {
        Put32(out, 0x02014b50);
        Put16(out, kMadeBy);
        Put16(out, e.Method == kMethodStore ? 10 : 20);
        Put16(out, e.Flags);
        Put16(out, e.Method);
        Put16(out, kEntryTime);
        Put16(out, kEntryDate);
        Put32(out, e.Crc);
        Put32(out, e.Compressed);
        Put32(out, e.Size);
        Put16(out, static_cast<std::uint16_t>(e.Name->size()));
        Put16(out, 0);  // extra field
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk
        Put16(out, 0);  // internal attributes
        Put32(out, kFileAttributes);
        Put32(out, e.Offset);
        out.append(e.Name->data(), static_cast<qsizetype>(e.Name->size()));
    }
    if (static_cast<std::uint64_t>(out.size()) > 0xfffffffeu) TooLarge();
    const auto size = static_cast<std::uint32_t>(out.size()) - directory;
    const auto count = static_cast<std::uint16_t>(entries.size());
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, count);
    Put16(out, count);
    Put32(out, size);
    Put32(out, directory);
    Put16(out, 0);
    return out;
}

}  // namespace workbook::detail
