#include "reportrun/report_graph_png.h"

#include <QtEndian>
#include <array>
#include <cstdint>
#include <algorithm>
#include <cstring>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace reportrun {

namespace {

constexpr QRgb kOpaque = 0xff000000u;

// The palette being built: colour to index through a small open-addressed
// table (twice the palette's size, so a probe ends soon).
class Palette {
public:
    // The index of the colour, added when new; -1 when the palette is full.
    int IndexOf(QRgb colour) {
        std::size_t h = (colour * 0x9E3779B1u) >> 23;  // 9 bits
        for (;; h = (h + 1) % kSlots) {
            Slot& s = slots_[h];
            if (!s.Used) {
                if (colours_.size() == 256) return -1;
                s = {colour, static_cast<std::uint8_t>(colours_.size()), true};
                colours_.push_back(colour);
                return s.Index;
            }
            if (s.Colour == colour) return s.Index;
        }
    }
    const QList<QRgb>& Colours() const { return colours_; }

private:
    static constexpr std::size_t kSlots = 512;
    struct Slot {
        QRgb Colour = 0;
        std::uint8_t Index = 0;
        bool Used = false;
    };
    std::array<Slot, kSlots> slots_{};
    QList<QRgb> colours_;
};

// The end of the run of pixels equal to colour (alpha ignored) from x on.
int RunEnd(const QRgb* row, int x, int width, QRgb colour) {
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kOpaque));
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(p, want)) != 0xffff) break;
    }
#endif
    while (x < width && (row[x] | kOpaque) == colour) ++x;
    return x;
}

// Appends one chunk: length, type, data and the CRC of type and data.
void AppendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    uchar length[4];
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), length);
    out.append(reinterpret_cast<const char*>(length), 4);
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(out.constData() + start), static_cast<uInt>(out.size() - start));
    uchar c[4];
    qToBigEndian<quint32>(static_cast<quint32>(crc), c);
    out.append(reinterpret_cast<const char*>(c), 4);
}

QByteArray BigEndian32(quint32 a, quint32 b) {
    QByteArray d(8, Qt::Uninitialized);
    qToBigEndian<quint32>(a, d.data());
    qToBigEndian<quint32>(b, d.data() + 4);
    return d;
}

}  // namespace

QImage ExactIndexedCopy(const QImage& picture) {
    if (picture.format() != QImage::Format_RGB32) return {};
    const int width = picture.width(), height = picture.height();
    QImage out(width, height, QImage::Format_Indexed8);
    if (out.isNull()) return {};
    Palette palette;
    QRgb runColour = 0;
    int runIndex = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* to = out.scanLine(y);
        for (int x = 0; x < width;) {
            const QRgb colour = row[x] | kOpaque;
            if (runIndex < 0 || colour != runColour) {
                runIndex = palette.IndexOf(colour);
                if (runIndex < 0) return {};
                runColour = colour;
            }
            const int end = RunEnd(row, x + 1, width, colour);
            std::memset(to + x, runIndex, static_cast<std::size_t>(end - x));
            x = end;
        }
    }
    out.setColorTable(palette.Colours());
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    out.setOffset(picture.offset());
    out.setDevicePixelRatio(picture.devicePixelRatio());
    for (const QString& key : picture.textKeys()) out.setText(key, picture.text(key));
    return out;
}

bool PalettePngBytes(const QImage& image, QByteArray& bytes) {
    if (image.format() != QImage::Format_Indexed8 || !image.textKeys().isEmpty()) return false;
    const QList<QRgb> palette = image.colorTable();
    if (palette.isEmpty() || palette.size() > 256) return false;
    for (const QRgb c : palette)
        if (qAlpha(c) != 255) return false;
    const int width = image.width(), height = image.height();
    // Below this the writer narrows its compression window, and the stream
    // would differ.
    if ((static_cast<qint64>(width) + 1) * height <= 16384) return false;

    QByteArray out;
    out.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header = BigEndian32(static_cast<quint32>(width), static_cast<quint32>(height));
    header.append("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, deflate, no filter, not interlaced
    AppendChunk(out, "IHDR", header);
    QByteArray plte;
    for (const QRgb c : palette) {
        plte.append(static_cast<char>(qRed(c)));
        plte.append(static_cast<char>(qGreen(c)));
        plte.append(static_cast<char>(qBlue(c)));
    }
    AppendChunk(out, "PLTE", plte);
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        QByteArray phys =
            BigEndian32(static_cast<quint32>(image.dotsPerMeterX()), static_cast<quint32>(image.dotsPerMeterY()));
        phys.append('\x01');  // per metre
        AppendChunk(out, "pHYs", phys);
    }

    // Every row after its filter byte 0 (none), into one level-1 stream.
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    QByteArray stream;
    qsizetype used = 0;
    const auto run = [&](const uchar* data, std::size_t size, int flush) {
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(size);
        int rc = Z_OK;
        do {
            if (stream.size() - used < 65536) stream.resize(stream.size() + (1 << 18));
            z.next_out = reinterpret_cast<Bytef*>(stream.data() + used);
            z.avail_out = static_cast<uInt>(stream.size() - used);
            rc = deflate(&z, flush);
            used = stream.size() - static_cast<qsizetype>(z.avail_out);
        } while (rc == Z_OK && (z.avail_in > 0 || (flush == Z_FINISH)));
        return flush == Z_FINISH ? rc == Z_STREAM_END : rc == Z_OK || rc == Z_BUF_ERROR;
    };
    static constexpr uchar kNoFilter = 0;
    bool ok = true;
    for (int y = 0; y < height && ok; ++y)
        ok = run(&kNoFilter, 1, Z_NO_FLUSH) && run(image.constScanLine(y), static_cast<std::size_t>(width), Z_NO_FLUSH);
    ok = ok && run(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    if (!ok) return false;
    // In chunks of the writer's 8192-byte buffer.
    constexpr qsizetype kChunk = 8192;
    for (qsizetype at = 0; at < used; at += kChunk)
        AppendChunk(out, "IDAT", QByteArray::fromRawData(stream.constData() + at, std::min(kChunk, used - at)));
    AppendChunk(out, "IEND", {});
    bytes = std::move(out);
    return true;
}

}  // namespace reportrun
