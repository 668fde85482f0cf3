#include "libs/tracefile/checksums.h"

#include <array>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define QL_CRC_CLMUL 1
#include <immintrin.h>
#else
#define QL_CRC_CLMUL 0
#endif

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

std::uint16_t Crc16CcittFalseTable(std::uint16_t crc, const std::uint8_t* p, std::size_t n) {
    const auto& t = T16().t;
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

#if QL_CRC_CLMUL
namespace {

// x^k modulo the polynomial x^16 + x^12 + x^5 + 1.
constexpr std::uint64_t XPowMod(int k) {
    std::uint32_t r = 1;
    for (int i = 0; i < k; ++i) {
        r <<= 1;
        if (r & 0x10000) r ^= 0x11021;
    }
    return r;
}

// The data as polynomials, most significant bit first, in 128-bit blocks:
// block B followed by d more bits is B * x^d, and B = H * x^64 + L is
// congruent to H * (x^(d + 64) mod P) + L * (x^d mod P), two carry-less
// products of under 80 bits. Four blocks are carried side by side, each
// folded over the four after it, and then into one; what is left of the
// register and the last few bytes go through the table.
__attribute__((target("pclmul,ssse3"))) __m128i Fold(__m128i a, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x11), _mm_clmulepi64_si128(a, k, 0x00));
}

// Sixteen bytes as a block: byte 0 to bits 127..120.
__attribute__((target("pclmul,ssse3"))) __m128i Reversed(__m128i a) {
    return _mm_shuffle_epi8(a, _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}
__attribute__((target("pclmul,ssse3"))) __m128i Block(const std::uint8_t* q) {
    return Reversed(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
}

__attribute__((target("pclmul,ssse3"))) std::uint16_t Crc16Clmul(const std::uint8_t* p, std::size_t n) {
    const __m128i k4 = _mm_set_epi64x(static_cast<long long>(XPowMod(512 + 64)), static_cast<long long>(XPowMod(512)));
    const __m128i k1 = _mm_set_epi64x(static_cast<long long>(XPowMod(128 + 64)), static_cast<long long>(XPowMod(128)));
    // The initial register 0xFFFF is the first 16 bits of the data inverted.
    __m128i x0 = _mm_xor_si128(Block(p), _mm_set_epi64x(static_cast<long long>(0xFFFF000000000000ull), 0));
    __m128i x1 = Block(p + 16), x2 = Block(p + 32), x3 = Block(p + 48);
    p += 64;
    n -= 64;
    for (; n >= 64; p += 64, n -= 64) {
        x0 = _mm_xor_si128(Fold(x0, k4), Block(p));
        x1 = _mm_xor_si128(Fold(x1, k4), Block(p + 16));
        x2 = _mm_xor_si128(Fold(x2, k4), Block(p + 32));
        x3 = _mm_xor_si128(Fold(x3, k4), Block(p + 48));
    }
    __m128i x = _mm_xor_si128(Fold(x0, k1), x1);
    x = _mm_xor_si128(Fold(x, k1), x2);
    x = _mm_xor_si128(Fold(x, k1), x3);
    for (; n >= 16; p += 16, n -= 16) x = _mm_xor_si128(Fold(x, k1), Block(p));
    alignas(16) std::uint8_t block[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(block), Reversed(x));
    return Crc16CcittFalseTable(Crc16CcittFalseTable(0, block, 16), p, n);
}

bool HasClmul() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    return has;
}

}  // namespace

bool Crc16CcittFalseFast(const std::uint8_t* p, std::size_t n, std::uint16_t& crc) {
    if (n < 64 || !HasClmul()) return false;
    crc = Crc16Clmul(p, n);
    return true;
}
#else
bool Crc16CcittFalseFast(const std::uint8_t*, std::size_t, std::uint16_t&) { return false; }
#endif

std::uint16_t Crc16CcittFalse(const std::uint8_t* p, std::size_t n) {
    std::uint16_t crc;
    if (Crc16CcittFalseFast(p, n, crc)) return crc;
    return Crc16CcittFalseTable(0xFFFF, p, n);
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
