#include "libs/tracefile/checksums.h"

#include <array>

namespace tracefile::detail {
namespace {

// Slicing by eight: table k gives the register contribution of a byte that is
// followed by k zero bytes, so eight bytes are folded in with eight lookups.
struct Crc16Tables {
    std::array<std::array<std::uint16_t, 256>, 8> t{};
    Crc16Tables() {
        for (unsigned v = 0; v < 256; ++v) {
            std::uint16_t c = static_cast<std::uint16_t>(v << 8);
            for (int b = 0; b < 8; ++b) c = static_cast<std::uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : (c << 1));
            t[0][v] = c;
        }
        for (int k = 1; k < 8; ++k)
            for (unsigned v = 0; v < 256; ++v) {
                const std::uint16_t prev = t[static_cast<std::size_t>(k - 1)][v];
                t[static_cast<std::size_t>(k)][v] = static_cast<std::uint16_t>((prev << 8) ^ t[0][prev >> 8]);
            }
    }
};

struct Crc32Tables {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    Crc32Tables() {
        for (std::uint32_t v = 0; v < 256; ++v) {
            std::uint32_t c = v;
            for (int b = 0; b < 8; ++b) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
            t[0][v] = c;
        }
        for (int k = 1; k < 8; ++k)
            for (std::uint32_t v = 0; v < 256; ++v) {
                const std::uint32_t prev = t[static_cast<std::size_t>(k - 1)][v];
                t[static_cast<std::size_t>(k)][v] = (prev >> 8) ^ t[0][prev & 0xFF];
            }
    }
};

const Crc16Tables& T16() {
    static const Crc16Tables tables;
    return tables;
}
const Crc32Tables& T32() {
    static const Crc32Tables tables;
    return tables;
}

}  // namespace

std::uint16_t Crc16CcittFalse(const std::uint8_t* p, std::size_t n) {
    const auto& t = T16().t;
    std::uint16_t crc = 0xFFFF;
    while (n >= 8) {
        const unsigned b0 = p[0] ^ (crc >> 8);
        const unsigned b1 = p[1] ^ (crc & 0xFF);
        crc = static_cast<std::uint16_t>(t[7][b0] ^ t[6][b1] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^
                                         t[1][p[6]] ^ t[0][p[7]]);
        p += 8;
        n -= 8;
    }
    while (n--) crc = static_cast<std::uint16_t>((crc << 8) ^ t[0][((crc >> 8) ^ *p++) & 0xFF]);
    return crc;
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    const auto& t = T32().t;
    std::uint32_t crc = 0xFFFFFFFFu;
    while (n >= 8) {
        const std::uint32_t lo =
            crc ^ (static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                   (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        n -= 8;
    }
    while (n--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace tracefile::detail
