#include "explore/fingerprints.hpp"

#include <utility>

namespace {

constexpr std::size_t kShards = 256;
constexpr std::size_t kFirstSlots = 64;
constexpr int kShardShift = 56;  // the fingerprint's top byte picks the shard

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Two independent 64-bit hashes of the key, eight bytes at a time.
std::pair<std::uint64_t, std::uint64_t> fingerprint(std::string_view key) {
    std::uint64_t a = 0x9e3779b97f4a7c15ULL ^ key.size();
    std::uint64_t b = 0xc2b2ae3d27d4eb4fULL + key.size();
    for (std::size_t at = 0; at < key.size(); at += 8) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < 8 && at + i < key.size(); ++i) {
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[at + i])) << (8 * i);
        }
        a = mix(a ^ word);
        b = mix(b + word * 0x2545f4914f6cdd1dULL);
    }
    return {a | 1U, b};
}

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

FingerprintSet::Found FingerprintSet::insert(std::string_view key) {
    const auto [high, wide_low] = fingerprint(key);
    const auto low = static_cast<std::uint16_t>(wide_low);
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
