#include "reportrun/report_graph_png.h"

#include <QtEndian>
#include <array>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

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

// The fewest bits a pixel of a palette of n colours needs in a PNG.
int BitDepth(int n) {
    if (n <= 2) return 1;
    if (n <= 4) return 2;
    if (n <= 16) return 4;
    return 8;
}

// The largest palette index of a row.
uchar MaxIndex(const uchar* row, int width) {
    int x = 0;
    uchar top = 0;
#if defined(__SSE2__)
    __m128i acc = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16)
        acc = _mm_max_epu8(acc, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
    alignas(16) uchar lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
    top = *std::max_element(lanes, lanes + 16);
#endif
    for (; x < width; ++x) top = std::max(top, row[x]);
    return top;
}

// Bit i of the byte moved to bit 7 - i.
constexpr std::array<uchar, 256> kReversed = [] {
    std::array<uchar, 256> t{};
    for (int b = 0; b < 256; ++b) {
        int r = 0;
        for (int i = 0; i < 8; ++i)
            if (b & (1 << i)) r |= 0x80 >> i;
        t[static_cast<std::size_t>(b)] = static_cast<uchar>(r);
    }
    return t;
}();

// One row of palette indices packed depth bits a pixel, the first pixel in
// the highest bits of its byte; the last byte's unused bits left zero.
void PackRow(const uchar* row, int width, int depth, uchar* to) {
    if (depth == 8) {
        std::memcpy(to, row, static_cast<std::size_t>(width));
        return;
    }
    const int perByte = 8 / depth;
    int x = 0;
    if (depth == 1) {
#if defined(__SSE2__)
        // Sixteen indices of 0 or 1 at a time: each one's bit gathered by
        // the byte mask (first pixel lowest), then turned round a byte.
        for (; x + 16 <= width; x += 16, row += 16) {
            const __m128i v = _mm_slli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), 7);
            const int bits = _mm_movemask_epi8(v);
            *to++ = kReversed[static_cast<std::size_t>(bits & 0xff)];
            *to++ = kReversed[static_cast<std::size_t>(bits >> 8)];
        }
#endif
        for (; x + 8 <= width; x += 8, row += 8)
            *to++ = static_cast<uchar>(row[0] << 7 | row[1] << 6 | row[2] << 5 | row[3] << 4 | row[4] << 3 |
                                       row[5] << 2 | row[6] << 1 | row[7]);
    }
    for (; x < width; x += perByte) {
        uchar b = 0;
        const int n = std::min(perByte, width - x);
        for (int k = 0; k < n; ++k) b = static_cast<uchar>(b | *row++ << (8 - depth * (k + 1)));
        *to++ = b;
    }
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
    if (width <= 0 || height <= 0) return false;
    const int depth = BitDepth(static_cast<int>(palette.size()));
    // Every pixel's index must fit the depth its palette gives.
    const uchar limit = static_cast<uchar>(palette.size() - 1);
    for (int y = 0; y < height; ++y) {
        if (MaxIndex(image.constScanLine(y), width) > limit) return false;
    }

    QByteArray out;
    out.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header = BigEndian32(static_cast<quint32>(width), static_cast<quint32>(height));
    header.append(static_cast<char>(depth));
    header.append("\x03\x00\x00\x00", 4);  // palette, deflate, no filter, not interlaced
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

    // Every row after its filter byte 0 (none), packed to the depth, into
    // one level-1 stream.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(depth) + 7) / 8;
    std::vector<uchar> raw((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        uchar* to = raw.data() + (rowBytes + 1) * static_cast<std::size_t>(y);
        to[0] = 0;
        PackRow(image.constScanLine(y), width, depth, to + 1);
    }
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    QByteArray stream(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(raw.size()))), Qt::Uninitialized);
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(stream.data());
    z.avail_out = static_cast<uInt>(stream.size());
    const bool ok = deflate(&z, Z_FINISH) == Z_STREAM_END;
    const qsizetype used = static_cast<qsizetype>(z.total_out);
    deflateEnd(&z);
    if (!ok) return false;
    // In chunks of 8192 bytes, as Qt's writer splits them.
    constexpr qsizetype kChunk = 8192;
    for (qsizetype at = 0; at < used; at += kChunk)
        AppendChunk(out, "IDAT", QByteArray::fromRawData(stream.constData() + at, std::min(kChunk, used - at)));
    AppendChunk(out, "IEND", {});
    bytes = std::move(out);
    return true;
}

}  // namespace reportrun
