// The ".sor" blocks this library does not interpret, kept for the trace in
// each slot number so that saving the same trace as ".sor" writes them again
// unchanged. A slot keeps the blocks of the last trace read into it: a read
// replaces what the slot kept, so reading again does not pile up copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tracefile::detail {

// The bytes of a kept block: its own copy, or a view into a large file image
// that it holds a share of (a vendor block of many MiB is not copied).
class BlockBytes {
public:
    BlockBytes() = default;
    BlockBytes(std::vector<std::uint8_t> bytes) {
        auto own = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        data_ = own->data();
        size_ = own->size();
        own_ = std::move(own);
    }
    BlockBytes(std::initializer_list<std::uint8_t> bytes) : BlockBytes(std::vector<std::uint8_t>(bytes)) {}
    BlockBytes(std::shared_ptr<const void> owner, const std::uint8_t* data, std::size_t size)
        : own_(std::move(owner)), data_(data), size_(size) {}

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }

private:
    std::shared_ptr<const void> own_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

struct RawBlock {
    std::string Name;
    std::uint16_t Revision = 0;
    BlockBytes Body;  // without the name header of version 2
};
using RawBlocks = std::vector<RawBlock>;

struct CarryKey {
    std::uint32_t Nonce = 0;   // differs in every process, so keys from records
    std::uint32_t Serial = 0;  // stored in files never match blocks of this one
};

// Keeps the blocks of a trace read into the slot number (0..203) in place of
// what the slot kept, and returns their key. No blocks, or a number outside
// the data library's range: the slot keeps nothing and the key is empty.
CarryKey KeepBlocks(int slot, RawBlocks blocks);

// The slot number keeps nothing more (a trace without such blocks was read
// into it).
void ForgetBlocks(int slot);

// The slot number keeps the blocks under the key when some slot keeps them,
// else nothing: a trace read from a ".dat" file still names the blocks of
// the ".sor" file it came from while they are kept.
void KeepKeyed(int slot, CarryKey key);

// Slot `dest` keeps what slot `src` keeps (its trace was copied there). The
// blocks are shared, not copied.
void CopyKeptBlocks(int dest, int src);

// The blocks under the key, whichever slot keeps them; nullptr when no slot
// does.
std::shared_ptr<const RawBlocks> FindBlocks(CarryKey key);

// Bytes held by the kept blocks, each set counted once however many slots
// share it.
std::size_t KeptBytes();

}  // namespace tracefile::detail
