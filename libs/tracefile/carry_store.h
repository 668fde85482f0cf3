// The ".sor" blocks this library does not interpret, kept per trace read so
// that saving the same trace as ".sor" writes them again unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tracefile::detail {

struct RawBlock {
    std::string Name;
    std::uint16_t Revision = 0;
    std::vector<std::uint8_t> Body;  // without the name header of version 2
};
using RawBlocks = std::vector<RawBlock>;

struct CarryKey {
    std::uint32_t Nonce = 0;   // differs in every process, so keys from records
    std::uint32_t Serial = 0;  // stored in files never match blocks of this one
};

// Keeps the blocks and returns their key. The store holds the blocks of the
// most recent reads only (older ones are dropped first).
CarryKey KeepBlocks(RawBlocks blocks);

// The blocks under the key; nullptr when they are not (or no longer) kept.
std::shared_ptr<const RawBlocks> FindBlocks(CarryKey key);

}  // namespace tracefile::detail
