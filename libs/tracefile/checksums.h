// The two checksums of the trace files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tracefile::detail {

// CRC-16/CCITT-FALSE (polynomial 0x1021, MSB first, initial 0xFFFF, no final
// XOR): the ".sor" checksum. Check value of "123456789": 0x29B1.
std::uint16_t Crc16CcittFalse(const std::uint8_t* data, std::size_t size);

// CRC-32 (IEEE 802.3, reflected, initial and final 0xFFFFFFFF): the ".dat"
// checksum. Check value of "123456789": 0xCBF43926.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

}  // namespace tracefile::detail
