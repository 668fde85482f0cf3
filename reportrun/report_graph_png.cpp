#include "reportrun/report_graph_png.h"

#include <array>
#include <cstdint>
#include <cstring>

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

}  // namespace reportrun
