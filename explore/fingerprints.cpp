#include "explore/fingerprints.hpp"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kShards = 256;
constexpr std::size_t kFirstSlots = 64;
constexpr int kShardShift = 56;  // the fingerprint's top byte picks the shard

}  // namespace

FingerprintSet::FingerprintSet()
    : shards_(kShards, Shard(kFirstSlots)),
      shard_sizes_(kShards, 0),
      slots_(kShards * kFirstSlots),
      largest_shard_(kFirstSlots) {}

Footprint FingerprintSet::footprint() const {
    Footprint footprint = vector_footprint(shards_, false);
    footprint += vector_footprint(shard_sizes_, false);
    // Each shard's block, with the allocator's header and rounding.
    footprint.held += slots_ * sizeof(Slot) + shards_.size() * kBlockOverhead;
    footprint.growth = heap_block(largest_shard_ * 3 / 2 * sizeof(Slot));
    return footprint;
}

// The slot's place is picked by the tag's low 32 bits, which are the
// fingerprint's own, scaled to the shard's size.
FingerprintSet::Slot& FingerprintSet::find(Shard& shard, std::uint64_t tag) {
    const std::size_t slots = shard.size();
    std::size_t at = static_cast<std::size_t>(((tag & 0xFFFFFFFFU) * slots) >> 32);
    for (;; at = at + 1 == slots ? 0 : at + 1) {
        Slot& slot = shard[at];
        const std::uint64_t seen = slot.tag();
        if (seen == 0 || seen == tag) {
            return slot;
        }
    }
}

// Half as large again: the shards end the last room at most four fifths
// full, and on average three quarters, rather than five eighths.
void FingerprintSet::grow(Shard& shard) {
    Shard old(shard.size() * 3 / 2);
    old.swap(shard);
    for (const Slot& slot : old) {
        if (slot.tag() != 0) {
            find(shard, slot.tag()) = slot;
        }
    }
}

FingerprintSet::Found FingerprintSet::insert(const KeyFingerprint& fingerprint) {
    const auto s = static_cast<std::size_t>(fingerprint.high >> kShardShift);
    constexpr std::uint64_t kBelowShard = (std::uint64_t{1} << kShardShift) - 1;
    // Never 0: 0 marks a free slot.
    const std::uint64_t tag =
        ((fingerprint.high & kBelowShard) | (fingerprint.low << kShardShift)) | 1U;
    Shard& shard = shards_[s];
    Slot* slot = &find(shard, tag);
    if (slot->tag() != 0) {
        return {&slot->total, slot->order(), false};
    }
    *slot = Slot::taken(tag, static_cast<std::uint32_t>(size_++));
    if (++shard_sizes_[s] * 5 > shard.size() * 4) {
        slots_ -= shard.size();
        grow(shard);
        slots_ += shard.size();
        largest_shard_ = std::max(largest_shard_, shard.size());
        slot = &find(shard, tag);
    }
    return {&slot->total, slot->order(), true};
}
