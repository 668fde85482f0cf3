#include "reportrun/report_graph_png.h"

#include <QtEndian>
#include <array>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace reportrun {

namespace {

constexpr QRgb kOpaque = 0xff000000u;

// zlib's fastest level with its default strategy: the files are as small as
// a coder of the rows' own repeats makes them, in about the same time; run
// length alone is a little faster but a third larger, the default level a
// quarter smaller and slower.
constexpr int kPngDeflateLevel = 1;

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

// The end of the run of pixels equal to colour (alpha ignored) from x on:
// sixteen pixels a step while the run goes on, then four, then one.
int RunEnd(const QRgb* row, int x, int width, QRgb colour) {
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kOpaque));
    const auto equal = [&](int at) {
        const __m128i p = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at)), alpha);
        return _mm_cmpeq_epi32(p, want);
    };
    for (; x + 16 <= width; x += 16) {
        const __m128i all =
            _mm_and_si128(_mm_and_si128(equal(x), equal(x + 4)), _mm_and_si128(equal(x + 8), equal(x + 12)));
        if (_mm_movemask_epi8(all) != 0xffff) break;
    }
    for (; x + 4 <= width; x += 4)
        if (_mm_movemask_epi8(equal(x)) != 0xffff) break;
#endif
    while (x < width && (row[x] | kOpaque) == colour) ++x;
    return x;
}

// One run of pixels of one palette index, ending before End.
struct Run {
    std::uint32_t End;
    std::uint8_t Index;
};

// The picture's pixels as runs of palette indices, row by row: the runs of
// row y are Runs[RowFirst[y]] up to Runs[RowFirst[y + 1]].
struct IndexedRuns {
    Palette Colours;
    std::vector<Run> Runs;
    std::vector<std::size_t> RowFirst;
};

// The runs of a Format_RGB32 picture, colours numbered in the order each
// first appears row by row; false when it has more than 256 colours.
bool ScanRuns(const QImage& picture, IndexedRuns& out) {
    const int width = picture.width(), height = picture.height();
    out.Runs.reserve(static_cast<std::size_t>(height) * 8);
    out.RowFirst.reserve(static_cast<std::size_t>(height) + 1);
    QRgb runColour = 0;
    int runIndex = -1;
    for (int y = 0; y < height; ++y) {
        out.RowFirst.push_back(out.Runs.size());
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width;) {
            const QRgb colour = row[x] | kOpaque;
            if (runIndex < 0 || colour != runColour) {
                runIndex = out.Colours.IndexOf(colour);
                if (runIndex < 0) return false;
                runColour = colour;
            }
            x = RunEnd(row, x + 1, width, colour);
            out.Runs.push_back({static_cast<std::uint32_t>(x), static_cast<std::uint8_t>(runIndex)});
        }
    }
    out.RowFirst.push_back(out.Runs.size());
    return true;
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

// The runs of one row packed depth bits a pixel, the first pixel in the
// highest bits of its byte, into the row's every byte (the last one's unused
// bits zero): bits gathered 64 at a time, and runs over whole words set
// bytewise.
void PackRuns(const Run* run, const Run* end, int depth, uchar* to, std::size_t rowBytes) {
    // 0xff.. repeated index 1 at depth 1, 0x55.. at 2, 0x11.. at 4, 0x01.. at 8.
    const std::uint64_t unit = ~std::uint64_t{0} / ((std::uint64_t{1} << depth) - 1);
    uchar* const first = to;
    std::uint64_t word = 0;
    unsigned filled = 0;  // bits pending in the low end of word
    std::uint32_t x = 0;
    for (; run != end; ++run) {
        std::uint64_t bits = std::uint64_t{run->End - x} * static_cast<unsigned>(depth);
        x = run->End;
        const std::uint64_t pattern = unit * run->Index;
        while (bits > 0) {
            if (filled == 0 && bits >= 64) {
                const std::size_t n = static_cast<std::size_t>(bits / 64) * 8;
                std::memset(to, static_cast<uchar>(pattern), n);
                to += n;
                bits -= n * 8;
                continue;
            }
            // A multiple of depth, as filled and bits are: the pattern's low
            // bits are whole pixels.
            const unsigned take = static_cast<unsigned>(std::min<std::uint64_t>(bits, 64 - filled));
            word = take == 64 ? pattern : word << take | (pattern & ((std::uint64_t{1} << take) - 1));
            filled += take;
            bits -= take;
            if (filled == 64) {
                qToBigEndian<quint64>(word, to);
                to += 8;
                word = 0;
                filled = 0;
            }
        }
    }
    if (filled > 0) {
        uchar last[8];
        qToBigEndian<quint64>(word << (64 - filled), last);
        std::memcpy(to, last, (filled + 7) / 8);
        to += (filled + 7) / 8;
    }
    // Only a row of no runs leaves bytes (none of its pixels exist).
    std::memset(to, 0, rowBytes - static_cast<std::size_t>(to - first));
}

