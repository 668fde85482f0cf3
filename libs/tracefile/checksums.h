// The two checksums of the trace files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tracefile::detail {

// CRC-16/CCITT-FALSE (polynomial 0x1021, MSB first, initial 0xFFFF, no final
// XOR): the ".sor" checksum. Check value of "123456789": 0x29B1.
// Carry-less multiplication where the processor has it, else the table.
std::uint16_t Crc16CcittFalse(const std::uint8_t* data, std::size_t size);
// The same through the table alone, from the register `crc` (0xFFFF at the
// start of the data).
std::uint16_t Crc16CcittFalseTable(std::uint16_t crc, const std::uint8_t* data, std::size_t size);
// The same by carry-less multiplication: false, leaving `crc` as it was, where
// the processor lacks it or the data is under 64 bytes.
bool Crc16CcittFalseFast(const std::uint8_t* data, std::size_t size, std::uint16_t& crc);

// CRC-32 (IEEE 802.3, reflected, initial and final 0xFFFFFFFF): the ".dat"
// checksum. Check value of "123456789": 0xCBF43926.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

}  // namespace tracefile::detail
