#include "libs/tracefile/carry_store.h"

#include <map>
#include <mutex>
#include <random>

namespace tracefile::detail {
namespace {

// Bounds of the store: the traces of a full multi-fibre set fit.
constexpr std::size_t kMaxEntries = 1024;
constexpr std::size_t kMaxBytes = 512u << 20;

struct Store {
    std::mutex mutex;
    std::uint32_t nonce = 0;
    std::uint32_t serial = 0;
    std::size_t bytes = 0;
    std::map<std::uint32_t, std::shared_ptr<const RawBlocks>> entries;  // by serial, oldest first

    Store() {
        std::random_device rd;
        do nonce = rd();
        while (nonce == 0);
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

std::size_t SizeOf(const RawBlocks& b) {
    std::size_t n = 0;
    for (const RawBlock& r : b) n += r.Body.size() + r.Name.size() + 16;
    return n;
}

}  // namespace

CarryKey KeepBlocks(RawBlocks blocks) {
    if (blocks.empty()) return {};
    Store& s = TheStore();
    auto entry = std::make_shared<const RawBlocks>(std::move(blocks));
    const std::size_t size = SizeOf(*entry);
    std::lock_guard<std::mutex> lock(s.mutex);
    if (++s.serial == 0) ++s.serial;
    s.entries[s.serial] = entry;
    s.bytes += size;
    while (s.entries.size() > 1 && (s.entries.size() > kMaxEntries || s.bytes > kMaxBytes)) {
        auto oldest = s.entries.begin();
        s.bytes -= SizeOf(*oldest->second);
        s.entries.erase(oldest);
    }
    return {s.nonce, s.serial};
}

std::shared_ptr<const RawBlocks> FindBlocks(CarryKey key) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (key.Nonce == 0 || key.Nonce != s.nonce) return nullptr;
    const auto it = s.entries.find(key.Serial);
    return it == s.entries.end() ? nullptr : it->second;
}

}  // namespace tracefile::detail
