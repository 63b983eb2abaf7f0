// A set of keys too many to keep whole (the endings of the last room: over
// five million on the fixed dungeon), each kept as an 80-bit fingerprint with
// a small entry of its own. Two keys with the same fingerprint would be taken
// for one: at 80 bits, for ten million keys, a chance of about one in 10^10.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lookahead/room_search.hpp"

class FingerprintSet {
  public:
    // What the set keeps of a key besides its fingerprint.
    struct Found {
        std::uint16_t* total;  // the caller's to keep: 0 for a key just added
        std::uint32_t order;   // how many keys were in the set before it
        bool added;            // the key was not in the set before
    };

    FingerprintSet();

    Found insert(const KeyFingerprint& fingerprint);
    [[nodiscard]] std::size_t size() const { return size_; }

    template <typename Visit>
    void for_each(Visit visit) const {
        for (const Shard& shard : shards_) {
            for (const Slot& slot : shard) {
                if (slot.high != 0) {
                    visit(slot.total);
                }
            }
        }
    }

  private:
    // Sixteen bytes: millions of them.
    struct Slot {
        std::uint64_t high = 0;  // never 0 once taken
        std::uint32_t order = 0;
        std::uint16_t total = 0;
        std::uint16_t low = 0;
    };
    static_assert(sizeof(Slot) == 16);
    // Keys are spread over many small tables by their fingerprint, so that
    // growing one never needs twice the memory of all.
    using Shard = std::vector<Slot>;

    static Slot& find(Shard& shard, std::uint64_t high, std::uint16_t low);
    static void grow(Shard& shard);

    std::vector<Shard> shards_;
    std::vector<std::size_t> shard_sizes_;
    std::size_t size_ = 0;
};
