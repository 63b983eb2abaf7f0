// A set of keys too many to keep whole (the endings of the last room: over
// five million on the fixed dungeon), each kept as a 72-bit fingerprint with
// a small entry of its own, fourteen bytes in all. Two keys with the same
// fingerprint would be taken for one: at 72 bits, for ten million keys, a
// chance of about one in 10^8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "explore/footprint.hpp"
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
    // Its shards, and the growth of the largest, which grows most at once.
    [[nodiscard]] Footprint footprint() const;

    template <typename Visit>
    void for_each(Visit visit) const {
        for (const Shard& shard : shards_) {
            for (const Slot& slot : shard) {
                if (slot.tag() != 0) {
                    visit(slot.total);
                }
            }
        }
    }

  private:
    // Fourteen bytes: millions of them. The tag is the fingerprint's high
    // 64 bits with their top byte, which picks the shard, replaced by 8 more
    // bits of the fingerprint.
    struct Slot {
        std::array<std::uint16_t, 4> tag_words{};  // never all 0 once taken
        std::uint16_t total = 0;
        std::array<std::uint16_t, 2> order_words{};

        [[nodiscard]] std::uint64_t tag() const {
            std::uint64_t tag = 0;
            std::memcpy(&tag, tag_words.data(), sizeof tag);
            return tag;
        }
        [[nodiscard]] std::uint32_t order() const {
            std::uint32_t order = 0;
            std::memcpy(&order, order_words.data(), sizeof order);
            return order;
        }
        static Slot taken(std::uint64_t tag, std::uint32_t order) {
            Slot slot;
            std::memcpy(slot.tag_words.data(), &tag, sizeof tag);
            std::memcpy(slot.order_words.data(), &order, sizeof order);
            return slot;
        }
    };
    static_assert(sizeof(Slot) == 14);
    // Keys are spread over many small tables by their fingerprint, so that
    // growing one never needs twice the memory of all.
    using Shard = std::vector<Slot>;

    static Slot& find(Shard& shard, std::uint64_t tag);
    static void grow(Shard& shard);

    std::vector<Shard> shards_;
    std::vector<std::size_t> shard_sizes_;
    std::size_t size_ = 0;
    std::size_t slots_ = 0;          // in all shards
    std::size_t largest_shard_ = 0;  // in slots
};