// One zlib stream (RFC 1950) a thread, reset for each picture: setting up
// zlib's window and tables costs more than deflating a small picture.
class RowDeflater {
public:
    RowDeflater() { ok_ = deflateInit2(&z_, kPngDeflateLevel, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~RowDeflater() {
        if (ok_) deflateEnd(&z_);
    }
    RowDeflater(const RowDeflater&) = delete;
    RowDeflater& operator=(const RowDeflater&) = delete;

    // The stream of size bytes from raw into out (grown to fit); its length,
    // or -1 when zlib failed.
    qsizetype Deflate(const uchar* raw, std::size_t size, std::vector<uchar>& out) {
        if (!ok_ || deflateReset(&z_) != Z_OK || size > std::numeric_limits<uInt>::max()) return -1;
        const uLong bound = deflateBound(&z_, static_cast<uLong>(size));
        out.resize(std::max<std::size_t>(out.size(), bound));  // every byte used written by zlib
        z_.next_in = const_cast<Bytef*>(raw);
        z_.avail_in = static_cast<uInt>(size);
        z_.next_out = out.data();
        z_.avail_out = static_cast<uInt>(bound);
        return deflate(&z_, Z_FINISH) == Z_STREAM_END ? static_cast<qsizetype>(z_.total_out) : -1;
    }

private:
    z_stream z_{};
    bool ok_ = false;
};

// The PNG file of a palette picture of the image's size and resolution:
// packRow(y, to) writes row y packed depth bits a pixel (every byte). The
// rows after their filter byte 0 (none) go into one zlib stream, in IDAT
// chunks of 8192 bytes.
template <typename PackRowFn>
bool WritePng(const QImage& image, const QList<QRgb>& palette, int depth, QByteArray& bytes, PackRowFn packRow) {
    const int width = image.width(), height = image.height();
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

    const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(depth) + 7) / 8;
    const std::size_t rawSize = (rowBytes + 1) * static_cast<std::size_t>(height);
    // The rows and their stream in buffers kept for the thread's next
    // picture: fresh pages for them cost more than the writing.
    thread_local std::vector<uchar> raw, stream;
    raw.resize(std::max(raw.size(), rawSize));  // every byte used written below
    for (int y = 0; y < height; ++y) {
        uchar* to = raw.data() + (rowBytes + 1) * static_cast<std::size_t>(y);
        to[0] = 0;
        packRow(y, to + 1);
    }
    thread_local RowDeflater deflater;
    const qsizetype used = deflater.Deflate(raw.data(), rawSize, stream);
    if (used < 0) return false;
    // In chunks of 8192 bytes, as Qt's writer splits them.
    constexpr qsizetype kChunk = 8192;
    for (qsizetype at = 0; at < used; at += kChunk)
        AppendChunk(
            out, "IDAT",
            QByteArray::fromRawData(reinterpret_cast<const char*>(stream.data()) + at, std::min(kChunk, used - at)));
    AppendChunk(out, "IEND", {});
    bytes = std::move(out);
    return true;
}

}  // namespace

QImage ExactIndexedCopy(const QImage& picture) {
    if (picture.format() != QImage::Format_RGB32) return {};
    const int width = picture.width(), height = picture.height();
    QImage out(width, height, QImage::Format_Indexed8);
    if (out.isNull()) return {};
    IndexedRuns runs;
    if (!ScanRuns(picture, runs)) return {};
    for (int y = 0; y < height; ++y) {
        uchar* to = out.scanLine(y);
        std::uint32_t x = 0;
        for (std::size_t r = runs.RowFirst[y]; r < runs.RowFirst[y + 1]; ++r) {
            std::memset(to + x, runs.Runs[r].Index, runs.Runs[r].End - x);
            x = runs.Runs[r].End;
        }
    }
    out.setColorTable(runs.Colours.Colours());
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
    return WritePng(image, palette, depth, bytes,
                    [&](int y, uchar* to) { PackRow(image.constScanLine(y), width, depth, to); });
}

bool PicturePngBytes(const QImage& picture, QByteArray& bytes) {
    if (picture.format() != QImage::Format_RGB32 || !picture.textKeys().isEmpty()) return false;
    if (picture.width() <= 0 || picture.height() <= 0) return false;
    IndexedRuns runs;
    if (!ScanRuns(picture, runs)) return false;
    const QList<QRgb>& palette = runs.Colours.Colours();
    const int depth = BitDepth(static_cast<int>(palette.size()));
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(depth) + 7) / 8;
    return WritePng(picture, palette, depth, bytes, [&](int y, uchar* to) {
        const Run* runsOfRow = runs.Runs.data();
        PackRuns(runsOfRow + runs.RowFirst[y], runsOfRow + runs.RowFirst[y + 1], depth, to, rowBytes);
    });
}

}  // namespace reportrun
