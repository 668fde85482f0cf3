/*
 * Holds the kept block sets of the running process in one table with an entry per slot number,
 * where slots may share a set. A set is made by KeepBlocks and not changed afterwards; later calls
 * name it by its key and find it by scanning the slots, so it can be found only while some slot
 * holds it. The public functions take the store's mutex themselves, while the methods of Store
 * count on the caller holding it.
 */
#include "libs/tracefile/carry_store.h"

#include <array>
#include <mutex>
#include <random>
#include <set>

#include "libs/tracestore/tracestore.h"

namespace tracefile::detail {
namespace {

// Bound of the store, far beyond what a full multi-fibre set normally
// needs: past it the sets kept longest ago are dropped first.
constexpr std::size_t kMaxBytes = 512u << 20;

constexpr int kSlots = tracestore::kMaxSlotNumber + 1;

struct Kept {
    std::uint32_t Serial = 0;
    std::size_t Bytes = 0;
    RawBlocks Blocks;
};

struct Store {
    std::mutex mutex;
    std::uint32_t nonce = 0;
    std::uint32_t serial = 0;
    std::array<std::shared_ptr<const Kept>, kSlots> bySlot;

    Store() {
        std::random_device rd;
        // A key with nonce 0 is the empty key, so a draw of 0 is repeated.
        do nonce = rd();
        while (nonce == 0);
    }

    // Each set once, however many slots share it.
    std::set<const Kept*> Distinct() const {
        std::set<const Kept*> sets;
        for (const auto& k : bySlot)
            if (k) sets.insert(k.get());
        return sets;
    }

    std::size_t Bytes() const {
        std::size_t n = 0;
        for (const Kept* k : Distinct()) n += k->Bytes;
        return n;
    }

    // Drops the oldest sets (every slot that shares them) until the store
    // fits its bound; the set just kept stays.
    void Trim(const Kept* keep) {
        std::size_t bytes = Bytes();
        while (bytes > kMaxBytes) {
            const Kept* oldest = nullptr;
            for (const Kept* k : Distinct())
                if (k != keep && (!oldest || k->Serial < oldest->Serial)) oldest = k;
            // The newest set may exceed the bound on its own and is still kept.
            if (!oldest) return;
            // Taken off before the resets, since the last reset may free the set. Sets of 300 and
            // 250 MiB make 550, over the bound of 512; dropping the older one leaves 250.
            bytes -= oldest->Bytes;
            for (auto& k : bySlot)
                if (k.get() == oldest) k.reset();
        }
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kSlots; }

std::size_t SizeOf(const RawBlocks& b) {
    std::size_t n = 0;
    for (const RawBlock& r : b) n += r.Body.size() + r.Name.size() + 16;
    return n;
}

}  // namespace

CarryKey KeepBlocks(int slot, RawBlocks blocks) {
    if (!ValidSlot(slot)) return {};
    // ForgetBlocks locks the same mutex, which is not recursive, so this comes before the lock
    // below.
    if (blocks.empty()) {
        ForgetBlocks(slot);
        return {};
    }
    auto kept = std::make_shared<Kept>();
    kept->Bytes = SizeOf(blocks);
    kept->Blocks = std::move(blocks);
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    // When the counter wraps round, 0 is skipped, because an empty key has serial 0.
    if (++s.serial == 0) ++s.serial;
    kept->Serial = s.serial;
    s.bySlot[static_cast<std::size_t>(slot)] = kept;
    s.Trim(kept.get());
    return {s.nonce, kept->Serial};
}

void ForgetBlocks(int slot) {
    if (!ValidSlot(slot)) return;
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.bySlot[static_cast<std::size_t>(slot)].reset();
}

void KeepKeyed(int slot, CarryKey key) {
    if (!ValidSlot(slot)) return;
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::shared_ptr<const Kept> found;
    if (key.Nonce != 0 && key.Nonce == s.nonce)
        for (const auto& k : s.bySlot)
            if (k && k->Serial == key.Serial) found = k;
    s.bySlot[static_cast<std::size_t>(slot)] = found;
}

void CopyKeptBlocks(int dest, int src) {
    if (!ValidSlot(dest) || !ValidSlot(src) || dest == src) return;
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.bySlot[static_cast<std::size_t>(dest)] = s.bySlot[static_cast<std::size_t>(src)];
}

std::shared_ptr<const RawBlocks> FindBlocks(CarryKey key) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (key.Nonce == 0 || key.Nonce != s.nonce) return nullptr;
    // The result points at the blocks but shares ownership of the whole set, so it stays readable
    // after the lock is gone and the slot replaced or trimmed.
    for (const auto& k : s.bySlot)
        if (k && k->Serial == key.Serial) return std::shared_ptr<const RawBlocks>(k, &k->Blocks);
    return nullptr;
}

std::size_t KeptBytes() {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.Bytes();
}

}  // namespace tracefile::detail
