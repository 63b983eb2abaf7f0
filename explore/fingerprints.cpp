#include "explore/fingerprints.hpp"

#include <utility>

namespace {

constexpr std::size_t kShards = 256;
constexpr std::size_t kFirstSlots = 64;
constexpr int kShardShift = 56;  // the fingerprint's top byte picks the shard

}  // namespace

FingerprintSet::FingerprintSet() : shards_(kShards, Shard(kFirstSlots)), shard_sizes_(kShards, 0) {}

FingerprintSet::Slot& FingerprintSet::find(Shard& shard, std::uint64_t high, std::uint16_t low) {
    const std::size_t mask = shard.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(high) & mask;; at = (at + 1) & mask) {
        Slot& slot = shard[at];
        if (slot.high == 0 || (slot.high == high && slot.low == low)) {
            return slot;
        }
    }
}

void FingerprintSet::grow(Shard& shard) {
    Shard old(shard.size() * 2);
    old.swap(shard);
    for (const Slot& slot : old) {
        if (slot.high != 0) {
            find(shard, slot.high, slot.low) = slot;
        }
    }
}

FingerprintSet::Found FingerprintSet::insert(const KeyFingerprint& fingerprint) {
    const std::uint64_t high = fingerprint.high | 1U;  // never 0: 0 marks a free slot
    const auto low = static_cast<std::uint16_t>(fingerprint.low);
    const auto s = static_cast<std::size_t>(high >> kShardShift);
    Shard& shard = shards_[s];
    Slot* slot = &find(shard, high, low);
    if (slot->high != 0) {
        return {&slot->total, slot->order, false};
    }
    *slot = Slot{high, static_cast<std::uint32_t>(size_++), 0, low};
    if (++shard_sizes_[s] * 4 > shard.size() * 3) {
        grow(shard);
        slot = &find(shard, high, low);
    }
    return {&slot->total, slot->order, true};
}
