#include "explore/endings.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <string_view>

Layer::Layer() : index_(0, Hash{&nodes_}, Same{&nodes_}) {}

std::size_t Layer::Hash::operator()(std::uint32_t i) const {
    return std::hash<std::string>{}((*nodes)[i].key);
}

bool Layer::Same::operator()(std::uint32_t a, std::uint32_t b) const {
    return (*nodes)[a].key == (*nodes)[b].key;
}

void Layer::record(Node node) {
    nodes_.push_back(std::move(node));
    const auto [place, added] = index_.insert(static_cast<std::uint32_t>(nodes_.size() - 1));
    if (added) {
        return;
    }
    Node& known = nodes_[*place];
    Node& again = nodes_.back();
    if (again.total_answers < known.total_answers) {
        known.parent = again.parent;
        known.total_answers = again.total_answers;
        known.answers = std::move(again.answers);
    }
    nodes_.pop_back();
}

void Layer::forget_games() {
    index_.clear();
    for (Node& node : nodes_) {
        std::string().swap(node.key);
    }
}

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

EndingTally::EndingTally()
    : shards_(kShards, Shard(kFirstSlots)),
      shard_sizes_(kShards, 0),
      best_health_(std::numeric_limits<int>::min()),
      worst_health_(std::numeric_limits<int>::max()) {}

EndingTally::Slot& EndingTally::find(Shard& shard, std::uint64_t high, std::uint16_t low) {
    const std::size_t mask = shard.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(high) & mask;; at = (at + 1) & mask) {
        Slot& slot = shard[at];
        if (slot.high == 0 || (slot.high == high && slot.low == low)) {
            return slot;
        }
    }
}

void EndingTally::grow(Shard& shard) {
    Shard old(shard.size() * 2);
    old.swap(shard);
    for (const Slot& slot : old) {
        if (slot.high != 0) {
            find(shard, slot.high, slot.low) = slot;
        }
    }
}

void EndingTally::record(const std::string& key, int health, std::uint32_t from,
                         std::uint32_t total) {
    const auto [high, wide_low] = fingerprint(key);
    const auto low = static_cast<std::uint16_t>(wide_low);
    const std::size_t s = static_cast<std::size_t>(high >> kShardShift);
    Shard& shard = shards_[s];
    Slot& slot = find(shard, high, low);
    if (slot.high == 0) {
        const auto order = static_cast<std::uint32_t>(size_++);
        slot = Slot{high, low, static_cast<std::uint16_t>(total), order};
        worst_health_ = std::min(worst_health_, health);
        rank(key, health, from, total, order);
        if (++shard_sizes_[s] * 4 > shard.size() * 3) {
            grow(shard);
        }
    } else if (total < slot.total) {
        slot.total = static_cast<std::uint16_t>(total);
        rank(key, health, from, total, slot.order);
    }
}

// An ending is recorded, or reached by fewer answers than before: it may now
// be the best. Its rank only ever improves, so the best so far stays the best
// of all.
void EndingTally::rank(const std::string& key, int health, std::uint32_t from, std::uint32_t total,
                       std::uint32_t order) {
    const bool better = health > best_health_ ||
                        (health == best_health_ &&
                         (total < best_.total || (total == best_.total && order < best_order_)));
    if (better) {
        best_health_ = health;
        best_order_ = order;
        best_ = Best{key, from, total};
    }
}

std::uint32_t EndingTally::most_answers() const {
    std::uint32_t most = 0;
    for (const Shard& shard : shards_) {
        for (const Slot& slot : shard) {
            if (slot.high != 0) {
                most = std::max<std::uint32_t>(most, slot.total);
            }
        }
    }
    return most;
}
